#include "clsCursor.h"
#include "ErroresBD.h"

#include "AccesoBD.h"
#include "FichIni.h"
#include "clsConexion.h"

#include "util/Cadenas.h"
#include "util/Cursor.h"
#include "util/Errores.h"

#include "data/motor/ErrorMotor.h"

#include <cstring>
#include <type_traits>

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

inline void clsCursor::exigeAbierto() const
{
    if (!rs_)
        throw sinObjeto();
}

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
        olvidaPosiciones();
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

namespace {

inline bool mismoNombre(const QByteArray& guardado, const char* nombre) { return std::strcmp(guardado.constData(), nombre) == 0; }

inline bool mismoNombre(const QString& guardado, const QString& nombre)
{
    // The caller's own string again, mostly: the same characters are the same name.
    return guardado.size() == nombre.size() && (guardado.constData() == nombre.constData() || guardado == nombre);
}

// The entry of v that holds nombre, looked for at *siguiente and then from the start;
// *siguiente then points past it. Null when there is none.
template <class E, class Nombre> inline const E* buscaPosicion(const std::vector<E>& v, size_t* siguiente, const Nombre& nombre)
{
    const size_t n = v.size();
    size_t k = *siguiente;
    if (k >= n || !mismoNombre(v[k].nombre, nombre)) {
        for (k = 0; k < n && !mismoNombre(v[k].nombre, nombre); ++k) {
        }
        if (k == n)
            return nullptr;
    }
    *siguiente = k + 1 < n ? k + 1 : 0;
    return &v[k];
}

} // namespace

inline int clsCursor::posicionDe(const char* sCampo)
{
    if (const PosicionUtf8* p = buscaPosicion(posicionesUtf8_, &siguienteUtf8_, sCampo))
        return p->indice;
    return posicionNueva(sCampo);
}

inline int clsCursor::posicionDe(const QString& sCampo)
{
    if (const PosicionTexto* p = buscaPosicion(posicionesTexto_, &siguienteTexto_, sCampo))
        return p->indice;
    return posicionNueva(sCampo);
}

namespace {

// A name not asked before: the set looks it up (case-insensitively, the first of two columns
// of one name), and where it is found its position is kept in v, under the name guardado()
// makes, while v has room.
template <class E, class Nombre, class Guardado>
int anotaPosicion(const Motor::Recordset& rs, std::vector<E>& v, size_t* siguiente, size_t max, const Nombre& nombre,
                  Guardado guardado)
{
    int i = -1;
    try {
        i = rs.IndiceCampo(nombre);
    } catch (const ErrorEjecucion&) {
        return -1;
    }
    if (i >= 0 && v.size() < max) {
        v.push_back({guardado(), i});
        *siguiente = 0;   // after the last one, the first one again
    }
    return i;
}

} // namespace

int clsCursor::posicionNueva(const char* sCampo)
{
    const QUtf8StringView nombre(sCampo);
    return anotaPosicion(*rs_, posicionesUtf8_, &siguienteUtf8_, MaxPosiciones, nombre,
                         [&] { return QByteArray(nombre.data(), nombre.size()); });
}

int clsCursor::posicionNueva(const QString& sCampo)
{
    return anotaPosicion(*rs_, posicionesTexto_, &siguienteTexto_, MaxPosiciones, sCampo, [&] { return sCampo; });
}

void clsCursor::olvidaPosiciones()
{
    posicionesUtf8_.clear();
    posicionesTexto_.clear();
    siguienteUtf8_ = siguienteTexto_ = 0;
}

inline Variante clsCursor::intentaPosicion(int* i) const
{
    try {
        return rs_->Valor(*i);
    } catch (const ErrorEjecucion&) {
        *i = -1;
        return Variante();
    }
}

template <class Nombre> Q_ALWAYS_INLINE Variante clsCursor::campoPorNombre(const Nombre& sCampo, int* ErrorBD)
{
    // The usual case: the name's position as found before, and the value read by it in one
    // call to the set, made where the caller receives it; anything amiss (no such column, no
    // row, a closed set) is found and reported apart.
    int i = abierto_ && rs_ ? posicionDe(sCampo) : -1;
    Variante v = i >= 0 ? intentaPosicion(&i) : Variante();
    if (i < 0) {
        if constexpr (std::is_same_v<Nombre, QString>)
            v = campoNoLeido(sCampo);
        else
            v = campoNoLeido(QUtf8StringView(sCampo));
    } else if (v.esNulo()) {
        v = comoCampo(std::move(v), *rs_, i);
    }
    if (ErrorBD)
        *ErrorBD = 0;
    return v;
}

Variante clsCursor::Campo(const QString& sCampo, int* ErrorBD) { return campoPorNombre(sCampo, ErrorBD); }

Variante clsCursor::Campo(const char* sCampo, int* ErrorBD)
{
    // Names of the program's own code: compared by their bytes, without a copy. No name at
    // all is the empty one.
    return campoPorNombre(sCampo ? sCampo : "", ErrorBD);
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
    olvidaPosiciones();
    abierto_ = false;
}
