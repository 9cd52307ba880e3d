#pragma once
// A statement that returns rows: SQL text with "?" placeholders, its parameter values in
// placeholder order, and the scrollable rows of its result once opened. The connection is
// found by name among the open connections (colConexiones). A condition of the machine met
// inside an ErroresBD::ZonaProtegida is thrown, untold, as ErroresBD::CondicionBD; every other
// failure is reported through Errores::InformaError and never returns. The moves, NomCampo
// and EsCampoTxt pass the engine's error on to the caller as ErrorEjecucion (also on a closed
// cursor: 91).
//
//   clsCursor c;
//   c.SQL = "SELECT nomprogr FROM progr WHERE codexp=? AND codprogr=?";
//   c.Parametros << codExp << codProgr;
//   c.Abrir();
//   while (!c.EOF_()) { ... c.Campo("nomprogr") ...; c.MoverSiguiente(); }
//   c.Cerrar();

#include "data/motor/Motor.h"
#include "util/Variante.h"

#include <QByteArray>
#include <QString>
#include <QtGlobal>

#include <memory>
#include <vector>

class clsConexion;

class clsCursor {
public:
    // NomConexDatos starts as the settings key "Nombre" of section "ConexOmision".
    clsCursor();
    ~clsCursor();
    Q_DISABLE_COPY(clsCursor)

    // The statement; after Abrir it holds the text with the placeholders replaced.
    QString SQL;
    // Parameter values in placeholder order.
    ListaVariantes Parametros;
    // Name of the connection to use.
    QString NomConexDatos;
    // For the helpers of AccesoBD, whose cursor nobody reads afterwards: SQL keeps its
    // placeholders and the values are written into the text only when a report quotes it.
    bool SinEscribirValores = false;
    // For readers that go through the rows once, forward, at once: each row is read from the
    // statement as the cursor moves to it, nothing of the result is copied (a forward-only
    // set, Motor::dbOpenForwardOnly). Moving back or counting rows is refused; a failure met
    // reading a row is reported as Abrir reports it.
    bool SoloAvance = false;

    // The connection found by Abrir.
    clsConexion* ConexDatos() const { return conexDatos_; }
    bool Abierto() const { return abierto_; }
    // The engine's result set, for callers that need it; nullptr when closed.
    Motor::Recordset* CursorDAO() const { return rs_.get(); }
    void setCursorDAO(std::unique_ptr<Motor::Recordset> rs)
    {
        rs_ = std::move(rs);
        olvidaPosiciones();
    }

    bool EOF_() const;
    bool BOF_() const;
    qint16 NumColumnas() const;

    // Substitutes the parameters, finds the connection and opens the rows positioned on the
    // first one. Returns 0.
    qint16 Abrir();

    // A column of the current row, by name or by 0-based position. A Null text or memo
    // column reads as the empty text; other Null columns read as Null. ErrorBD is set to 0.
    Variante Campo(const QString& sCampo, int* ErrorBD = nullptr);
    Variante Campo(const char* sCampo, int* ErrorBD = nullptr);
    Variante Campo(int iCampo, int* ErrorBD = nullptr);
    // A name (text) or a position (number).
    Variante Campo(const Variante& vCampo, int* ErrorBD = nullptr);

    // Name of column iNumCampo, counted from 1.
    Variante NomCampo(int iNumCampo);
    // Whether the named column is text, memo or fixed text.
    bool EsCampoTxt(const QString& sNomCampo);

    void MoverPrimero();
    void MoverAnterior();
    void MoverSiguiente();
    void MoverUltimo();
    // iFila rows forward (backward when negative).
    void Mover(int iFila);

    // Closes the rows; closing a closed cursor is harmless.
    void Cerrar();

    // Passes on a failure of the statement met while reading its rows, as Abrir does: a
    // condition of the machine inside an ErroresBD::ZonaProtegida is thrown, untold, as
    // ErroresBD::CondicionBD; anything else is reported and ends the program. For callers that
    // move the engine's set themselves.
    [[noreturn]] void InformaFalloLectura(const ErrorEjecucion& e);

private:
    [[noreturn]] void informaCampo(const QString& nombreCampo, const ErrorEjecucion* err);
    Variante valor(int i, QAnyStringView nombreMostrado);
    template <class Nombre> Variante campoPorNombre(const Nombre& sCampo, int* ErrorBD);
    // The position of a name in the open set, -1 when the set has no such column or cannot
    // say (a closed set). A name asked before is found again by its exact spelling, mostly at
    // the first try since readers ask for their columns in the same order row after row.
    int posicionDe(const char* sCampo);
    int posicionDe(const QString& sCampo);
    // A name not asked before, to the set.
    Q_NEVER_INLINE int posicionNueva(const char* sCampo);
    Q_NEVER_INLINE int posicionNueva(const QString& sCampo);
    // Forgets the positions found: the set is another one, or none.
    void olvidaPosiciones();
    // The value at position *i, which turns -1 when it was not read.
    Variante intentaPosicion(int* i) const;
    // The value of a name that could not be read, or the report of why.
    template <class Nombre> Variante campoNoLeido(const Nombre& sCampo);
    void exigeAbierto() const;
    // Runs a move; a failure of the statement reading the row (a forward-only cursor reads
    // while it moves) is reported as Abrir's.
    template <class F> void mueve(F&& f);
    // The statement as reports quote it: with its values written in.
    QString sqlInforme() const;

    clsConexion* conexDatos_ = nullptr;
    bool valoresSinEscribir_ = false;   // SQL still holds its placeholders after Abrir
    std::unique_ptr<Motor::Recordset> rs_;
    bool abierto_ = false;

    // The names asked of rs_ and where they are (at most MaxPosiciones of each kind).
    struct PosicionUtf8 {
        QByteArray nombre;   // as asked, UTF-8
        int indice;
    };
    struct PosicionTexto {
        QString nombre;
        int indice;
    };
    static constexpr size_t MaxPosiciones = 256;
    std::vector<PosicionUtf8> posicionesUtf8_;
    std::vector<PosicionTexto> posicionesTexto_;
    size_t siguienteUtf8_ = 0;    // where the next name asked is likely to be
    size_t siguienteTexto_ = 0;
};
