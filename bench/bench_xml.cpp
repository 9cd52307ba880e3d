// The exchange-file writer over 100,000 rows (times QUELMIRA_BENCH_ESCALA) against a loop
// writing the identical bytes from raw SQLCipher and stdio (checked after its run), and,
// without a ratio, a plain loop writing the same rows without escaping or code-page
// conversion.
#include "ComunBench.h"
#include "FicheroXMLBench.h"

#include "interchange/XML.h"

#include <QFile>

#include <cstdio>
#include <cstring>
#include <string>

namespace {

const QString clave = QStringLiteral("clave-de-banco");
// 100,000 rows, times QUELMIRA_BENCH_ESCALA.
const int NumFilas = ComunBench::Escalado(100000);

// A table "progr" of 100,000 rows.
void LlenaBanco(Motor::BaseDatos& db)
{
    db.Execute(QStringLiteral("CREATE TABLE progr (codexp TEXT(23), codprogr TEXT(3), nomprogr TEXT(255), "
                              "codestpa SHORT, prestot DOUBLE, hayaudit BIT, descprogr MEMO)"));
    ComunBench::InsertaFilas(db.Handle(), "INSERT INTO progr VALUES (?1, ?2, ?3, ?4, ?5, ?6, ?7)", NumFilas, [](sqlite3_stmt* st, int i) {
        const QByteArray exp = QStringLiteral("101G12345678%1").arg(i / 100, 8, 10, QLatin1Char('0')).toUtf8();
        const QByteArray progr = QStringLiteral("%1").arg(i % 100 + 1, 3, 10, QLatin1Char('0')).toUtf8();
        const QByteArray nom = QStringLiteral("Programa de atención & apoyo número %1").arg(i).toUtf8();
        const QByteArray desc = QStringLiteral("Descripción del programa %1\r\ncon dos líneas").arg(i).toUtf8();
        sqlite3_bind_text(st, 1, exp.constData(), int(exp.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 2, progr.constData(), int(progr.size()), SQLITE_TRANSIENT);
        sqlite3_bind_text(st, 3, nom.constData(), int(nom.size()), SQLITE_TRANSIENT);
        sqlite3_bind_int(st, 4, i % 2);
        sqlite3_bind_double(st, 5, 1000.25 * i);
        sqlite3_bind_int(st, 6, (i % 3 == 0) ? -1 : 0);
        sqlite3_bind_text(st, 7, desc.constData(), int(desc.size()), SQLITE_TRANSIENT);
    });
}

ComunBench::EntornoBanco& entorno()
{
    static ComunBench::EntornoBanco e(clave, LlenaBanco);
    return e;
}

QString Salida()
{
    return QDir(entorno().Dir()).filePath(QStringLiteral("salida.xml"));
}

const QString kSentencia = QStringLiteral("SELECT * FROM progr WHERE codexp<>'x'");

// One file of ours (a function of its own, for callgrind's --toggle-collect).
[[gnu::noipa]] void GeneraXML(const QString& salida) { XML::GenFicXML(salida, QStringLiteral("ES2EE"), {kSentencia}); }

void BM_GenFicXML(benchmark::State& st)
{
    const QString salida = Salida();
    for (auto _ : st)
        GeneraXML(salida);
    st.SetItemsProcessed(st.iterations() * NumFilas);
}
BENCHMARK(BM_GenFicXML)->Unit(benchmark::kMillisecond)->Iterations(ComunBench::Iteraciones(5));

// Not a pair: the same rows read with a raw prepared statement and written line by line, in
// other bytes than the exchange file's (no escaping, no Windows-1252, numbers as printf writes
// them); the floor of reading and writing the rows at all. The fair baseline is
// BM_BucleMismosBytes.
void BM_BucleSimple(benchmark::State& st)
{
    sqlite3* h = entorno().Handle();
    const QByteArray salida = QFile::encodeName(Salida());
    for (auto _ : st) {
        FILE* f = std::fopen(salida.constData(), "wb");
        std::fputs("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DATA>\r\n\t<TBL NOM=\"PROGR\">\r\n", f);
        sqlite3_stmt* s = nullptr;
        sqlite3_prepare_v2(h, "SELECT * FROM progr WHERE codexp<>'x'", -1, &s, nullptr);
        const int n = sqlite3_column_count(s);
        while (sqlite3_step(s) == SQLITE_ROW) {
            std::fputs("\t\t<FIL>\r\n", f);
            for (int i = 0; i < n; ++i) {
                const char* nom = sqlite3_column_name(s, i);
                if (sqlite3_column_type(s, i) == SQLITE_FLOAT)
                    std::fprintf(f, "\t\t\t<%s>%.15g</%s>\r\n", nom, sqlite3_column_double(s, i), nom);
                else
                    std::fprintf(f, "\t\t\t<%s>%s</%s>\r\n", nom, reinterpret_cast<const char*>(sqlite3_column_text(s, i)), nom);
            }
            std::fputs("\t\t</FIL>\r\n", f);
        }
        sqlite3_finalize(s);
        std::fputs("\t</TBL>\r\n</DATA>\r\n", f);
        std::fclose(f);
    }
    st.SetItemsProcessed(st.iterations() * NumFilas);
}
BENCHMARK(BM_BucleSimple)->Unit(benchmark::kMillisecond)->Iterations(ComunBench::Iteraciones(5));

// One file of the baseline (a function of its own, for callgrind's --toggle-collect).
[[gnu::noipa]] void EscribeMismosBytes(sqlite3* h, const QByteArray& salida, const std::string& version)
{
    FicheroXMLBench::Fichero f(salida.constData(), version, "", "ES2EE");
    sqlite3_stmt* s = nullptr;
    sqlite3_prepare_v2(h, "SELECT * FROM progr WHERE codexp<>'x'", -1, &s, nullptr);
    f.Tabla("PROGR", s);
    sqlite3_finalize(s);
    f.Cierra();
}

// Baseline of the same bytes: the rows read with a raw prepared statement, each value
// escaped and encoded as the exchange file has it, written through stdio.
void BM_BucleMismosBytes(benchmark::State& st)
{
    sqlite3* h = entorno().Handle();
    const QByteArray salida = QFile::encodeName(QDir(entorno().Dir()).filePath(QStringLiteral("mismos.xml")));
    const std::string version = XML::VersionAplicacion().toStdString();
    for (auto _ : st)
        EscribeMismosBytes(h, salida, version);
    st.SetItemsProcessed(st.iterations() * NumFilas);
    // Only a fair pair when both sides wrote the same file.
    const QString delEscritor = QDir(entorno().Dir()).filePath(QStringLiteral("escritor.xml"));
    XML::GenFicXML(delEscritor, QStringLiteral("ES2EE"), {kSentencia});
    QFile a(delEscritor), b(QFile::decodeName(salida));
    if (!a.open(QIODevice::ReadOnly) || !b.open(QIODevice::ReadOnly) || a.readAll() != b.readAll())
        st.SkipWithError("el bucle no escribe los mismos bytes que GenFicXML");
}
BENCHMARK(BM_BucleMismosBytes)->Unit(benchmark::kMillisecond)->Iterations(ComunBench::Iteraciones(5));

} // namespace

RAZON(BM_GenFicXML, BM_BucleMismosBytes);

int main(int argc, char** argv)
{
    return ComunBench::Ejecuta(argc, argv);
}
