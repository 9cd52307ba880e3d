/*
 * Turns normal-call texts into the special-call vocabulary. TxtSalida chooses the plain or
 * converted text through AmbConv::EsConvEsp; TxtEsp first applies the manual changes as
 * consecutive (pattern, replacement) pairs, then the fixed pair table in order, each step working
 * on the previous step's result. CambiosDeTag builds the manual change list from a tag string.
 */
#include "binding/clsTxtAmb.h"

#include "binding/AmbConvTexto.h"
#include "util/Cadenas.h"
#include "util/Errores.h"

#include <QRegularExpression>

#include <exception>

namespace {

// Order matters because each pair rewrites what earlier ones left: longer phrases come first, so
// "Nuevo programa" becomes "Nueva actuación" before the bare "programa" pair could produce "Nuevo
// actuación".
const QList<clsTxtAmb::Par> paresFijos = {
    {u"Este programa está bloqueado", u"Esta actuación está bloqueada"},
    {u"del programa es obligatorio", u"de la actuación es obligatoria"},
    {u"al programa seleccionado", u"a la actuación seleccionada"},
    {u"el programa, deglosado", u"la actuación, deglosada"},
    {u"los programas para los", u"las actuaciones para las"},
    {u"programa esté guardado", u"actuación esté guardada"},
    {u"de todos los programas", u"de todas las actuaciones"},
    {u"programas deglosados", u"actuaciones desglosadas"},
    {u"los programas nuevos", u"las actuaciones nuevas"},
    {u"el programa al que", u"la actuación a la que"},
    {u"un programa nuevo", u"una actuación nueva"},
    {u"todos los programas", u"todas las actuaciones"},
    {u"Programas enviados", u"Actuaciones enviadas"},
    {u"nuevo programa", u"nueva actuación"},
    {u"Nuevo programa", u"Nueva actuación"},
    {u"ningún programa dado", u"ninguna actuación dada"},
    {u"ningún programa", u"ninguna actuación"},
    {u"del programa", u"de la actuación"},
    {u"de los programas", u"de las actuaciones"},
    {u"el programa", u"la actuación"},
    {u"El programa", u"La actuación"},
    {u"al programa", u"a la actuación"},
    {u"este programa", u"esta actuación"},
    {u"Este programa", u"Esta actuación"},
    {u"un programa", u"una actuación"},
    {u"DEL PROGRAMA", u"DE LA ACTUACION"},
    {u"programas", u"actuaciones"},
    {u"Programas", u"Actuaciones"},
    {u"programa", u"actuación"},
    {u"Programa", u"Actuación"},
    {u"progr.", u"act."},
    {u"Progr.", u"Act."},
    {u"ámbito territorial", u"implantación"},
    {u"Ámbito territorial", u"Implantación"},
    {u"implantación territorial", u"implantación"},
    {u"Ámbito", u"Implantación"},
    {u"Centro directivo", u"Órgano Convocante"},
    {u"centro directivo", u"Órgano Convocante"},
    {u"Centro Directivo", u"Órgano Convocante"},
    {u"Código de CCAA", u"Código de lugar"},
    {u"código de CCAA", u"código de lugar"},
    {u"voluntarios por CCAA", u"voluntarios por lugares"},
    {u"de la comunidad autónoma", u"del lugar"},
    {u"de la Comunidad autónoma", u"del lugar"},
    {u"Comunidad autónoma", u"Lugar"},
    {u"comunidad autónoma", u"lugar"},
};

// The list of changes as a report shows it: ["a", "b", "c"].
QString listaCambios(const QStringList& c)
{
    QStringList citados;
    for (const QString& s : c)
        citados << QLatin1Char('"') + s + QLatin1Char('"');
    return QLatin1Char('[') + citados.join(QStringLiteral(", ")) + QLatin1Char(']');
}

} // namespace

const QList<clsTxtAmb::Par>& clsTxtAmb::ParesFijos() { return paresFijos; }

QStringList clsTxtAmb::CambiosDeTag(const QString& sTag)
{
    // Needed because splitting an empty string keeps one empty part, which would count as a
    // single, odd change.
    if (sTag.isEmpty())
        return {};
    // Example: "x|y" gives the pattern x with the replacement y.
    return sTag.split(QLatin1Char('|'), Qt::KeepEmptyParts);
}

QString clsTxtAmb::TxtSalida() const
{
    // In a normal call neither the manual changes nor the table run, and the odd-count report is
    // not raised.
    if (AmbConv::EsConvEsp())
        return TxtEsp();
    return txtNorm_;
}

QString clsTxtAmb::TxtEsp() const
{
    // An empty list passes this check; with an odd count the loop below still applies only the
    // complete pairs, leaving the last pattern unused.
    if (!cambios_.isEmpty() && cambios_.size() % 2 != 0) {
        Errores::InformaError({QStringLiteral("[AmbConv.TxtSalida]"),
                               QStringLiteral("El número de cambios manuales debe ser par"),
                               listaCambios(cambios_)});
    }
    QString txt = txtNorm_;
    try {
        // Steps by two: ["a", "b", "c", "d"] applies a to b, then c to d.
        for (qsizetype i = 0; i + 1 < cambios_.size(); i += 2) {
            const QRegularExpression re = Cadenas::ExpresionRegular(cambios_.at(i));
            if (!re.isValid()) {
                Errores::InformaError({QStringLiteral("[clsTxtAmb.TxtSalida]"),
                                       QStringLiteral("Patrón no válido: ") + cambios_.at(i),
                                       re.errorString()});
            }
            txt = Cadenas::ReemplazaRegExp(txt, re, cambios_.at(i + 1), true);
        }
        // The fixed pairs run after the manual changes, so text that a manual replacement
        // introduces is still rewritten by the table.
        for (const Par& par : paresFijos)
            txt.replace(QString::fromUtf16(par.norm), QString::fromUtf16(par.esp), Qt::CaseSensitive);
    } catch (const Errores::FinProceso&) {
        // Errores::FinProceso is rethrown untouched; only other std::exception failures are
        // reported here.
        throw;
    } catch (const std::exception& e) {
        Errores::InformaError({QStringLiteral("[clsTxtAmb.TxtSalida]"), QString::fromLocal8Bit(e.what())});
    }
    return txt;
}
