#pragma once
// The application context: the one object of the process that holds what the user is working
// on (entity, dossier, programme, project), the application state EstApp with the operation
// TipOper, the change flags, the printing choices, the edit mode, and the lock this machine
// holds in table BLOQUEOS.
//
//   clsDatSolic& oDat = DatSolic();
//   oDat.CodProgr("002");            // also reads NomProgr
//   if (oDat.EstApp() == EST_PROGR) ...
//
// Properties are pairs of overloads: X() reads, X(value) writes (with the side effects given
// beside each). Call data (CodConv, FecBOEConv, ...) are read from the database when asked.
// The context is a QObject: changes of the state, the operation, the selection and the
// caption suffix, and the requests to close the child windows or open the entity window, are
// signals that the shell connects to (IU::InstalaGanchosContexto). What the context asks of
// the subsystems it cannot link (the level validations of the form engine, the report after
// a save) comes through GanchosContexto; an empty hook does nothing.
//
// The context sits above the form engine and below the controls and windows: it includes no
// widget header and never looks a window or control up. It runs the engine (binding), reads
// what the open windows hand a save through VentanaNivel (DatosVentanas), and every question
// or message goes through the message seam (MsgBoxAmb -> Mensajes::Presentador), so that its
// sequences run headless under a scripted presenter. The layers below read its state through
// CED::FuenteVariables, which it installs when created.

#include "binding/EstadoSesion.h"
#include "binding/clsTxtAmb.h"
#include "context/VentanaNivel.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>

class clsCodComprobSolic;
class QWidget;

// What the context asks of the subsystems it cannot link: the form engine's validations and the
// report after a save. Filled by the shell at start-up; tests put their own.
struct GanchosContexto {
    // Level validations before a save (DatOK); an empty hook accepts.
    std::function<bool()> datEntOK;
    std::function<bool()> datExpOK;
    std::function<bool()> datProgrOK;
    std::function<bool()> datProyOK;
    // After a save: runs the cross-checks of the dossier and shows the saved-message or the
    // mismatch report headed by it. Empty: the saved-message alone (information icon).
    std::function<void(const QString& sMsjGuardado)> informaGuardado;
};

class clsDatSolic : public QObject {
    Q_OBJECT
public:
    // The one instance of the process, created on first use.
    static clsDatSolic& Instancia();
    // Puts the one instance back to its state at creation, with no hooks and no connections
    // (tests).
    static void Reinicia();

    clsDatSolic(const clsDatSolic&) = delete;
    clsDatSolic& operator=(const clsDatSolic&) = delete;
    ~clsDatSolic();

    GanchosContexto& Ganchos() { return ganchos_; }

    // --- Selection -------------------------------------------------------------------
    const QString& NIFEnt() const { return nifEnt_; }
    // The writers of NIFEnt, CodExp, CodProgr and CodProy emit SeleccionCambiada.
    void NIFEnt(const QString& s);               // also NomEnt from ENT ("" when missing)
    const QString& NomEnt() const { return nomEnt_; }
    void NomEnt(const QString& s) { nomEnt_ = s; }
    const QString& CodExp() const { return codExp_; }
    void CodExp(const QString& s);
    const QString& CodProgr() const { return codProgr_; }
    void CodProgr(const QString& s);             // also NomProgr from PROGR
    const QString& NomProgr() const { return nomProgr_; }
    void NomProgr(const QString& s) { nomProgr_ = s; }
    const QString& CodProy() const { return codProy_; }
    void CodProy(const QString& s);              // also NomProy from PROY
    const QString& NomProy() const { return nomProy_; }
    void NomProy(const QString& s) { nomProy_ = s; }

    // --- State -----------------------------------------------------------------------
    int EstApp() const { return estApp_; }
    // Trace, store, then EstadoCambiado (the shell updates the menus and, for EST_EXP, the
    // page set-up).
    void EstApp(int eNuevoEstApp);
    int TipOper() const { return tipOper_; }
    // Trace, store, OperacionCambiada (the shell sets "Eliminar"), and for OPER_ALTA
    // AltaGuardada cleared.
    void TipOper(int eNuevaTipOper);

