/*
 * Holds the single table of control descriptions that the Designer plugin reads. Each entry gives
 * the class name, the header uic must include, the tooltip text, whether the control accepts
 * children, its size when dropped, a factory lambda, and optionally an extension registration and
 * starting properties. The table is built on the first call to FichasControles and lives until the
 * program ends, which is why PluginControl can keep its entry as a const reference in ficha_.
 * Entry order is widget box order. Only the amount and text fields carry starting properties, and
 * only the grid registers extensions.
 */
#include "designer/FichaControl.h"

#include "controls/ctlCabEnt.h"
#include "controls/ctlCabNombre.h"
#include "controls/ctlCodDesc.h"
#include "controls/ctlElemsExp.h"
#include "controls/ctlFrameAmb.h"
#include "controls/ctlGrd.h"
#include "controls/ctlLabel.h"
#include "controls/ctlPresup.h"
#include "controls/ctlSelExp.h"
#include "controls/ctlTextBoxAlfaNum.h"
#include "controls/ctlTextBoxBloq.h"
#include "controls/ctlTextBoxFec.h"
#include "controls/ctlTextBoxNum.h"
#include "designer/TareasGrd.h"

// Every PluginControl's group() returns this string, so all entries fall into one widget box
// group.
QString GrupoControles() { return QStringLiteral("Quelmira"); }

// Returns a reference to a function-local static. It is built once, on the first call, with
// thread-safe initialisation since C++11, and it is not destroyed before exit. References into it
// therefore stay valid for as long as the plugin objects holding them.
const std::vector<FichaControl>& FichasControles()
{
    // Entries use aggregate initialisation in FichaControl's field order: clase, cabecera, ayuda,
    // contenedor, ancho, alto, crea, registraExtensiones, propiedadesIniciales. Trailing fields
    // that are left out keep their defaults. An empty {} for registraExtensiones makes
    // PluginControl::initialize skip registration for that control.
    static const std::vector<FichaControl> fichas = {
        {
            QStringLiteral("ctlLabel"),
            QStringLiteral("controls/ctlLabel.h"),
            QStringLiteral("Texto de varias líneas que se traduce al vocabulario de la convocatoria"),
            false, 120, 40,
            [](QWidget* p) -> QWidget* { return new ctlLabel(p); },
            {},
        },
        {
            QStringLiteral("ctlFrameAmb"),
            QStringLiteral("controls/ctlFrameAmb.h"),
            QStringLiteral("Marco visible sólo en las convocatorias normales (Amb 1) o especiales (Amb 0)"),
            true, 240, 120,
            // In the designer every frame stays visible, its caption red for Amb 0 and blue
            // for Amb 1. Set before the first frame is built, which colours its caption.
            [](QWidget* p) -> QWidget* {
                // Runs before the constructor on each drop, so even the first frame created in
                // Designer is built in design mode. Calling it again on later drops sets the same
                // mode.
                ctlFrameAmb::FijaModoDisenio(true);
                // This is the only entry with contenedor set to true, so only this control accepts
                // dropped children. The parent Designer passes owns the new widget through QObject
                // parenting.
                return new ctlFrameAmb(p);
            },
            {},
        },
        {
            QStringLiteral("ctlCabEnt"),
            QStringLiteral("controls/ctlCabEnt.h"),
            QStringLiteral("Cabecera con el nombre y el NIF de la entidad solicitante"),
            false, 613, 55,
            [](QWidget* p) -> QWidget* { return new ctlCabEnt(p); },
            {},
        },
        {
            QStringLiteral("ctlCabProgr"),
            QStringLiteral("controls/ctlCabProgr.h"),
            QStringLiteral("Cabecera con el número y el nombre del programa"),
            false, 613, 88,
            [](QWidget* p) -> QWidget* { return new ctlCabProgr(p); },
            {},
        },
        {
            QStringLiteral("ctlCabProy"),
            QStringLiteral("controls/ctlCabProy.h"),
            QStringLiteral("Cabecera con el número y el nombre del proyecto"),
            false, 614, 56,
            [](QWidget* p) -> QWidget* { return new ctlCabProy(p); },
            {},
        },
        {
            QStringLiteral("ctlSelExp"),
            QStringLiteral("controls/ctlSelExp.h"),
            QStringLiteral("Árbol de expedientes por año y entidad"),
            false, 300, 240,
            [](QWidget* p) -> QWidget* { return new ctlSelExp(p); },
            {},
        },
        {
            QStringLiteral("ctlElemsExp"),
            QStringLiteral("controls/ctlElemsExp.h"),
            QStringLiteral("Árbol con casillas de los programas y proyectos de un expediente"),
            false, 300, 240,
            [](QWidget* p) -> QWidget* { return new ctlElemsExp(p); },
            {},
        },
        {
            QStringLiteral("ctlTextBoxNum"),
            QStringLiteral("controls/ctlTextBoxNum.h"),
            QStringLiteral("Campo numérico: importes y cantidades en formato español"),
            false, 100, 21,
            [](QWidget* p) -> QWidget* { return new ctlTextBoxNum(p); },
            {},
            // A new amount field: two decimals.
            {{QStringLiteral("NumDec"), QStringLiteral("<number>2</number>")}},
        },
        {
            QStringLiteral("ctlTextBoxAlfaNum"),
            QStringLiteral("controls/ctlTextBoxAlfaNum.h"),
            QStringLiteral("Campo de texto: nombres, descripciones y NIF"),
            false, 160, 21,
            [](QWidget* p) -> QWidget* { return new ctlTextBoxAlfaNum(p); },
            {},
            {{QStringLiteral("MsjErr"), QStringLiteral("<string>Hay un campo incorrecto.</string>")}},
        },
        {
            QStringLiteral("ctlTextBoxFec"),
            QStringLiteral("controls/ctlTextBoxFec.h"),
            QStringLiteral("Campo de fecha dd/mm/aaaa"),
            false, 80, 21,
            [](QWidget* p) -> QWidget* { return new ctlTextBoxFec(p); },
            {},
        },
        {
            QStringLiteral("ctlTextBoxBloq"),
            QStringLiteral("controls/ctlTextBoxBloq.h"),
            QStringLiteral("Campo calculado de sólo lectura: totales, cabeceras, rutas"),
            false, 100, 21,
            [](QWidget* p) -> QWidget* { return new ctlTextBoxBloq(p); },
            {},
        },
        {
            QStringLiteral("ctlCodDesc"),
            QStringLiteral("controls/ctlCodDesc.h"),
            QStringLiteral("Selector de código y descripción"),
            false, 250, 21,
            [](QWidget* p) -> QWidget* { return new ctlCodDesc(p); },
            {},
        },
        {
            QStringLiteral("ctlPresup"),
            QStringLiteral("controls/ctlPresup.h"),
            QStringLiteral("Presupuesto anual de un programa (Tipo 0) o de un proyecto (Tipo 1)"),
            false, 578, 389,
            [](QWidget* p) -> QWidget* { return new ctlPresup(p); },
            {},
        },
        {
            QStringLiteral("ctlGrd"),
            QStringLiteral("controls/ctlGrd.h"),
            QStringLiteral("Grid editable: lista de filas con columnas configurables y ventana de edición de filas"),
            false, 400, 160,
            [](QWidget* p) -> QWidget* { return new ctlGrd(p); },
            // Its four property pages, in its task menu.
            [](QExtensionManager* m) { FabricaTareasGrd::Registra(m); },
        },
    };
    // Nothing here changes the table after construction, so callers only ever read a fixed list in
    // a fixed order.
    return fichas;
}
