#pragma once
// The session of the process, the one object that callers ask about what the user is working
// on (entity, dossier, programme, project), the application state EstApp with the operation
// TipOper, the change flags, the printing choices, the edit mode and the lock this machine
// holds in table BLOQUEOS.
//
//   clsDatSolic& oDat = DatSolic();
//   oDat.CodProgr("002");            // also reads NomProgr
//   if (oDat.EstApp() == EST_PROGR) ...
//
// clsDatSolic is the front: it keeps the named properties and operations that callers use and
// hands each job to a part of its own, in this folder:
//   SeleccionSesion     the selection and the state (plain values; the front writes them with
//                       their side effects)
//   BloqueosSesion      the locks of table BLOQUEOS and the row this machine holds
//   ConvocatoriaSesion  the call data, read from the database when asked
//   ConsultasNivel, CopiaExpediente
//                       the look-ups of dossiers, programmes and projects, and the reuse of an
//                       earlier year's dossier
//   SecuenciaGuardado, PasosNivel
//                       the save and delete sequence common to every level, and each level's
//                       own validation and steps
//   Reasignacion        moving a project to another programme, renumbering
//   AperturaNivel       "lock it, or open it read-only"
// The front itself opens the levels (EditEnt, EditExp, NuevoProgr, ...: the state and the lock
// set, then a signal asks the shell to load the windows).
//
// Properties are pairs of overloads: X() reads, X(value) writes (with the side effects given
// beside each). The session is a QObject: changes of the state, the operation, the selection
// and the caption suffix, and the requests to close the child windows or load a level's
// windows, are signals that the shell connects to (IU::InstalaGanchosContexto). The report
// after a save comes through GanchosContexto.
//
// The session sits above the form engine and below the controls and windows: no file of it
// includes a widget or message-box header, and it never looks a window or control up. It runs
// the engine (binding), reads what the open windows hand a save through VentanaNivel
// (SecuenciaGuardado::DatosVentanas), and every question or message goes through the message
// seam (AmbConv::MsgBoxAmb -> Mensajes::Presentador), so that its sequences run headless under
// a scripted presenter. The layers below read its state through CED::FuenteVariables, which it
// installs when created.

#include "binding/EstadoSesion.h"
#include "binding/clsTxtAmb.h"
#include "context/BloqueosSesion.h"
#include "context/ConvocatoriaSesion.h"
#include "context/CopiaExpediente.h"
#include "context/SecuenciaGuardado.h"
#include "context/SeleccionSesion.h"

#include <QObject>
#include <QString>
#include <QStringList>

#include <functional>
#include <memory>

class clsCodComprobSolic;

// What the session asks of the subsystems it cannot link: the report after a save. Filled by
// the shell at start-up; tests put their own.
struct GanchosContexto {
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

    // The parts (see the head of this file).
    SeleccionSesion& Seleccion() { return sel_; }
    const SeleccionSesion& Seleccion() const { return sel_; }
    BloqueosSesion& Bloqueos() { return bloqueos_; }
    ConvocatoriaSesion& Convocatoria() { return conv_; }
    SecuenciaGuardado& Guardado() { return guardado_; }

    // --- Selection -------------------------------------------------------------------
    const QString& NIFEnt() const { return sel_.nifEnt; }
    // The writers of NIFEnt, CodExp, CodProgr and CodProy emit SeleccionCambiada.
    void NIFEnt(const QString& s);               // also NomEnt from ENT ("" when missing)
    const QString& NomEnt() const { return sel_.nomEnt; }
    void NomEnt(const QString& s) { sel_.nomEnt = s; }
    const QString& CodExp() const { return sel_.codExp; }
    void CodExp(const QString& s);
    const QString& CodProgr() const { return sel_.codProgr; }
    void CodProgr(const QString& s);             // also NomProgr from PROGR
    const QString& NomProgr() const { return sel_.nomProgr; }
    void NomProgr(const QString& s) { sel_.nomProgr = s; }
    const QString& CodProy() const { return sel_.codProy; }
    void CodProy(const QString& s);              // also NomProy from PROY
    const QString& NomProy() const { return sel_.nomProy; }
    void NomProy(const QString& s) { sel_.nomProy = s; }

    // --- State -----------------------------------------------------------------------
    int EstApp() const { return sel_.estApp; }
    // Trace, store, then EstadoCambiado (the shell updates the menus and, for EST_EXP, the
    // page set-up).
    void EstApp(int eNuevoEstApp);
    int TipOper() const { return sel_.tipOper; }
    // Trace, store, OperacionCambiada (the shell sets "Eliminar"), and for OPER_ALTA
    // AltaGuardada cleared.
    void TipOper(int eNuevaTipOper);

