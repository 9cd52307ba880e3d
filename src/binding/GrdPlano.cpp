#include "binding/GrdPlano.h"

#include "binding/CED.h"
#include "binding/clsSeq.h"
#include "data/AccesoBD.h"
#include "util/ErrorEjecucion.h"
#include "util/Errores.h"

#include <algorithm>

namespace GrdPlano {

namespace {

// The template cut at its "$V" slots (outside quoted text, not followed by a letter, digit
// or underscore).
QStringList trozosValores(const QString& s)
{
    QStringList trozos;
    qsizetype ini = 0, i = 0;
    const qsizetype n = s.size();
    while (i < n) {
        const QChar ch = s.at(i);
        if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            i = Grd::FinComillas(s, i);
            continue;
        }
        if (ch == QLatin1Char('$') && i + 1 < n && s.at(i + 1) == QLatin1Char('V')
            && (i + 2 >= n || !(s.at(i + 2).isLetterOrNumber() || s.at(i + 2) == QLatin1Char('_')))) {
            trozos.append(s.mid(ini, i - ini));
            i = ini = i + 2;
            continue;
        }
        ++i;
    }
    trozos.append(s.mid(ini));
    return trozos;
}

} // namespace

QString Plantilla(const Grd::Rejilla& g, QList<int>* columnas)
{
    const QStringList campos = Grd::Elementos(g.CamposBD());
    const QStringList formatos = Grd::Elementos(g.Formatos());
    QStringList guardados;
    QList<int> cols;
    for (int k = 1; k <= campos.size(); ++k) {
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
    s.replace(QLatin1String("CODDESC"), QLatin1String("COD"));
    if (columnas)
        *columnas = cols;
    return CED::SustituyeVars(s);
}

int Ctl2BD(const Grd::Rejilla& g)
{
    try {
        QList<int> cols;
        const QStringList trozos = trozosValores(Plantilla(g, &cols));
        const QStringList formatos = Grd::Elementos(g.Formatos());
        // One text for every row: as many slots as there are stored columns become "?".
        const qsizetype nHuecos = trozos.size() - 1;
        const qsizetype nLlenos = std::min<qsizetype>(nHuecos, cols.size());
        QString sql = trozos[0];
        for (qsizetype i = 1; i < trozos.size(); ++i)
            sql += (i <= nLlenos ? QStringLiteral("?") : QStringLiteral("$V")) + trozos[i];
        for (int r = 1; r <= g.NumFilas(); ++r) {
            ListaVariantes valores;
            valores.reserve(nLlenos);
            for (qsizetype i = 0; i < nLlenos; ++i)
                valores.append(Grd::ValorSQLCelda(formatos.value(cols[i] - 1), g.TextXY(r, cols[i])));
            if (AccesoBD::EjecutaSQL(sql, valores) == 1)
                return 1;
        }
    } catch (const ErrorEjecucion& e) {
        Errores::InformaError({QStringLiteral("[GrdPlano.Ctl2BD] ") + g.NomCualif(), e.descripcion()}, e);
    }
    return 0;
}

} // namespace GrdPlano