    int EstPA() const { return estPA_; }
    void EstPA(int i) { estPA_ = i; }
    int OpcMnuHerr() const { return opcMnuHerr_; }
    void OpcMnuHerr(int i) { opcMnuHerr_ = i; }
    bool HayCambiosNoCED() const { return hayCambiosNoCED_; }
    void HayCambiosNoCED(bool b) { hayCambiosNoCED_ = b; }
    bool AltaGuardada() const { return altaGuardada_; }
    void AltaGuardada(bool b) { altaGuardada_ = b; }

    // Key of the lock row this machine inserted last.
    const QString& CodExpBloq() const { return codExpBloq_; }
    void CodExpBloq(const QString& s) { codExpBloq_ = s; }
    const QString& CodProgrBloq() const { return codProgrBloq_; }
    void CodProgrBloq(const QString& s) { codProgrBloq_ = s; }
    const QString& CodProyBloq() const { return codProyBloq_; }
    void CodProyBloq(const QString& s) { codProyBloq_ = s; }

    // Results of the dossier look-ups.
    const QString& CodExpAnt() const { return codExpAnt_; }
    void CodExpAnt(const QString& s) { codExpAnt_ = s; }
    const QString& AnioExpAnt() const { return anioExpAnt_; }
    void AnioExpAnt(const QString& s) { anioExpAnt_ = s; }
    const QString& CodExpAct() const { return codExpAct_; }
    void CodExpAct(const QString& s) { codExpAct_ = s; }

    // Printing and signature.
    int TipoImpreso() const { return tipoImpreso_; }
    void TipoImpreso(int i) { tipoImpreso_ = i; }
    bool PedidaFirma() const { return pedidaFirma_; }
    void PedidaFirma(bool b) { pedidaFirma_ = b; }
    const QString& NomFirma() const { return nomFirma_; }
    void NomFirma(const QString& s) { nomFirma_ = s; }
    const QString& LocFirma() const { return locFirma_; }
    void LocFirma(const QString& s) { locFirma_ = s; }
    const QString& FecFirma() const { return fecFirma_; }
    // Takes dd/mm/yyyy and stores "dd de <month name> de yyyy".
    void FecFirma(const QString& sFecha);

    // The verification-code object of the current dossier, created on first use.
    clsCodComprobSolic& CodComprob();

    // Edit mode of the loaded windows: MODO_EDITABLE or MODO_SOLO_LECTURA.
    int ModoEdicion() const { return modoEdicion_; }
    void ModoEdicion(int i) { modoEdicion_ = i; }

    // --- Call data, read from the database when asked -----------------------------------
    QString CodConv();
    QString FecBOEConv();          // dd/mm/yyyy
    int Anio();                    // year of FecBOEConv
    QString AnioConvInst();        // year of the installed call, as text
    int NumAniosEjec();
    QString DescConv();
    QString NomUnidad();
    QString DescLargaConv();
    QString CentDirectConv();

    // --- Changes and validation -----------------------------------------------------------
    // Unsaved changes: never in EST_INI; a new record never saved always; otherwise when a
    // data-entry control (ControlDatos) of an open window, shown or hidden, reports a change,
    // or HayCambiosNoCED.
    bool Cambiado();
    // Whether any data-entry control of an open window reports a change.
    static bool HayControlCambiado();
    // The current level's validation (hooks datEntOK ...); false in EST_INI.
    bool DatOK();
    // Closes every window but the main one (CierreVentanasPedido), releases the lock, goes to
    // EST_INI and resets the main window's caption (TituloCambiado with an empty suffix) and
    // terminology (TerminologiaPedida).
    void Init();
    // Sets the caption suffix of the main window: emits TituloCambiado. Windows call it on
    // activation; the shell sets the caption.
    void PonTitulo(const clsTxtAmb& oTxt);

    // --- Locks ---------------------------------------------------------------------------
    // This machine's name: the registry stand-in's computer name without NULs, or the
    // environment variable COMPUTERNAME when that is blank.
    QString NomMaquina();
    // In EST_ENT..EST_PROY: whether another machine holds the current element (an entity is
    // keyed by its tax identifier).
    bool Bloqueado();
    // In EST_ENT..EST_PROY: takes the lock of the current element in one atomic step (no row
    // for the element -> insert ours), and only then releases the lock held before. Returns
    // false, taking nothing and keeping the previous lock, when another machine holds the
    // element (MaquinaBloq names it): open it read-only. Outside those states it does nothing
    // and returns true.
    bool Bloquear();
    // In EST_ENT..EST_PROY: releases the lock row remembered in CodExpBloq/CodProgrBloq/CodProyBloq.
    void Desbloquear();
    // The machine holding the current element ("" when none).
    QString MaquinaBloq();
    // Whether any machine, this one included, holds a lock.
    bool HayAlguien();
    // Removes every lock row of this machine (stale rows after an abnormal end; main window load).
    void EliminaBloqueosMaquina();