    int EstPA() const { return sel_.estPA; }
    void EstPA(int i) { sel_.estPA = i; }
    int OpcMnuHerr() const { return sel_.opcMnuHerr; }
    void OpcMnuHerr(int i) { sel_.opcMnuHerr = i; }
    bool HayCambiosNoCED() const { return sel_.hayCambiosNoCED; }
    void HayCambiosNoCED(bool b) { sel_.hayCambiosNoCED = b; }
    bool AltaGuardada() const { return sel_.altaGuardada; }
    void AltaGuardada(bool b) { sel_.altaGuardada = b; }

    // Key of the lock row this machine inserted last.
    const QString& CodExpBloq() const { return bloqueos_.Tenida().exp; }
    void CodExpBloq(const QString& s) { bloqueos_.Tenida().exp = s; }
    const QString& CodProgrBloq() const { return bloqueos_.Tenida().progr; }
    void CodProgrBloq(const QString& s) { bloqueos_.Tenida().progr = s; }
    const QString& CodProyBloq() const { return bloqueos_.Tenida().proy; }
    void CodProyBloq(const QString& s) { bloqueos_.Tenida().proy = s; }

    // Results of the dossier look-ups.
    const QString& CodExpAnt() const { return sel_.codExpAnt; }
    void CodExpAnt(const QString& s) { sel_.codExpAnt = s; }
    const QString& AnioExpAnt() const { return sel_.anioExpAnt; }
    void AnioExpAnt(const QString& s) { sel_.anioExpAnt = s; }
    const QString& CodExpAct() const { return sel_.codExpAct; }
    void CodExpAct(const QString& s) { sel_.codExpAct = s; }

    // Printing and signature.
    int TipoImpreso() const { return sel_.tipoImpreso; }
    void TipoImpreso(int i) { sel_.tipoImpreso = i; }
    bool PedidaFirma() const { return sel_.pedidaFirma; }
    void PedidaFirma(bool b) { sel_.pedidaFirma = b; }
    const QString& NomFirma() const { return sel_.nomFirma; }
    void NomFirma(const QString& s) { sel_.nomFirma = s; }
    const QString& LocFirma() const { return sel_.locFirma; }
    void LocFirma(const QString& s) { sel_.locFirma = s; }
    const QString& FecFirma() const { return sel_.fecFirma; }
    // Takes dd/mm/yyyy and stores "dd de <month name> de yyyy".
    void FecFirma(const QString& sFecha);

    // The verification-code object of the current dossier, created on first use.
    clsCodComprobSolic& CodComprob();

    // Edit mode of the loaded windows: MODO_EDITABLE or MODO_SOLO_LECTURA.
    int ModoEdicion() const { return sel_.modoEdicion; }
    void ModoEdicion(int i) { sel_.modoEdicion = i; }

    // --- Call data (ConvocatoriaSesion) --------------------------------------------------
    QString CodConv() { return conv_.CodConv(); }
    QString FecBOEConv() { return conv_.FecBOEConv(); }          // dd/mm/yyyy
    int Anio() { return conv_.Anio(); }                          // year of FecBOEConv
    QString AnioConvInst() { return conv_.AnioConvInst(); }      // year of the installed call
    int NumAniosEjec() { return conv_.NumAniosEjec(); }
    QString DescConv() { return conv_.DescConv(); }
    QString NomUnidad() { return conv_.NomUnidad(); }
    QString DescLargaConv() { return conv_.DescLargaConv(); }
    QString CentDirectConv() { return conv_.CentDirectConv(); }

    // --- Changes and validation -----------------------------------------------------------
    // Unsaved changes: never in EST_INI nor read-only; a new record never saved always;
    // otherwise when a data-entry control (ControlDatos) of an open window, shown or hidden,
    // reports a change, or HayCambiosNoCED.
    bool Cambiado();
    // Whether any data-entry control of an open window reports a change.
    static bool HayControlCambiado();
    // The current level's validation (its PasosNivel::datosOK); false in EST_INI.
    bool DatOK() { return guardado_.DatOK(); }
    // Closes every window but the main one (CierreVentanasPedido), releases the lock, goes to
    // EST_INI and resets the main window's caption (TituloCambiado with an empty suffix) and
    // terminology (TerminologiaPedida).
    void Init();
    // Sets the caption suffix of the main window: emits TituloCambiado. Windows call it on
    // activation; the shell sets the caption.
    void PonTitulo(const clsTxtAmb& oTxt);

