#pragma once
// The exchange file written by hand, byte for byte as XML::GenFicXML writes it, from raw
// SQLCipher statements and stdio: the baselines of the benches of the writer. Each value is
// escaped and encoded as the writer has it (Windows-1252, decimal comma, BIT columns -1 / 0,
// Null as "Null"), for the values the benches store (texts of one-, two- and three-byte UTF-8
// characters, numbers of at most 15 digits).
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

#include "util/Cp1252.h"

#include <cctype>
#include <cstdio>
#include <string>
#include <strings.h>
#include <utility>
#include <vector>

namespace FicheroXMLBench {

// The value of column i of the current row as the exchange file writes it; booleano for a BIT
// column (any number but 0 is -1).
inline void EscribeValor(std::string& out, sqlite3_stmt* s, int i, bool booleano = false)
{
    switch (sqlite3_column_type(s, i)) {
    case SQLITE_NULL: out += "Null"; return;
    case SQLITE_INTEGER:
        if (booleano)
            out += sqlite3_column_int64(s, i) != 0 ? "-1" : "0";
        else
            out += std::to_string(sqlite3_column_int64(s, i));
        return;
    case SQLITE_FLOAT: {
        const double d = sqlite3_column_double(s, i);
        if (booleano) {
            out += d != 0.0 ? "-1" : "0";
            return;
        }
        if (d == 0.0) {   // -0 too
            out += '0';
            return;
        }
        char num[32];
        const int n = std::snprintf(num, sizeof num, "%.15g", d);
        for (int k = 0; k < n; ++k)
            out += num[k] == '.' ? ',' : num[k] == 'e' ? 'E' : num[k];
        return;
    }
    default: break;
    }
    const auto* p = sqlite3_column_text(s, i);
    const int n = sqlite3_column_bytes(s, i);
    for (int k = 0; k < n;) {
        const unsigned char c = p[k];
        if (c < 0x80) {
            switch (c) {
            case '&': out += "&amp;"; break;
            case '<': out += "&lt;"; break;
            case '>': out += "&gt;"; break;
            case '"': out += "&quot;"; break;
            case '\r':
                if (k + 1 < n && p[k + 1] == '\n') {
                    out += "&#10;";
                    ++k;
                } else {
                    out += '\r';
                }
                break;
            default: out += char(c);
            }
            ++k;
            continue;
        }
        // Two- and three-byte sequences are all the benches' texts hold.
        char32_t u;
        if (c < 0xE0) {
            u = char32_t(c & 0x1F) << 6 | (p[k + 1] & 0x3F);
            k += 2;
        } else {
            u = char32_t(c & 0x0F) << 12 | char32_t(p[k + 1] & 0x3F) << 6 | (p[k + 2] & 0x3F);
            k += 3;
        }
        const int b = Cp1252::Byte(char16_t(u));
        if (b >= 0)
            out += char(b);
        else
            out += "&#" + std::to_string(unsigned(u)) + ';';
    }
}

// One exchange file being written: the header at opening, a <TBL> for each statement, the end
// at closing. The texts given (version, check code, operation, table names) need no escaping.
class Fichero {
public:
    Fichero(const char* ruta, const std::string& version, const std::string& codComprob, const std::string& codOper)
        : f_(std::fopen(ruta, "wb"))
    {
        linea_ = "<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DATA VERSION=\"" + version + "\" CODCOMPROB=\""
                 + codComprob + "\">\r\n\t<CODOPER>" + codOper + "</CODOPER>\r\n";
        Escribe();
    }
    ~Fichero() { Cierra(); }
    Fichero(const Fichero&) = delete;
    Fichero& operator=(const Fichero&) = delete;

    bool Abierto() const { return f_ != nullptr; }

    // Table nom (already in capitals) with the rows of s, bound and not yet stepped; s is
    // stepped to its end, not reset.
    void Tabla(const std::string& nom, sqlite3_stmt* s)
    {
        linea_ = "\t<TBL NOM=\"" + nom + "\">\r\n";
        Escribe();
        const int n = sqlite3_column_count(s);
        abre_.clear();
        cierra_.clear();
        booleano_.clear();
        for (int i = 0; i < n; ++i) {
            std::string nom = sqlite3_column_name(s, i);
            for (char& c : nom)
                c = char(std::toupper(static_cast<unsigned char>(c)));
            abre_.push_back("\t\t\t<" + nom + '>');
            cierra_.push_back("</" + nom + ">\r\n");
            const char* tipo = sqlite3_column_decltype(s, i);
            booleano_.push_back(tipo && strcasecmp(tipo, "BIT") == 0);
        }
        while (sqlite3_step(s) == SQLITE_ROW) {
            linea_.assign("\t\t<FIL>\r\n");
            for (int i = 0; i < n; ++i) {
                linea_ += abre_[size_t(i)];
                EscribeValor(linea_, s, i, booleano_[size_t(i)]);
                linea_ += cierra_[size_t(i)];
            }
            linea_ += "\t\t</FIL>\r\n";
            Escribe();
        }
        linea_ = "\t</TBL>\r\n";
        Escribe();
    }

    // The end of the file; false when it could not be written whole.
    bool Cierra()
    {
        if (!f_)
            return false;
        linea_ = "</DATA>\r\n";
        Escribe();
        const bool ok = !std::ferror(f_);
        return std::fclose(std::exchange(f_, nullptr)) == 0 && ok;
    }

private:
    void Escribe()
    {
        if (f_)
            std::fwrite(linea_.data(), 1, linea_.size(), f_);
    }

    FILE* f_;
    std::string linea_;
    std::vector<std::string> abre_, cierra_;
    std::vector<bool> booleano_;
};

} // namespace FicheroXMLBench