    // --- Dossiers (bodies in clsDatSolicExp.cpp) ---------------------------------------
    // Reuse modes of CopiaExpAnt.
    static constexpr int APROV_ANEXOS_I_II = 0;   // Annexes I and II only (15 tables)
    static constexpr int APROV_TODO = 1;          // the whole dossier (40 tables)
    // The tables CopiaExpAnt copies in a reuse mode, in copy order.
    static QStringList TablasCopiaExp(int eAprov);
    // Code of a new dossier of NIFEnt for the installed call: call code + NIF + BOE date.
    QString NuevoCodExp();
    static bool HayDatEnt();
    static bool HayDatExp();
    // The entity already has a dossier for the installed call; sets CodExpAct.
    bool ExisteExp();
    // The entity has a dossier of the installed call's code for an earlier year (the latest
    // one); sets CodExpAnt and AnioExpAnt.
    bool ExisteExpAnt();
    QString NumAniosEjecExpAnt();
    // Creates the new dossier's rows from dossier CodExpAnt, re-keyed to the installed call,
    // in one transaction: 0 done, 1 failed (nothing written). Execution years move by the
    // distance between the two calls' years.
    int CopiaExpAnt(int eAprov);
    // "Ya existe un expediente ... ¿Desea abrirlo ...?": true for Yes.
    bool AbrirExpExistente();
    // "Ya existe un expediente ... ¿Desea aprovechar sus datos ...?": true for Yes.
    bool AprovecharExpAnt();
    // Opens a dossier: selection and state set, then the lock taken in one step; a dossier
    // that another machine holds opens read-only with the lock message, and this machine's
    // previous lock is released either way. Returns whether it opened editable.
    bool EditExp(const QString& sCodExp, int eTipOper);
    // "Nuevo expediente" begins: the current selection and state are remembered (for
    // CancelaNuevoExp), then EST_EXP / OPER_ALTA.
    void IniciaNuevoExp();
    // The entity dialog chose sNIF for the new dossier: opens the entity's dossier of the
    // installed call, or a copy of its earlier one, or a new dossier. Returns false when
    // nothing was opened (No to opening the existing dossier, a failed copy): the dialog stays.
    bool NuevoExpDeEntidad(const QString& sNIF);
    // The entity dialog was cancelled during "Nuevo expediente": the remembered selection and
    // state come back (the windows and the lock of the element open before were never
    // touched); without one remembered, Init.
    void CancelaNuevoExp();
    bool HayNuevoExpPendiente() const { return previo_ != nullptr; }

    // --- Saving and deleting (clsDatSolicGuarda.cpp) ---------------------------------
    // A level's own steps of the common save and delete sequences. The entity's are built
    // in; the dossier, programme and project code registers its own with PasosDeNivel.
    struct PasosNivel {
        std::function<int()> guarda;        // inside the save's transaction: 0 done, 1 failed
        std::function<void()> trasGuardar;  // after the commit
        std::function<int()> elimina;       // inside the delete's transaction: 0 done, 1 failed
        QString msjGuardado;                // the level's saved-message
        std::function<void()> deshecho;     // the save's transaction was rolled back after guarda ran
    };
    void PasosDeNivel(int eEstApp, PasosNivel pasos);
    // What the open windows hand the save of their level (VentanaNivel::AportaDatosNivel of
    // every open window that implements it).
    static DatosNivel DatosVentanas();
    // Entity validation before a save: the fields of the open windows, the declaration date
    // not before the constitution date, and for a new entity never saved the tax identifier
    // not already in ENT.
    bool DatEntOK();
    // Dossier validation before a save: the fields of the open windows.
    bool DatExpOK();
    // The common save sequence for the current level: one transaction holding the level's
    // steps and the dossier's modification counter; then every control takes its content as
    // reference and the saved-message (or the mismatch report) is shown. Refused in read-only
    // mode. True when saved.
    bool GuardaBD();
    // The common delete sequence: asks "¿Desea eliminar los datos?", then the level's
    // deletions in one transaction. True when deleted.
    bool EliminarBD();
    // Opens an existing entity for editing: EST_ENT, OPER_MODIF, the entity's lock taken (read-
    // only, with the lock message, when another machine holds it), then the entity window
    // through the signal VentanaEntPedida.
    void EditEnt(const QString& sNIF);
    // The edit mode the entity window loads with: read-only when another machine holds the
    // current entity's lock.
    int ModoEdicionEnt();

