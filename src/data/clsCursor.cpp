#include "clsCursor.h"
#include "ErroresBD.h"

#include "AccesoBD.h"
#include "FichIni.h"
#include "clsConexion.h"

#include "util/Cadenas.h"
#include "util/Cursor.h"
#include "util/Errores.h"

#include "data/motor/ErrorMotor.h"

namespace {

ErrorEjecucion sinObjeto()
{
    return ErrorEjecucion(91, QStringLiteral("Variable de objeto o bloque With no establecido"));
}

bool esTextoOMemo(int tipo) { return tipo == Motor::dbText || tipo == Motor::dbMemo; }

// A Null of a text or memo column reads as an empty text.
Variante comoCampo(Variante v, const Motor::Recordset& rs, int i)
{
    if (v.esNulo() && esTextoOMemo(rs.Campo(i).tipo))
        return Variante(QString());
    return v;
}

} // namespace

clsCursor::clsCursor() : NomConexDatos(FichIni::LeeValorIni(QStringLiteral("ConexOmision"), QStringLiteral("Nombre"))) {}

clsCursor::~clsCursor() = default;

bool clsCursor::EOF_() const
{
    exigeAbierto();
    return rs_->EOF_();
}

bool clsCursor::BOF_() const
{
    exigeAbierto();
    return rs_->BOF_();
}

qint16 clsCursor::NumColumnas() const
{
    exigeAbierto();
    return qint16(rs_->NumCampos());
}

void clsCursor::exigeAbierto() const
{
    if (!rs_)
        throw sinObjeto();
}

qint16 clsCursor::Abrir()
{
    Cursor::Espera();
    conexDatos_ = AccesoBD::ConexionDeSentencia(SQL, Parametros, NomConexDatos, QStringLiteral("CURSOR - ParamRecBD<>ParamBD"),
                                                QStringLiteral("CURSOR - no existe conexión"));
    // The values are bound; SQL shows them written in, as reports quote it.
    const QString plantilla = SQL;
    const bool enlazados = AccesoBD::SeEnlazan(Parametros);
    valoresSinEscribir_ = SinEscribirValores && enlazados;
    if (!valoresSinEscribir_)
        SQL = AccesoBD::SustituyeParams(SQL, Parametros);
    try {
        Motor::BaseDatos* db = conexDatos_->ConexDB();
        if (!db)
            throw sinObjeto();
        const Motor::TipoRecordset tipo = SoloAvance ? Motor::dbOpenForwardOnly : Motor::dbOpenSnapshot;
        rs_ = db->OpenRecordset(enlazados ? plantilla : SQL, enlazados ? Parametros : ListaVariantes(), tipo);
        abierto_ = true;
    } catch (const ErrorEjecucion& e) {
        Cursor::Normal();
        InformaFalloLectura(e);
    }
    Cursor::Normal();
    return 0;
}

void clsCursor::InformaFalloLectura(const ErrorEjecucion& e)
{
    // A condition of the machine (busy, damaged, disk) while a window loads or a save runs goes
    // untold to the loader or the save, which tells it once and gives its work up without
    // ending the program. Outside a protected zone nobody is ready for it.
    if (const auto c = ErroresBD::CondicionDe(e); c && ErroresBD::EnZonaProtegida())
        throw ErroresBD::CondicionBD(*c, e);
    Errores::InformaError({QStringLiteral("clsCursor.Abrir"), sqlInforme()}, e);
}

template <class F> void clsCursor::mueve(F&& f)
{
    exigeAbierto();
    try {
        f(*rs_);
    } catch (const ErrorEjecucion& e) {
        // The engine's own refusals (no current row...) go to the caller; a failure of SQLite
        // reading the next row is the statement's.
        if (!SoloAvance || Motor::CodigoSQLite(e) == 0)
            throw;
        InformaFalloLectura(e);
    }
}

QString clsCursor::sqlInforme() const
{
    return valoresSinEscribir_ ? AccesoBD::SustituyeParams(SQL, Parametros) : SQL;
}

void clsCursor::informaCampo(const QString& nombreCampo, const ErrorEjecucion* err)
{
    if (err && err->numero() == CodigosError::ElementoNoEncontrado) {
        // The missing column is reported as this routine's own finding.
        Errores::InformaError({QStringLiteral("[clsCursor.Campo]"), QStringLiteral("No existe el campo ") + nombreCampo,
                               QStringLiteral("SQL: ") + sqlInforme()});
    }
    Errores::InformaError({QStringLiteral("[clsCursor.Campo]"), QStringLiteral("SQL: ") + sqlInforme()},
                          err ? Errores::ErrorPendiente(*err) : Errores::ErrorPendiente());
}

