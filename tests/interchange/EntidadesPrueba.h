#pragma once
// Helpers of the tests of the transfer files between applicant and executing entities: an
// applicant's dossier, transfer files written by hand (for the odd ones a peer could send),
// and the whole database as text, to show that a refused load changed nothing.

#include "interchange/InterPrueba.h"

#include "data/AccesoBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"

#include <QFile>
#include <QMap>
#include <QStringList>

namespace PruebasEntidades {

inline const QString NIF = QStringLiteral("G12345678");
inline const QString NOM_ENT = QStringLiteral("Asociación Peñalara & Cía");
// The dossier of the installed call (101, BOE 17/02/2026).
inline const QString EXP = QStringLiteral("101G1234567820260217");

// Every row of every table of the open database, each table's rows sorted.
inline QMap<QString, QStringList> VolcadoBD()
{
    QMap<QString, QStringList> r;
    for (const QString& t : gConexion->Tablas().claves())
        r.insert(t.toUpper(), PruebasIntercambio::Volcado(QStringLiteral("SELECT * FROM [") + t + QLatin1Char(']')));
    return r;
}

// One table of a hand-written exchange file: its rows as (column, value) pairs.
struct Tabla {
    QString nom;
    QList<QList<QPair<QString, QString>>> filas;
};

// An exchange file's text: version, operation code and tables, values escaped.
inline QString TextoFichero(const QString& sCodOper, const QList<Tabla>& tablas, const QString& sVersion = QStringLiteral("2.0.39"))
{
    auto esc = [](QString s) {
        return s.replace(u'&', QStringLiteral("&amp;")).replace(u'<', QStringLiteral("&lt;")).replace(u'>', QStringLiteral("&gt;"));
    };
    QString x = QStringLiteral("<?xml version=\"1.0\" encoding=\"iso-8859-1\"?>\r\n<DATA VERSION=\"") + sVersion
                + QStringLiteral("\" CODCOMPROB=\"1\">\r\n\t<CODOPER>") + sCodOper + QStringLiteral("</CODOPER>\r\n");
    for (const Tabla& t : tablas) {
        x += QStringLiteral("\t<TBL NOM=\"") + t.nom + QStringLiteral("\">\r\n");
        for (const auto& fila : t.filas) {
            x += QStringLiteral("\t\t<FIL>\r\n");
            for (const auto& [col, val] : fila)
                x += QStringLiteral("\t\t\t<") + col + u'>' + esc(val) + QStringLiteral("</") + col + QStringLiteral(">\r\n");
            x += QStringLiteral("\t\t</FIL>\r\n");
        }
        x += QStringLiteral("\t</TBL>\r\n");
    }
    return x + QStringLiteral("</DATA>\r\n");
}

inline void Escribe(const QString& ruta, const QString& texto)
{
    QFile f(ruta);
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toLatin1());
}

inline QString Valor(const QString& sql, const ListaVariantes& p = {})
{
    return AccesoBD::ValorSQL(sql, p).aTexto();
}

// The applicant's entity, its board and dossier, and programmes 001 (no projects) and 002
// (projects 001 and 004), single-year, each with the budget row of its year.
inline void Solicitante()
{
    using PruebasShell::Ejecuta;
    Ejecuta(QStringLiteral("INSERT INTO ENT (NIF, NOM) VALUES (?, ?)"), {NIF, NOM_ENT});
    Ejecuta(QStringLiteral("INSERT INTO JUNTA (NIFENT, CARGO, NOM) VALUES (?, 'Presidenta', 'Ana Núñez')"), {NIF});
    Ejecuta(QStringLiteral("INSERT INTO EXP (CODEXP, NIFENT, CODCONV, FECBOECONV, DESCCONV, NUMANIOSEJEC) "
                           "VALUES (?, ?, '101', '20260217', 'IRPF 2026', 1)"),
            {EXP, NIF});
    for (const char* p : {"001", "002"}) {
        const QString progr = QString::fromLatin1(p);
        Ejecuta(QStringLiteral("INSERT INTO PROGR (CODEXP, CODPROGR, NOMPROGR, CODCOLECT, CODTIPPROGR, CODESTPA) "
                               "VALUES (?, ?, ?, '01', '01', 0)"),
                {EXP, progr, progr == QLatin1String("001") ? QStringLiteral("Mayores en casa") : QStringLiteral("Jóvenes")});
        Ejecuta(QStringLiteral("INSERT INTO PRESUP (CODEXP, CODPROGR, ANIOEJEC, IRPFKOVA, IRPFOTRAS, IRPFPROP) "
                               "VALUES (?, ?, '2026', 0, 0, 0)"),
                {EXP, progr});
    }
    for (const char* q : {"001", "004"}) {
        Ejecuta(QStringLiteral("INSERT INTO PROY (CODEXP, CODPROGR, CODPROY, NOMPROY) VALUES (?, '002', ?, 'Propio')"),
                {EXP, QString::fromLatin1(q)});
        Ejecuta(QStringLiteral("INSERT INTO PRESUPPROY (CODEXP, CODPROGR, CODPROY, ANIOEJEC, PERLKOVA, MANTKOVA, DIETKOVA, INMKOVA, "
                               "OBRASKOVA, EQUIPKOVA) VALUES (?, '002', ?, '2026', 100, 0, 0, 0, 0, 0)"),
                {EXP, QString::fromLatin1(q)});
    }
}

} // namespace PruebasEntidades