    // --- Programmes and projects (bodies in clsDatSolicProgr.cpp) ---------------------------
    // The next programme code of the dossier (largest stored code + 1, "000"), and the next
    // project code of the programme. A new element shows this code until its first save, which
    // takes the code afresh inside its transaction, together with the element's lock: two
    // machines creating an element at the same moment get different codes.
    QString NuevoCodProgr();
    QString NuevoCodProy();
    // Whether the dossier has programmes; whether the programme has projects.
    bool HayDatProgr();
    bool HayDatProy();
    // The multi-year question before a new programme: "¿El programa va a ser plurianual?" when
    // the dossier has 2 or more execution years (Yes: EstPA 1, No: 0); otherwise EstPA 0
    // without a question. False when cancelled.
    bool PreguntaPlurianual();
    // "Nuevo programa": refused (false, with a message) while the dossier is not saved or
    // another machine has it open; then the multi-year question (Cancel: false), the new code,
    // EST_PROGR / OPER_ALTA and the programme level loaded editable (NivelProgrPedido).
    bool NuevoProgr();
    // "Nuevo proyecto": refused (false, with a message) while the programme is not saved or
    // another machine has it open; then the new code, EST_PROY / OPER_ALTA and the project
    // level loaded editable (NivelProyPedido).
    bool NuevoProy();
    // Opens a programme of the dossier (the programme dialog): CodProy cleared, EST_PROGR /
    // OPER_MODIF, EstPA from the programme, the lock taken in one step; a programme that
    // another machine holds opens read-only with the lock message, and this machine's previous
    // lock is released either way. The level is loaded through NivelProgrPedido. Returns
    // whether it opened editable (the dialog then appends " el programa" to "Eliminar").
    bool EditProgr(const QString& sCodProgr);
    // Opens a project of the current programme (the project dialog), likewise: EST_PROY /
    // OPER_MODIF, NivelProyPedido; true when editable (" el proyecto").
    bool EditProy(const QString& sCodProy);
    // Programme validation before a save: the fields of the open windows, then for each
    // execution year the management amount requested (TotGastIRPFKOVA) at most 9% of the
    // year's requested total (TotKOVA).
    bool DatProgrOK();
    // Project validation before a save: the fields of the open windows, then the beneficiaries
    // of section 6 equal to those of section 5.5.1.
    bool DatProyOK();
    // Whether every programme of the dossier has a target group; a programme type.
    static bool ColectOK(const QString& sCodExp);
    static bool TipProgrOK(const QString& sCodExp);

