/*
 * Re-creates an earlier dossier's rows for the installed call. Tablas chooses the tables by reuse
 * mode. ValorCopiado decides each column's new value, replacing call-specific columns with values
 * read once from CONV into DatosConvInst, and normalising empty values by column type. CopiaExpAnt
 * makes a database backup first. It then inserts, table by table and row by row, inside one
 * TransaccionBD, stops at the first insert that fails, and confirms only when every insert
 * succeeded. The work runs through ErroresBD::Protege, which is passed 1.
 */
#include "context/CopiaExpediente.h"

#include "context/clsDatSolic.h"
#include "data/AccesoBD.h"
#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "util/CodigoExp.h"
#include "util/Errores.h"

using AccesoBD::EjecutaSQL;
using AccesoBD::HayFilas;
using AccesoBD::ValorSQL;

QStringList CopiaExpediente::Tablas(int eAprov)
{
    // Any eAprov other than APROV_TODO, including an unknown value, gets the short list.
    if (eAprov == APROV_TODO)
        return {QStringLiteral("ACTIVCCAA"),      QStringLiteral("ACTIVPROGR"),        QStringLiteral("ACTIVPROGR_PA"),
                QStringLiteral("ACTIVPROY"),      QStringLiteral("ACTIVPROY_PA"),      QStringLiteral("CONFEDFED"),
                QStringLiteral("DISTRIB"),        QStringLiteral("DISTRIB_PA"),        QStringLiteral("EVALUA"),
                QStringLiteral("EXP"),            QStringLiteral("FEDINTEGR"),         QStringLiteral("INM"),
                QStringLiteral("INV"),            QStringLiteral("LOCALIZ"),           QStringLiteral("NUMSOC"),
                QStringLiteral("NUMVOL"),         QStringLiteral("OBJ"),               QStringLiteral("OTRASFNT"),
                QStringLiteral("PERL"),           QStringLiteral("PERLVOL"),           QStringLiteral("PRESUP"),
                QStringLiteral("PRESUPPROY"),     QStringLiteral("PREVINV"),           QStringLiteral("PROFALPROGR"),
                QStringLiteral("PROFALPROGR_PA"), QStringLiteral("PROFALPROY"),        QStringLiteral("PROFALPROY_PA"),
                QStringLiteral("PROGR"),          QStringLiteral("BENEFPROGR_PA"),     QStringLiteral("PROGRCOLECTANT"),
                QStringLiteral("PROY"),           QStringLiteral("BENEFPROY_PA"),      QStringLiteral("SUBVANTPROGRKOVA"),
                QStringLiteral("SUBVANTPROGROTRAS"), QStringLiteral("SUBVANTPROY"),    QStringLiteral("SUBVRECIB"),
                QStringLiteral("VOLPROGR"),       QStringLiteral("VOLPROY"),           QStringLiteral("VOLPROGR_PA"),
                QStringLiteral("VOLPROY_PA")};
    // The short list holds only dossier-level tables, with none of the programme or project
    // tables.
    return {QStringLiteral("ACTIVCCAA"), QStringLiteral("CONFEDFED"), QStringLiteral("EVALUA"),
            QStringLiteral("EXP"),       QStringLiteral("FEDINTEGR"), QStringLiteral("INM"),
            QStringLiteral("INV"),       QStringLiteral("NUMSOC"),    QStringLiteral("NUMVOL"),
            QStringLiteral("OBJ"),       QStringLiteral("OTRASFNT"),  QStringLiteral("PERL"),
            QStringLiteral("PERLVOL"),   QStringLiteral("PREVINV"),   QStringLiteral("SUBVRECIB")};
}

namespace {

// What the copy writes over the old dossier's values.
struct DatosConvInst {
    QString codConv, fecBOE, descConv, centDirect;
    Variante numAniosEjec;
    int anio = 0;
    // A dossier of 2025 reused for a 2027 call gives 2.
    int desplazamiento = 0;   // installed call's year - old dossier's year
};

// The value a copied row takes for one column.
Variante ValorCopiado(const clsCmp& cmp, const Variante& v, clsCursor& fila, const DatosConvInst& conv)
{
    // Column names are compared upper-case, so the case of the schema's names does not matter.
    const QString nom = cmp.Nom.toUpper();
    if (nom == QLatin1String("CODEXP"))
        return CodigoExp::Lee(v.aTexto()).ConFecBOE(conv.fecBOE).Texto();
    if (nom == QLatin1String("CODCONV"))
        return conv.codConv;
    if (nom == QLatin1String("ANIOEJEC")) {
        // Each execution year keeps its place in the dossier: a two-year dossier of 2025 and
        // 2026 reused for a 2027 call becomes 2027 and 2028.
        bool ok = false;
        const int anio = v.aTexto().trimmed().toInt(&ok);
        // Only four-character numeric years are shifted: "2025" with an offset of 2 becomes
        // "2027". Anything else, such as a blank or "25", becomes the installed call's year.
        if (ok && v.aTexto().trimmed().size() == 4)
            return QString::number(anio + conv.desplazamiento);
        return QString::number(conv.anio);
    }
    if (nom == QLatin1String("FECBOECONV"))
        return conv.fecBOE;
    if (nom == QLatin1String("DESCCONV"))
        return conv.descConv;
    if (nom == QLatin1String("NUMANIOSEJEC"))
        return conv.numAniosEjec.esEmpty() ? Variante(qint32(0)) : conv.numAniosEjec;
    if (nom == QLatin1String("CENTDIRECTCONV"))
        return conv.centDirect;
    if (nom == QLatin1String("CODCOLECT")) {
        // A target group is kept only when the installed call defines it. Otherwise the copy
        // stores a blank, which checks such as ColectOK then find.
        const bool existe = HayFilas(QStringLiteral("SELECT * FROM colect WHERE codconv=? AND codcolect=?"),
                                     {conv.codConv, v.aTexto()});
        return existe ? Variante(v.aTexto()) : Variante(QString());
    }
    if (nom == QLatin1String("CODTIPPROGR")) {
        // The programme type is checked against the source row's own CODCOLECT, not against the
        // possibly blanked copied value.
        const bool existe = HayFilas(QStringLiteral("SELECT * FROM tipprogr WHERE codconv=? AND codcolect=? AND codtipprogr=?"),
                                     {conv.codConv, fila.Campo("CODCOLECT").aTexto(), v.aTexto()});
        return existe ? Variante(v.aTexto()) : Variante(QString());
    }
    // The remaining columns follow their type: booleans go through aBooleano, empty text becomes
    // an empty string, other NULL or empty values become 0, and everything else is copied
    // unchanged.
    if (cmp.EsBoolean)
        return Variante(v.aBooleano());
    if (cmp.EsTxt)
        return v.esNulo() || v.esEmpty() ? Variante(QString()) : Variante(v.aTexto());
    if (v.esNulo() || v.esEmpty())
        return Variante(qint32(0));
    return v;
}

} // namespace

