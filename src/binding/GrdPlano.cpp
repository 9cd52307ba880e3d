/*
 * Saves a flat grid by preparing one statement text for every row and then binding each row's
 * cells to it. Plantilla picks the stored columns and fills the catalogue INSERT; Ctl2BD tokenizes
 * the result, turns its "$V" slots into placeholders mapped to columns while keeping the "?"
 * already bound, and executes it once per row.
 */
#include "binding/GrdPlano.h"

#include "binding/CED.h"
#include "binding/clsSeq.h"
#include "data/AccesoBD.h"
#include "data/jet/LexicoJet.h"
#include "util/ErrorEjecucion.h"
#include "util/Errores.h"

#include <algorithm>

namespace GrdPlano {

Grd::SentenciaGrd Plantilla(const Grd::Rejilla& g, QList<int>* columnas)
{
    const QStringList campos = Grd::Elementos(g.CamposBD());
    const QStringList formatos = Grd::Elementos(g.Formatos());
    QStringList guardados;
    QList<int> cols;
    for (int k = 1; k <= campos.size(); ++k) {
        // SUM-format columns are not stored: with fields A, B, C and B a sum, $CC becomes "A,C"
        // and columnas becomes [1, 3].
        if (Grd::EsFormatoSuma(formatos.value(k - 1)))
            continue;
        guardados.append(campos[k - 1]);
        cols.append(k);
    }
    const QString cod = g.CodSQLIns();
    QString s = CED::SentPorCodigo(cod);
    if (s.isEmpty())
        Errores::InformaError({QStringLiteral("[GrdPlano.Ctl2BD] ") + g.NomCualif(),
                               QStringLiteral("No existe la sentencia de código ") + cod});
    s.replace(QLatin1String("$CC"), guardados.join(QLatin1Char(',')));
    // Replaces every CODDESC in the whole text, not only in the column list.
    s.replace(QLatin1String("CODDESC"), QLatin1String("COD"));
    if (columnas)
        *columnas = cols;
    return CED::SustituyeVars(s);
}

int Ctl2BD(const Grd::Rejilla& g)
{
    using TraductorJet::TipoToken;
    try {
        QList<int> cols;
        const Grd::SentenciaGrd plantilla = Plantilla(g, &cols);
        const QStringList formatos = Grd::Elementos(g.Formatos());
        // One text for every row: as many "$V" slots as there are stored columns become "?"
        // bound to the row's cells; each "?" the catalogue's variables left keeps its value.
        struct Origen {
            int col;        // the cell's column, or 0 for a fixed value
            Variante fijo;
        };
        QList<Origen> origenes;
        QString sql;
        // ini marks the start of the text not yet copied to sql; fijos counts the "?" met so far
        // and indexes the template's bound values.
        qsizetype ini = 0, fijos = 0;
        const QString& t = plantilla.sql;
        TraductorJet::Explorador e(t);
        // Slots keep their order in the text: with "VALUES (?, $V, $V)", one bound value x and
        // cols [1, 3], origenes becomes fixed x, column 1, column 3, and the text becomes "VALUES
        // (?, ?, ?)".
        for (TraductorJet::Pieza p = e.Siguiente(); p.tipo != TipoToken::Fin; p = e.Siguiente()) {
            const QStringView texto = QStringView(t).mid(p.inicio, p.fin - p.inicio);
            if (p.tipo == TipoToken::Simbolo && texto == u'?') {
                origenes.append({0, plantilla.valores.value(fijos++)});
            } else if (p.tipo == TipoToken::Variable && texto == QLatin1String("$V") && origenes.size() - fijos < cols.size()) {
                sql += QStringView(t).mid(ini, p.inicio - ini);
                sql += QLatin1Char('?');
                ini = p.fin;
                origenes.append({cols[origenes.size() - fijos], Variante()});
            }
        }
        // Copies the tail after the last replaced $V.
        sql += QStringView(t).mid(ini);
        for (int r = 1; r <= g.NumFilas(); ++r) {
            ListaVariantes valores;
            valores.reserve(origenes.size());
            for (const Origen& o : origenes)
                valores.append(o.col ? Grd::ValorSQLCelda(formatos.value(o.col - 1), g.TextXY(r, o.col)) : o.fijo);
            if (AccesoBD::EjecutaSQL(sql, valores) == 1)
                return 1;
        }
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("[GrdPlano.Ctl2BD] ") + g.NomCualif(), e.descripcion()}, e);
    }
    return 0;
}

} // namespace GrdPlano