    // --- Locks (BloqueosSesion) -------------------------------------------------------------
    static QString NomMaquina() { return BloqueosSesion::NomMaquina(); }
    bool Bloqueado() { return bloqueos_.Bloqueado(); }
    // Returns false, taking nothing and keeping the previous lock, when another machine holds
    // the element (MaquinaBloq names it): open it read-only.
    bool Bloquear() { return bloqueos_.Bloquear(); }
    void Desbloquear() { bloqueos_.Desbloquear(); }
    QString MaquinaBloq() { return bloqueos_.MaquinaBloq(); }
    static bool HayAlguien() { return BloqueosSesion::HayAlguien(); }
    static void EliminaBloqueosMaquina() { BloqueosSesion::EliminaBloqueosMaquina(); }

    // --- Dossiers (ConsultasNivel, CopiaExpediente; opening in clsDatSolicApertura.cpp) ------
    static constexpr int APROV_ANEXOS_I_II = CopiaExpediente::APROV_ANEXOS_I_II;
    static constexpr int APROV_TODO = CopiaExpediente::APROV_TODO;
    static QStringList TablasCopiaExp(int eAprov) { return CopiaExpediente::Tablas(eAprov); }
    QString NuevoCodExp();
    static bool HayDatEnt();
    static bool HayDatExp();
    // The entity already has a dossier for the installed call; sets CodExpAct.
    bool ExisteExp();
    // The entity has a dossier of the installed call's code for an earlier year (the latest
    // one); sets CodExpAnt and AnioExpAnt.
    bool ExisteExpAnt();
    QString NumAniosEjecExpAnt();
    // Creates the new dossier from dossier CodExpAnt (CopiaExpediente::CopiaExpAnt): 0 done,
    // 1 failed (nothing written).
    int CopiaExpAnt(int eAprov) { return CopiaExpediente::CopiaExpAnt(*this, eAprov); }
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

    // --- Saving and deleting (SecuenciaGuardado, PasosNivel) -------------------------------
    using PasosNivel = ::PasosNivel;
    // Replaces the steps of a level (the four levels' own are installed when the session is
    // made and by Reinicia).
    void PasosDeNivel(int eEstApp, PasosNivel pasos) { guardado_.PasosDeNivel(eEstApp, std::move(pasos)); }
    static DatosNivel DatosVentanas() { return SecuenciaGuardado::DatosVentanas(); }
    // Entity validation before a save: the fields of the open windows, the declaration date
    // not before the constitution date, and for a new entity never saved the tax identifier
    // not already in ENT.
    bool DatEntOK();
    // Dossier validation before a save: the fields of the open windows.
    bool DatExpOK();
    // The common save sequence for the current level (SecuenciaGuardado::GuardaBD). True when
    // saved.
    bool GuardaBD() { return guardado_.GuardaBD(); }
    // The common delete sequence: asks "¿Desea eliminar los datos?", then the level's
    // deletions in one transaction. True when deleted.
    bool EliminarBD() { return guardado_.EliminarBD(); }
    // Opens an existing entity for editing: EST_ENT, OPER_MODIF, the entity's lock taken (read-
    // only, with the lock message, when another machine holds it), then the entity window
    // through the signal VentanaEntPedida.
    void EditEnt(const QString& sNIF);
    // The edit mode the entity window loads with: read-only when another machine holds the
    // current entity's lock.
    int ModoEdicionEnt();

    // --- Programmes and projects --------------------------------------------------------------
    // The next programme code of the dossier, and the next project code of the programme
    // (ConsultasNivel). A new element shows this code until its first save, which takes the
    // code afresh inside its transaction, together with the element's lock: two machines
    // creating an element at the same moment get different codes.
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

    // --- Moving and renumbering projects (Reasignacion) -----------------------------------
    // Rolls the programme's projects up into it: Consolidacion::ReconstrProgr (0 done, 1 failed).
    static int ReconstrProgr(const QString& sCodExp, const QString& sCodProgr);
    bool PuedeReasignarProy();
    int ReasignProy(const QString& sNuevoCodProgr);
    static int RenumProgrProy();
    static QString MsjRenumConBloqueos();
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
    void instalaPasos();
    void restablece();

    GanchosContexto ganchos_;
    SeleccionSesion sel_;
    BloqueosSesion bloqueos_{sel_};
    ConvocatoriaSesion conv_{sel_};
    SecuenciaGuardado guardado_{*this};

    std::unique_ptr<clsCodComprobSolic> codComprob_;

    struct FuenteCED;
    std::unique_ptr<FuenteCED> fuenteCED_;

    // What IniciaNuevoExp remembers.
    std::unique_ptr<SeleccionSesion::Recuerdo> previo_;
};

// The session of the process.
inline clsDatSolic& DatSolic() { return clsDatSolic::Instancia(); }
