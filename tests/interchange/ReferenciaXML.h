#pragma once
// The exchange file as the writer made it before it streamed: every line built as a text,
// escaped with CodifXML and turned into Windows-1252 (a character the code page cannot hold
// as a numeric character reference). Kept only as the tests' reference for the writer's bytes.
#include "data/AccesoBD.h"
#include "data/clsCursor.h"
#include "interchange/XML.h"
#include "util/Cp1252.h"

#include <QByteArray>
#include <QStringList>

namespace ReferenciaXML {

inline void Linea(QByteArray& out, const QString& s)
{
    const QChar* p = s.constData();
    const qsizetype n = s.size();
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = p[i].unicode();
        const int b = c < 0x80 ? int(c) : Cp1252::Byte(c);
        if (b >= 0)
            out.append(char(b));
        else if (QChar::isHighSurrogate(c) && i + 1 < n && p[i + 1].isLowSurrogate()) {
            out += "&#" + QByteArray::number(QChar::surrogateToUcs4(c, p[i + 1].unicode())) + ';';
            ++i;
        } else if (QChar::isSurrogate(c))
            out += '?';
        else
            out += "&#" + QByteArray::number(uint(c)) + ';';
    }
    out += "\r\n";
}

inline QByteArray Fichero(const QString& sCodOper, const QStringList& aSentencias, const QString& sCodComprob)
{
    QByteArray out;
    Linea(out, QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>"));
    Linea(out, QStringLiteral("<DATA VERSION=\"") + XML::VersionAplicacion() + QStringLiteral("\" CODCOMPROB=\"")
                   + XML::CodifXML(sCodComprob) + QStringLiteral("\">"));
    Linea(out, QStringLiteral("\t<CODOPER>") + XML::CodifXML(sCodOper) + QStringLiteral("</CODOPER>"));
    for (const QString& sent : aSentencias) {
        Linea(out, QStringLiteral("\t<TBL NOM=\"") + XML::CodifXML(AccesoBD::TablaDeSQL(sent).toUpper()) + QStringLiteral("\">"));
        clsCursor c;
        c.SQL = sent;
        c.Abrir();
        const int n = c.NumColumnas();
        while (!c.EOF_()) {
            Linea(out, QStringLiteral("\t\t<FIL>"));
            for (int i = 0; i < n; ++i) {
                const QString nom = c.NomCampo(i + 1).aTexto().toUpper();
                Linea(out, QStringLiteral("\t\t\t<") + nom + QLatin1Char('>') + XML::CodifXML(XML::TextoValorXML(c.CursorDAO()->Valor(i)))
                               + QStringLiteral("</") + nom + QLatin1Char('>'));
            }
            Linea(out, QStringLiteral("\t\t</FIL>"));
            c.MoverSiguiente();
        }
        c.Cerrar();
        Linea(out, QStringLiteral("\t</TBL>"));
    }
    Linea(out, QStringLiteral("</DATA>"));
    return out;
}

} // namespace ReferenciaXML