int CopiaExpediente::CopiaExpAnt(clsDatSolic& dat, int eAprov)
{
    // Every table of the dossier is written: a copy of the database comes first.
    CopiasSeguridad::CopiaSeguridad();
    const QString codExpAnt = dat.CodExpAnt();
    return ErroresBD::Protege([&]() -> int {
        DatosConvInst conv;
        conv.codConv = ValorSQL(QStringLiteral("SELECT codconv FROM conv")).aTexto();
        conv.fecBOE = ValorSQL(QStringLiteral("SELECT fecboe FROM conv")).aTexto();
        conv.descConv = ValorSQL(QStringLiteral("SELECT descconv FROM conv")).aTexto();
        conv.numAniosEjec = ValorSQL(QStringLiteral("SELECT numaniosejec FROM conv"));
        conv.centDirect = ValorSQL(QStringLiteral("SELECT centdirectconv FROM conv")).aTexto();
        // The year is the first four characters of CONV's BOE date; if they are not numeric, toInt
        // gives 0.
        conv.anio = ValorSQL(QStringLiteral("SELECT LEFT(fecboe,4) FROM conv")).aTexto().toInt();
        const QString anioAnt = ValorSQL(QStringLiteral("SELECT LEFT(fecboeconv,4) FROM exp WHERE codexp=?"), {codExpAnt}).aTexto();
        bool okAnio = false;
        const int anioExp = anioAnt.toInt(&okAnio);
        // When the old dossier's year does not parse, the offset is 0 and four-digit execution
        // years keep their values.
        conv.desplazamiento = okAnio ? conv.anio - anioExp : 0;

        // The schema's table descriptions supply each table's column list.
        Diccionario<clsTbl> tablas = gConexion->Tablas();
        emit dat.AvisoPedido(QStringLiteral("Generando nuevo expediente..."));
        // Every insert below runs inside this transaction, and a return before Confirma leaves it
        // unconfirmed.
        TransaccionBD trans(*gConexion);
        bool ok = true;
        {
            for (const QString& t : Tablas(eAprov)) {
                const clsTbl* tbl = tablas.busca(t);
                if (!tbl)
                    Errores::InformaError({QStringLiteral("[clsDatSolic.CopiaExpAnt]"), QStringLiteral("No existe la tabla ") + t});
                QStringList nombres, marcas;
                // Names and placeholders come from the same iteration over Campos as the values
                // further down, so each value lines up with its column.
                for (const auto& [nom, cmp] : tbl->Campos) {
                    nombres << cmp.Nom;
                    marcas << QStringLiteral("?");
                }
                const QString ins = QStringLiteral("INSERT INTO ") + t + QStringLiteral("( ") + nombres.join(QStringLiteral(", "))
                                  + QStringLiteral(") VALUES( ") + marcas.join(QStringLiteral(", ")) + QStringLiteral(")");
                clsCursor c;
                // Every row of the old dossier in this table is read.
                c.SQL = QStringLiteral("SELECT * FROM ") + t + QStringLiteral(" WHERE codexp=?");
                c.Parametros << codExpAnt;
                c.Abrir();
                while (ok && !c.EOF_()) {
                    ListaVariantes valores;
                    for (const auto& [nom, cmp] : tbl->Campos)
                        valores << ValorCopiado(cmp, c.Campo(cmp.Nom), c, conv);
                    // Any result other than 0 from EjecutaSQL counts as failure and ends the row
                    // loop.
                    ok = EjecutaSQL(ins, valores) == 0;
                    c.MoverSiguiente();
                }
                c.Cerrar();
                // A failed table stops the whole copy, and later tables are not touched.
                if (!ok)
                    break;
            }
        }
        if (!ok)
            return 1;
        // A failed commit also answers 1.
        return trans.Confirma() ? 0 : 1;
    }, 1);
}

