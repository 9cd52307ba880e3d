#pragma once
// The statement catalogue: the SQL of the annex windows, kept in "sent.dat" beside the
// executable in the exchange-file layout (root DATA with its VERSION; table SENTSQL, one FIL
// per statement with GRP, COD, SENT and an optional scope attribute "amb").
//
// The file is parsed once, at the first lookup, and kept for the whole run; VersionSent reads
// the file again each time. The "$" variables of the statements come from the application
// context through FuenteVariables, which the context installs at start-up.

#include "binding/EstadoSesion.h"
#include "util/Variante.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace CED {

// The session state as the layers below the session model see it: the one interface through
// which the catalogue, the form engine, the grids and the controls learn what the user is
// working on. The session model (clsDatSolic) installs itself at creation; without it the
// built-in source answers with no selection.
//
// For the catalogue: the values of the "$" variables and the kind of call for the scope rule.
// Texts are the raw values, bound as they are (SustituyeVars); numbers are bound as numbers.
// The members after EsConvEsp have defaults (the built-in source's answers), so that a test's
// own source gives only what it needs.
class FuenteVariables {
public:
    virtual ~FuenteVariables() = default;
    virtual QString NIF() const = 0;          // "$NIF": the entity's tax identifier
    virtual QString CodExp() const = 0;       // "$CODEXP"
    virtual QString CodProgr() const = 0;     // "$CODPROGR"
    virtual QString CodProy() const = 0;      // "$CODPROY"
    virtual QString NomProy() const = 0;      // "$NOMPROY"
    virtual QString CodConv() const = 0;      // "$CODCONV"
    virtual QString NomProgr() const = 0;     // "$NOMPROGR"
    virtual int CodEstPA() const = 0;         // "$CODESTPA": 0 single-year, 1 multi-year programme
    virtual int NumAniosEjec() const = 0;     // "$NUMANIOSEJEC": the dossier's execution years
    virtual bool EsConvEsp() const = 0;       // a special call (scope "esp") rather than a normal one

    // The state (EstadoSesion.h): EstApp, TipOper, the edit mode of the loaded windows.
    virtual int EstApp() const { return EST_INI; }
    virtual int TipOper() const { return OPER_ALTA; }
    virtual int ModoEdicion() const { return MODO_EDITABLE; }
    // The current programme's kind: 0 single-year, 1 multi-year (as "$CODESTPA").
    virtual int EstPA() const { return CodEstPA(); }
    // The call's year (the year of its official publication date); 0 when unknown.
    virtual int Anio() const { return 0; }
    // The entity's name ("$NIF" is its tax identifier).
    virtual QString NomEnt() const { return {}; }
};

// Installs the source of the variables (not owned; it must outlive its use, the application
// context lives for the whole process). nullptr goes back to the built-in source, which has
// no selection: empty texts, numbers 0, a normal call.
void FijaFuenteVariables(FuenteVariables* fuente);
FuenteVariables& Variables();

// The SENT of the first statement whose COD is sCod and whose scope applies to the current
// call; "" when there is none. A code is unique per scope: a statement whose slots depend on
// the kind of call may come twice, once with amb="norm" and once with amb="esp".
QString SentPorCodigo(const QString& sCod);

// The SENT of every statement of group sGrp, in file order, whatever its scope.
QStringList SentsDeGrupo(const QString& sGrp);

// A statement with its code.
struct SentCod {
    QString cod;
    QString sent;
};
// The statements of group sGrp whose scope applies to the current call, in file order.
QList<SentCod> SentsDeGrupoAmb(const QString& sGrp);

// Scope rule: no attribute (nullopt) applies to every call; "norm" only to normal calls,
// "esp" only to special calls. Any other value is reported (fatal).
bool HayQueUsarSent(const std::optional<QString>& amb);

// A statement with "?" placeholders and the values bound to them, in placeholder order.
struct SentenciaConValores {
    QString sql;
    ListaVariantes valores;
};

// The value of a catalogue variable, read from the context now: "$NIF", "$CODEXP",
// "$CODPROGR", "$CODPROY", "$NOMPROY", "$CODCONV", "$NOMPROGR" (texts), "$CODESTPA",
// "$NUMANIOSEJEC" (numbers), "$FECSOLIC" (the empty text); nothing for any other name. Names
// are case-sensitive.
std::optional<Variante> ValorVariable(QStringView sNombre);

// Values of variables that are not the catalogue's ("$1", "$SEQ", "$ANIOEJEC"...): the value
// for a name, or nothing to leave the variable written as it is.
using OtrasVariables = std::function<std::optional<Variante>(QStringView sNombre)>;

// The statement, read by the Jet tokenizer, with each catalogue variable (outside literals
// and bracketed names; at its first occurrence only) turned into a "?" bound to its value, so
// that no value is ever written into the SQL text. The "?" already in the statement take the values of parametros in order
// (a "?" with no value left stays, for the cursor to report the count); variables that otras
// gives a value for are bound the same way; any other variable stays as written. Text the
// tokenizer cannot read is kept as it is.
SentenciaConValores SustituyeVars(const QString& sSent, const ListaVariantes& parametros = {},
                                  const OtrasVariables& otras = {});

// The VERSION attribute of the catalogue's root element, read from the file now. Never
// reports: a missing or unreadable file gives "".
QString VersionSent();

// The catalogue's path: Rutas::EnPrograma("sent.dat").
QString RutaCatalogo();

// Plugs VersionSent into the error reporter's log entry (Errores::ganchos().versionSent).
// FijaFuenteVariables does it too; calling it again is harmless.
void InstalaEnInformeErrores();

// Forgets the loaded catalogue so that the next lookup reads the file again. The program
// never calls it (the catalogue is read once per run); tests that switch program folders do.
void DescartaCatalogo();

} // namespace CED