    // --- Moving and renumbering projects (bodies in clsDatSolicReasign.cpp) ---------------
    // Rolls the programme's projects up into it: Consolidacion::ReconstrProgr (0 done, 1 failed).
    static int ReconstrProgr(const QString& sCodExp, const QString& sCodProgr);
    // Whether the current project can be moved to another programme: it must have been saved
    // (its PROY row exists) and be open editable; otherwise the user is told why and false.
    bool PuedeReasignarProy();
    // Moves the current project to programme sNuevoCodProgr of the dossier with the next free
    // project code there, in one transaction: every project table, this machine's lock row,
    // and the roll-up of both programmes. Refused (1, with a message) for an unsaved project,
    // between a single-year and a multi-year programme, and while another machine has either
    // programme or the project open. On 0 CodProgr, CodProy and EstPA name the moved project.
    int ReasignProy(const QString& sNuevoCodProgr);
    // Gives the programmes of every dossier the codes 001, 002, ... in code order, and the
    // projects of every programme likewise, in every table that holds them, in one
    // transaction. Rows left behind by deleted programmes or projects are removed first, so
    // that they cannot be taken over by the element that gets their code. Refused (1, with
    // MsjRenumConBloqueos) while any machine holds a lock; 1 without a message when an update
    // failed (nothing changed); 0 done.
    int RenumProgrProy();
    static QString MsjRenumConBloqueos();
    // The tables renumbered with the programme code, and those with programme and project code.
    static QStringList TablasProgr();
    static QStringList TablasProy();

signals:
    // EstApp was written (also with the same value): the menus follow the new state.
    void EstadoCambiado(int eEstApp);
    // TipOper was written: "Eliminar" follows the new operation.
    void OperacionCambiada(int eTipOper);
    // The entity, dossier, programme or project code was written.
    void SeleccionCambiada();
    // A new caption suffix for the main window (not yet translated).
    void TituloCambiado(const clsTxtAmb& oTxt);
    // Every child window is to be closed (Init).
    void CierreVentanasPedido();
    // The main window's terminology is to be applied again (Init: the call may have changed).
    void TerminologiaPedida();
    // The entity window is to be opened (EditEnt), after the state and the lock are set.
    void VentanaEntPedida();
    // The dossier level's windows are to be loaded with that wait notice and edit mode
    // (EditExp), after the state and the lock are set.
    void NivelExpPedido(const QString& sTexto, int eModo);
    // The programme (project) level's windows are to be loaded with that wait notice and edit
    // mode, after the state and the lock are set.
    void NivelProgrPedido(const QString& sTexto, int eModo);
    void NivelProyPedido(const QString& sTexto, int eModo);
    // A wait notice with that text is to be shown (a long operation begins).
    void AvisoPedido(const QString& sTexto);
    // The windows still open were loaded with this edit mode: "&Guardar" and "Eliminar" follow
    // it again (after a cancelled "Nuevo expediente" restored the state).
    void ModoEdicionRepuesto(int eModo);

private:
    clsDatSolic();
    int guardaEnt();
    int eliminaEnt();
    // The dossier's steps of the common sequences (clsDatSolicExpGuarda.cpp): save DelExp +
    // InsExp keeping the stored columns no open window writes; delete the dossier with its
    // programmes, projects and the rows of every other section.
    int guardaExp();
    int eliminaExp();
    void instalaPasosExp();
    // The programme's and the project's steps of the common sequences (clsDatSolicProgr.cpp).
    int guardaProgr();
    int eliminaProgr();
    int guardaProy();
    int eliminaProy();
    void instalaPasosProgrProy();
    // The first save of a new programme or project: its code taken afresh and its lock row
    // written, inside the save's transaction. 1 (with a message) when refused.
    int asignaCodigoAlta();
    // What asignaCodigoAlta changed, put back when the save is rolled back.
    struct AltaPendiente {
        bool activa = false;
        QString cod, codExpBloq, codProgrBloq, codProyBloq;
    } altaPendiente_;
    void deshaceAlta();
    void restablece();
    [[noreturn]] void casoNoPrevisto(const QString& sPropiedad);

    GanchosContexto ganchos_;

    QString nifEnt_, nomEnt_, codExp_, codProgr_, nomProgr_, codProy_, nomProy_;
    int estApp_ = EST_INI;
    int tipOper_ = OPER_ALTA;
    int estPA_ = 0;
    int opcMnuHerr_ = 0;
    bool hayCambiosNoCED_ = false;
    bool altaGuardada_ = false;
    QString codExpBloq_, codProgrBloq_, codProyBloq_;
    QString codExpAnt_, anioExpAnt_, codExpAct_;
    int tipoImpreso_ = 0;
    bool pedidaFirma_ = false;
    QString nomFirma_, locFirma_, fecFirma_;
    int modoEdicion_ = MODO_EDITABLE;

    QString codConv_;              // last computed CodConv
    int ultNumAniosEjec_ = 0;      // last non-zero NumAniosEjec read

    std::unique_ptr<clsCodComprobSolic> codComprob_;
    std::map<int, PasosNivel> pasosNivel_;

    struct FuenteCED;
    std::unique_ptr<FuenteCED> fuenteCED_;

    // What IniciaNuevoExp remembers.
    struct EstadoPrevio {
        QString nifEnt, nomEnt, codExp, codProgr, nomProgr, codProy, nomProy;
        int estApp = EST_INI, tipOper = OPER_ALTA, estPA = 0;
        bool altaGuardada = false, pedidaFirma = false;
    };
    std::unique_ptr<EstadoPrevio> previo_;
};

// The application context.
inline clsDatSolic& DatSolic() { return clsDatSolic::Instancia(); }
