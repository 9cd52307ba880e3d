#include "clsCodComprobSolic.h"

#include "CRC.h"

#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/clsQuery.h"

clsCodComprobSolic::clsCodComprobSolic(std::function<QString()> fCodExp) : codExp_(std::move(fCodExp))
{
    const QString clave = ClaveContador(codExp_());
    // A counter that cannot be written now (a condition of the machine, told here) is written
    // by the next save.
    if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM config WHERE clave=?"), {clave}))
        (void)ErroresBD::Protege(
            [&] { return AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO config VALUES(?,?)"), {clave, QStringLiteral("0")}); }, 1);
}

QString clsCodComprobSolic::Valor() const
{
    return ValorDe(codExp_());
}

QString clsCodComprobSolic::ValorDe(const QString& codExp)
{
    const Variante contador = AccesoBD::ValorSQL(QStringLiteral("SELECT valor FROM config WHERE clave=?"),
                                                 {ClaveContador(codExp)});
    return CRC::CRC32Hex(codExp + contador.aTexto());
}

int clsCodComprobSolic::GuardaBD()
{
    // Every dossier saved gets its counter, not only the one current when this object was
    // made: a missing row is created here, inside the save's transaction.
    const QString clave = ClaveContador(codExp_());
    if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM config WHERE clave=?"), {clave})
        && AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO config VALUES(?,?)"), {clave, QStringLiteral("0")}) != 0)
        return 1;
    clsQuery q;
    q.SQL = QStringLiteral("UPDATE config SET valor = CSTR(VAL(valor) + 1) WHERE clave = ?");
    q.Parametros = {clave};
    if (q.Ejecutar() != 0)
        return 1;
    // An increment that changed no row has not counted the save.
    const int filas = q.NumFilAfect();
    q.Cerrar();
    return filas == 1 ? 0 : 1;
}
