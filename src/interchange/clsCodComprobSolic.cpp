#include "clsCodComprobSolic.h"

#include "CRC.h"

#include "data/AccesoBD.h"

clsCodComprobSolic::clsCodComprobSolic(std::function<QString()> fCodExp) : codExp_(std::move(fCodExp))
{
    const QString clave = ClaveContador(codExp_());
    if (!AccesoBD::HayFilas(QStringLiteral("SELECT * FROM config WHERE clave=?"), {clave}))
        AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO config VALUES(?,?)"), {clave, QStringLiteral("0")});
}

QString clsCodComprobSolic::Valor() const
{
    const QString codExp = codExp_();
    const Variante contador = AccesoBD::ValorSQL(QStringLiteral("SELECT valor FROM config WHERE clave=?"),
                                                 {ClaveContador(codExp)});
    return CRC::CRC32Hex(codExp + contador.aTexto());
}

int clsCodComprobSolic::GuardaBD()
{
    return AccesoBD::EjecutaSQL(QStringLiteral("UPDATE config SET valor = CSTR(VAL(valor) + 1) WHERE clave = ?"),
                                {ClaveContador(codExp_())});
}
