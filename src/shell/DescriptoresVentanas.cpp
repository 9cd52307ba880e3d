#include "shell/DescriptoresVentanas.h"
#include "ui_frmMain.h"

#include "annexes/frmAnx1.h"
#include "annexes/frmAnx22.h"
#include "annexes/frmAnx233.h"
#include "annexes/frmAnx24.h"
#include "annexes/frmAnx243.h"
#include "annexes/frmAnx244.h"
#include "annexes/frmAnx251.h"
#include "annexes/frmAnx26.h"
#include "annexes/frmAnx27.h"
#include "annexes/frmAnx29.h"
#include "annexes/frmAnx32.h"
#include "annexes/frmAnx34.h"
#include "annexes/frmAnx35.h"
#include "annexes/frmAnx36.h"
#include "annexes/frmAnx371.h"
#include "annexes/frmAnx372.h"
#include "annexes/frmAnx373.h"
#include "annexes/frmAnx38.h"
#include "annexes/frmAnx42.h"
#include "annexes/frmAnx44.h"
#include "annexes/frmAnx45.h"
#include "annexes/frmAnx46.h"
#include "annexes/frmAnx471.h"
#include "annexes/frmAnx472.h"
#include "annexes/frmAnx48.h"
#include "annexes/frmDatEnt.h"
#include "annexes/frmDatFirma.h"
#include "binding/EstadoSesion.h"
#include "controls/RegistroVentanas.h"
#include "documents/frmSelElemExp.h"
#include "interchange/frmGenDiskKOVA.h"
#include "interchange/frmGenFicEnt.h"
#include "interchange/frmInstConv.h"
#include "interchange/frmIntegrProy.h"
#include "shell/frmConvCurso.h"
#include "shell/frmCopiasSeg.h"
#include "shell/frmReasignProy.h"
#include "shell/frmSelEnt.h"
#include "shell/frmSelExp.h"
#include "shell/frmSelProgr.h"
#include "shell/frmSelProy.h"
#include "shell/frmUbicarBD.h"

