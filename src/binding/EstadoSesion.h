#pragma once
// The values of the session's state as the form engine, the grids, the controls and the
// session model share them: the application state EstApp, the operation TipOper and the edit
// mode. The session model (clsDatSolic) holds them; the layers below it read them through
// CED::FuenteVariables (CED::Variables()).

// Application states (EstApp).
enum EstadoApp : int {
    EST_INI = 0,    // nothing selected; only the main window is open
    EST_ENT = 1,    // an entity is being created or edited
    EST_EXP = 2,    // a dossier is open (Annex I and II)
    EST_PROGR = 3,  // a programme of the open dossier is open (Annex III)
    EST_PROY = 4,   // a project of the open programme is open (Annex IV)
};

// Operations on the current level (TipOper). The value 2 has no name: a dossier just created
// from a previous year's dossier (it exists in the database, but its call data are the
// installed call's).
enum TipoOperacion : int {
    OPER_ALTA = 0,   // new record, inserted by the first save
    OPER_MODIF = 1,  // existing record
};
constexpr int OPER_COPIA_EXP_ANT = 2;

// Edit mode of the loaded windows (ModoEdicion).
constexpr int MODO_EDITABLE = 0;
constexpr int MODO_SOLO_LECTURA = 1;