Variante clsCursor::valor(int i, QAnyStringView nombreMostrado)
{
    if (!abierto_ || !rs_)
        Errores::InformaError({QStringLiteral("CURSOR - no abierto"), sqlInforme()});
    // The read is tried first: the row's end is looked at only when it fails.
    try {
        if (i < 0 || i >= rs_->NumCampos())
            throw ErrorEjecucion(CodigosError::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección."));
        return comoCampo(rs_->Valor(i), *rs_, i);
    } catch (const ErrorEjecucion& e) {
        if (rs_->EOF_()) {
            // The engine's own error for a read without a current row goes with the report.
            Errores::ErrorPendiente pendiente(CodigosError::SinFilaActual, QStringLiteral("No hay un registro activo."));
            try {
                rs_->Valor(0);
            } catch (const ErrorEjecucion& e0) {
                pendiente = Errores::ErrorPendiente(e0);
            }
            Errores::InformaError({QStringLiteral("CURSOR - EOF"), sqlInforme()}, pendiente);
        }
        informaCampo(nombreMostrado.toString(), &e);
    }
}

template <class Nombre> Variante clsCursor::intentaNombrado(const Nombre& sCampo, int* i) const
{
    try {
        return rs_->ValorNombrado(sCampo, i);
    } catch (const ErrorEjecucion&) {
        *i = -1;
        return Variante();
    }
}

template <class Nombre> Variante clsCursor::campoNoLeido(const Nombre& sCampo)
{
    int i = -1;
    if (abierto_ && rs_) {
        i = rs_->IndiceCampo(sCampo);
        // A missing name is this routine's finding, unless there is no row to read at all.
        if (i < 0 && !rs_->EOF_()) {
            const ErrorEjecucion e(CodigosError::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección."));
            informaCampo(QAnyStringView(sCampo).toString(), &e);
        }
    }
    return valor(i, sCampo);
}

template <class Nombre> Variante clsCursor::campoPorNombre(const Nombre& sCampo, int* ErrorBD)
{
    // The usual case in one call to the set, the value made where the caller receives it;
    // anything amiss is found and reported apart.
    int i = -1;
    Variante v = abierto_ && rs_ ? intentaNombrado(sCampo, &i) : Variante();
    if (i < 0)
        v = campoNoLeido(sCampo);
    else if (v.esNulo())
        v = comoCampo(std::move(v), *rs_, i);
    if (ErrorBD)
        *ErrorBD = 0;
    return v;
}

Variante clsCursor::Campo(const QString& sCampo, int* ErrorBD) { return campoPorNombre(sCampo, ErrorBD); }

Variante clsCursor::Campo(const char* sCampo, int* ErrorBD)
{
    // Names of the program's own code: looked up by their bytes, without a copy.
    return campoPorNombre(QUtf8StringView(sCampo), ErrorBD);
}

Variante clsCursor::intentaPosicion(int* i) const
{
    try {
        return rs_->Valor(*i);
    } catch (const ErrorEjecucion&) {
        *i = -1;
        return Variante();
    }
}

Variante clsCursor::Campo(int iCampo, int* ErrorBD)
{
    // The usual case in one call to the set, without the number's text, which only a report
    // needs.
    int i = abierto_ && rs_ ? iCampo : -1;
    Variante v = i >= 0 ? intentaPosicion(&i) : Variante();
    if (i < 0)
        v = valor(iCampo, QString::number(iCampo));
    else if (v.esNulo())
        v = comoCampo(std::move(v), *rs_, i);
    if (ErrorBD)
        *ErrorBD = 0;
    return v;
}

Variante clsCursor::Campo(const Variante& vCampo, int* ErrorBD)
{
    if (vCampo.esNumero() || vCampo.esBooleano())
        return Campo(int(vCampo.aLargo()), ErrorBD);
    return Campo(vCampo.aTexto(), ErrorBD);
}

Variante clsCursor::NomCampo(int iNumCampo)
{
    exigeAbierto();
    return Variante(rs_->Campo(iNumCampo - 1).nombre);
}

bool clsCursor::EsCampoTxt(const QString& sNomCampo)
{
    exigeAbierto();
    const int i = rs_->IndiceCampo(sNomCampo);
    if (i < 0)
        throw ErrorEjecucion(CodigosError::ElementoNoEncontrado, QStringLiteral("Elemento no encontrado en esta colección."));
    const int tipo = rs_->Campo(i).tipo;
    return tipo == Motor::dbText || tipo == Motor::dbMemo || tipo == Motor::dbChar;
}

void clsCursor::MoverPrimero()
{
    exigeAbierto();
    rs_->MoveFirst();
}

void clsCursor::MoverAnterior()
{
    exigeAbierto();
    rs_->MovePrevious();
}

void clsCursor::MoverSiguiente()
{
    mueve([](Motor::Recordset& rs) { rs.MoveNext(); });
}

void clsCursor::MoverUltimo()
{
    exigeAbierto();
    rs_->MoveLast();
}

void clsCursor::Mover(int iFila)
{
    mueve([iFila](Motor::Recordset& rs) { rs.Move(iFila); });
}

void clsCursor::Cerrar()
{
    if (rs_) {
        try {
            rs_->Close();
        } catch (const ErrorEjecucion&) {
        }
        rs_.reset();
    }
    abierto_ = false;
}