namespace DescriptoresVentanas {

namespace {

// A child window, made inside the main window's client area.
template <class T>
QWidget* hija(QWidget* padre)
{
    // The parent passed here is the window that frames the child. IU::Carga then places it in a
    // frame of the client area.
    return new T(padre);
}

// An application-modal window of its own: it takes no parent.
template <class T>
QWidget* propia(QWidget*)
{
    // The parent argument is ignored, so the window is top level. That keeps it out of the client
    // area's frames.
    return new T;
}

// The defaults (no annex item, no level, no load, no delete group) suit the windows opened by
// commands at the end of the table.
template <class T>
Descriptor hijaDe(QAction* Ui::frmMain::*menu = nullptr, Nivel nivel = Nivel::Ninguno, unsigned carga = SinCarga,
                  const char* grupoBorrado = nullptr)
{
    return {&T::staticMetaObject, &hija<T>, menu, nivel, carga, grupoBorrado};
}

// Windows of their own always take the neutral defaults: no item, no level, no load and no delete
// group.
template <class T>
Descriptor propiaDe()
{
    return {&T::staticMetaObject, &propia<T>, nullptr, Nivel::Ninguno, SinCarga, nullptr};
}

using U = Ui::frmMain;

} // namespace

// The class name is read as Latin-1. It is the key that De, VentanasNivel and RegistroVentanas all
// use.
QString Descriptor::Nombre() const
{
    return QString::fromLatin1(clase->className());
}

// The table is a function-local static built on first call and never changed afterwards. The
// pointers that De and VentanaInicial return into it therefore stay valid for the rest of the
// program.
const QList<Descriptor>& Todos()
{
    // Within a level, the order is the order of its load.
    static const QList<Descriptor> tabla = {
        // Entity.
        hijaDe<frmDatEnt>(nullptr, Nivel::Ent, Primera, "DelEnt"),
        // Dossier: Annexes I and II.
        hijaDe<frmAnx1>(&U::mnuAnx1, Nivel::Exp, Primera, "DelExp"),
        hijaDe<frmAnx22>(&U::mnuAnx22, Nivel::Exp, ConNivel, "DelExp"),
        hijaDe<frmAnx233>(&U::mnuAnx233, Nivel::Exp, ConNivel, "DelExp"),
        hijaDe<frmAnx24>(&U::mnuAnx241, Nivel::Exp, ConNivel, "DelExp"),
        hijaDe<frmAnx243>(&U::mnuAnx243, Nivel::Exp, ConNivel, "DelExp"),
        hijaDe<frmAnx244>(&U::mnuPerlVol, Nivel::Exp, ConNivel, "DelExp"),
        hijaDe<frmAnx251>(&U::mnuAnx25, Nivel::Exp, ConNivel, "DelExp"),
        hijaDe<frmAnx26>(&U::mnuAnx26, Nivel::Exp, ConNivel, "DelExp"),
        hijaDe<frmAnx27>(&U::mnuAnx27, Nivel::Exp, ConNivel, "DelExp"),
        hijaDe<frmAnx29>(&U::mnuAnx29, Nivel::Exp, ConNivel | SoloConvNormal, "DelExp"),
        // Programme: Annex III.
        hijaDe<frmAnx32>(&U::mnuAnx32, Nivel::Progr, Primera, "DelProgr"),
        hijaDe<frmAnx34>(&U::mnuAnx34, Nivel::Progr, ConNivel, "DelProgr"),
        hijaDe<frmAnx35>(&U::mnuAnx35, Nivel::Progr, ConNivel | SoloConvNormal, "DelProgr"),
        hijaDe<frmAnx36>(&U::mnuAnx36, Nivel::Progr, ConNivel, "DelProgr"),
        hijaDe<frmAnx371>(&U::mnuAnx371, Nivel::Progr, ConNivel, "DelProgr"),
        hijaDe<frmAnx372>(&U::mnuAnx372, Nivel::Progr, ConNivel, "DelProgr"),
        hijaDe<frmAnx373>(&U::mnuAnx373, Nivel::Progr, ConNivel, "DelProgr"),
        hijaDe<frmAnx38>(&U::mnuAnx38, Nivel::Progr, ConNivel, "DelProgr"),
        // Project: Annex IV.
        hijaDe<frmAnx42>(&U::mnuAnx44, Nivel::Proy, ConNivel | Primera, "DelProy"),
        hijaDe<frmAnx44>(&U::mnuAnx453, Nivel::Proy, ConNivel, "DelProy"),
        hijaDe<frmAnx45>(&U::mnuAnx46, Nivel::Proy, ConNivel, "DelProy"),
        hijaDe<frmAnx46>(&U::mnuAnx47, Nivel::Proy, ConNivel, "DelProy"),
        hijaDe<frmAnx471>(&U::mnuAnx481, Nivel::Proy, ConNivel, "DelProy"),
        hijaDe<frmAnx472>(&U::mnuAnx482, Nivel::Proy, ConNivel, "DelProy"),
        hijaDe<frmAnx48>(&U::mnuAnx49, Nivel::Proy, ConNivel, "DelProy"),
        // Windows the commands open.
        propiaDe<frmSelEnt>(),
        propiaDe<frmSelExp>(),
        propiaDe<frmSelProgr>(),
        propiaDe<frmSelProy>(),
        propiaDe<frmDatFirma>(),
        hijaDe<frmSelElemExp>(),
        hijaDe<frmInstConv>(),
        hijaDe<frmGenFicEnt>(),
        hijaDe<frmIntegrProy>(),
        hijaDe<frmGenDiskKOVA>(),
        hijaDe<frmUbicarBD>(),
        hijaDe<frmCopiasSeg>(),
        hijaDe<frmReasignProy>(),
        hijaDe<frmConvCurso>(),
    };
    return tabla;
}

// This is a linear search by exact class name, so the first entry with that name wins.
const Descriptor* De(const QString& sNombre)
{
    for (const Descriptor& d : Todos()) {
        if (sNombre == QLatin1String(d.clase->className()))
            return &d;
    }
    return nullptr;
}

// Each entry's factory is registered under its class name.
void Registra()
{
    for (const Descriptor& d : Todos())
        RegistroVentanas::Registra(d.Nombre(), d.fabrica);
}

// A window is listed only when it has ConNivel; Primera alone does not list it. For the dossier
// level, the normal call gives 9 names (frmAnx22 to frmAnx29). The special call gives 8, because
// frmAnx29 is SoloConvNormal. The entity level gives none, since frmDatEnt has only Primera.
QStringList VentanasNivel(Nivel nivel, bool bConvEsp)
{
    QStringList l;
    for (const Descriptor& d : Todos()) {
        if (d.nivel == nivel && (d.carga & ConNivel) && !(bConvEsp && (d.carga & SoloConvNormal)))
            l << d.Nombre();
    }
    return l;
}

// The first entry of the level with Primera is returned; for the project level that is frmAnx42,
// which ConNivel has already loaded. Nivel::Ninguno finds nothing, because no entry of that level
// carries Primera.
const Descriptor* VentanaInicial(Nivel nivel)
{
    for (const Descriptor& d : Todos()) {
        if (d.nivel == nivel && (d.carga & Primera))
            return &d;
    }
    return nullptr;
}

// Nivel::Ninguno falls through to EST_INI. ActMenus compares the current state with this value to
// enable each annex item.
int EstadoDe(Nivel nivel)
{
    switch (nivel) {
    case Nivel::Ent: return EST_ENT;
    case Nivel::Exp: return EST_EXP;
    case Nivel::Progr: return EST_PROGR;
    case Nivel::Proy: return EST_PROY;
    case Nivel::Ninguno: break;
    }
    return EST_INI;
}

} // namespace DescriptoresVentanas
