#include "Actualizacion.h"

#include "data/AccesoBD.h"
#include "data/CopiasSeguridad.h"
#include "data/ErroresBD.h"
#include "data/TransaccionBD.h"
#include "data/esquema/ConstructorBD.h"
#include "data/clsConexion.h"
#include "data/clsCursor.h"
#include "data/motor/Motor.h"
#include "util/Errores.h"

namespace Actualizacion {

const QList<DescConv>& ConvocatoriasConocidas()
{
    static const QList<DescConv> l = {
        {u"101", u"Programas de interés general con cargo al IRPF", u"Dirección General de Acción Social y Voluntariado"},
        {u"102", u"Programas de interés general con cargo al Impuesto sobre Sociedades", u"Dirección General de Acción Social y Voluntariado"},
        {u"241", u"Actuaciones de atención a emergencias sociales", u"Dirección General de Acción Social y Voluntariado"},
        {u"242", u"Actuaciones de mantenimiento de entidades", u"Dirección General de Acción Social y Voluntariado"},
        {u"243", u"Actuaciones de equipamiento y adaptación de centros", u"Dirección General de Acción Social y Voluntariado"},
        {u"244", u"Actuaciones de apoyo al movimiento asociativo", u"Dirección General de Acción Social y Voluntariado"},
        {u"811", u"Programas de cooperación social internacional", u"Dirección General de Cooperación Social"},
        {u"821", u"Programas de acogida de personas solicitantes de protección internacional", u"Dirección General de Atención Humanitaria"},
        {u"871", u"Programas de promoción del voluntariado", u"Dirección General de Acción Social y Voluntariado"},
        {u"873", u"Programas de inclusión social de la población gitana", u"Dirección General de Acción Social y Voluntariado"},
        {u"901", u"Programas de juventud", u"Instituto de la Juventud y la Mujer"},
        {u"902", u"Actuaciones de equipamiento de centros juveniles", u"Dirección General de Acción Social y Voluntariado"},
        {u"903", u"Programas para la igualdad de oportunidades de las mujeres", u"Instituto de la Juventud y la Mujer"},
        {u"904", u"Programas de prevención de la violencia de género", u"Instituto de la Juventud y la Mujer"},
        {u"905", u"Actuaciones de apoyo a entidades de mujeres", u"Dirección General de Acción Social y Voluntariado"},
        {u"906", u"Programas de participación juvenil", u"Instituto de la Juventud y la Mujer"},
        {u"10F", u"Programas de interés social de la convocatoria complementaria", u""},
    };
    return l;
}

namespace {

// Whether DESCCONV holds exactly the known calls, in their order, and nothing else.
bool TieneConvocatoriasConocidas()
{
    clsCursor c;
    c.SQL = QStringLiteral("SELECT CODCONV, DESCCONV, NOMUNIDAD FROM DESCCONV");
    c.Abrir();
    Motor::Recordset* rs = c.CursorDAO();
    const QList<DescConv>& conocidas = ConvocatoriasConocidas();
    qsizetype i = 0;
    bool iguales = c.NumColumnas() == 3;
    for (; iguales && !c.EOF_(); c.MoverSiguiente(), ++i) {
        if (i >= conocidas.size()) {
            iguales = false;
            break;
        }
        const DescConv& d = conocidas[i];
        const char16_t* esperados[] = {d.codConv, d.descConv, d.nomUnidad};
        for (int k = 0; k < 3 && iguales; ++k) {
            const Variante v = rs->Valor(k);
            iguales = v.esTexto() && v.texto() == QString::fromUtf16(esperados[k]);
        }
    }
    c.Cerrar();
    return iguales && i == conocidas.size();
}

} // namespace

void RecargaDescConv()
{
    // A condition of the machine met by a statement is told here, once.
    if (!AccesoBD::ExisteTabla(QStringLiteral("DESCCONV"), *gConexion))
        (void)ErroresBD::Protege([] {
            return AccesoBD::EjecutaSQL(QStringLiteral("CREATE TABLE DESCCONV (CODCONV TEXT(3), DESCCONV TEXT(255), NOMUNIDAD TEXT(255));"));
        }, 1);
    // A table that already holds the list, row for row, is left as it is: rewriting it would
    // cost every start a write to the file for nothing.
    if (TieneConvocatoriasConocidas())
        return;
    // The table is refilled whole or not at all: a condition of the machine, met by a statement
    // or by the commit, rolls it back and is told here; a failure is reported, and the report
    // closes the connection, which rolls the transaction back.
    (void)ErroresBD::Protege([] {
        TransaccionBD t(*gConexion);
        if (AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM DESCCONV;")) != 0)
            return false;
        for (const DescConv& d : ConvocatoriasConocidas()) {
            if (AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO DESCCONV VALUES (?,?,?)"),
                                     {Variante(QString::fromUtf16(d.codConv)), Variante(QString::fromUtf16(d.descConv)),
                                      Variante(QString::fromUtf16(d.nomUnidad))})
                != 0)
                return false;
        }
        return t.Confirma();
    }, false);
}

void CorrigeCCAA()
{
    static const char* const sentencias[] = {
        "UPDATE activccaa SET codccaa='61' WHERE codccaa='20'",
        "UPDATE localiz SET codccaa='61' WHERE codccaa='20'",
        "UPDATE distrib SET codccaa='61' WHERE codccaa='20'",
        "UPDATE distrib_pa SET codca='61' WHERE codca='20'",
        "UPDATE numsoc SET codca='61' WHERE codca='20'",
        "UPDATE numvol SET codca='61' WHERE codca='20'",
    };
    // Each one is tried: a condition of the machine one meets is told here.
    for (const char* s : sentencias)
        (void)ErroresBD::Protege([s] { return AccesoBD::EjecutaSQL(QString::fromLatin1(s)); }, 1);
}

void CreaIndicesClaves()
{
    const QStringList faltan = ConstructorBD::IndicesClavesQueFaltan(*gConexion->ConexDB());
    if (faltan.isEmpty())
        return;
    // A change of the file's structure: a copy of the file as it was first, then every index
    // or none (a file that cannot be written is told once and works on without them).
    CopiasSeguridad::CopiaSeguridad();
    (void)ErroresBD::Protege([&] {
        TransaccionBD t(*gConexion);
        for (const QString& s : faltan)
            if (AccesoBD::EjecutaSQL(s) != 0)
                return false;
        return t.Confirma();
    }, false);
}

// The upgrades of earlier versions' databases are not part of this version yet. A database
// that needs one is refused; the report ends the application before the upgrade would run.
namespace {
[[noreturn]] void noDisponible(const QString& sRutina)
{
    Errores::InformaError({QStringLiteral("[AccesoBD.") + sRutina + QLatin1Char(']'),
                           QStringLiteral("La base de datos es de una versión anterior del programa y esta versión "
                                          "todavía no puede actualizarla.")});
}
} // namespace

void ActualizaVersionAnt()
{
    noDisponible(QStringLiteral("ActualizaVersionAnt"));
}

void ActualizaEstructura()
{
    noDisponible(QStringLiteral("ActualizaEstructura"));
}

void RenumeraDistrib()
{
    noDisponible(QStringLiteral("RenumeraDistrib"));
}

} // namespace Actualizacion
