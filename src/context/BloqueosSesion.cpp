#include "context/BloqueosSesion.h"

#include "data/AccesoBD.h"
#include "data/ErroresBD.h"
#include "data/Registry.h"
#include "data/clsQuery.h"

using AccesoBD::HayFilas;
using AccesoBD::ValorSQL;

QString BloqueosSesion::NomMaquina()
{
    QString s = Registry::LeeValorReg(Registry::HKEY_LOCAL_MACHINE,
                                      QStringLiteral("System\\CurrentControlSet\\Control\\ComputerName\\ComputerName"),
                                      QStringLiteral("ComputerName"))
                    .aTexto();
    s.remove(QChar(0));
    if (s.trimmed().isEmpty())
        s = qEnvironmentVariable("COMPUTERNAME");
    return s;
}

BloqueosSesion::Clave BloqueosSesion::ClaveActual() const
{
    if (sel_.estApp == EST_ENT)
        return {sel_.nifEnt, QStringLiteral("ENT"), QString()};
    return {sel_.codExp, sel_.estApp >= EST_PROGR ? sel_.codProgr : QString(),
            sel_.estApp >= EST_PROY ? sel_.codProy : QString()};
}

bool BloqueosSesion::Bloqueado() const
{
    if (!sel_.EnNivel())
        return false;
    const Clave c = ClaveActual();
    return HayFilas(QStringLiteral("SELECT * FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=? AND NOMMAQUINA<>?"),
                    {c.exp, c.progr, c.proy, NomMaquina()});
}

bool BloqueosSesion::Bloquear()
{
    if (!sel_.EnNivel())
        return true;
    const Clave clave = ClaveActual();
    const ListaVariantes valores{clave.exp, clave.progr, clave.proy};

    // Check and insert in one statement: the engine runs it inside one write transaction, so
    // of two machines opening the element at the same moment only one inserts its row.
    clsQuery q;
    // (The dialect wants a FROM: a count always gives exactly one row to select from.)
    q.SQL = QStringLiteral("INSERT INTO BLOQUEOS (CODEXP, CODPROGR, CODPROY, NOMMAQUINA) SELECT ?, ?, ?, ? "
                           "FROM (SELECT COUNT(*) AS N FROM BLOQUEOS) AS UNA "
                           "WHERE NOT EXISTS (SELECT * FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=?)");
    q.Parametros = valores;
    q.Parametros << NomMaquina();
    q.Parametros << valores;
    // A file that cannot be written now (read-only, busy) is told here; the element opens
    // without a row of this machine.
    (void)ErroresBD::Protege([&] { return q.Ejecutar(); }, qint16(1));
    const bool insertada = q.NumFilAfect() > 0;
    q.Cerrar();
    // No row inserted: the element already has a row, another machine's or this one's.
    if (!insertada && Bloqueado())
        return false;

    if (!(tenida_ == clave))
        Desbloquear();
    tenida_ = clave;
    return true;
}

void BloqueosSesion::Desbloquear()
{
    if (!sel_.EnNivel())
        return;
    (void)ErroresBD::Protege([&] {
        return AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=? AND NOMMAQUINA=?"),
                                    {tenida_.exp, tenida_.progr, tenida_.proy, NomMaquina()});
    }, 1);
}

QString BloqueosSesion::MaquinaBloq() const
{
    const Clave c = ClaveActual();
    return ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=?"),
                    {c.exp, c.progr, c.proy})
        .aTexto();
}

QString BloqueosSesion::EquipoCon(const Clave& clave, const QString& sMaquina)
{
    return ValorSQL(QStringLiteral("SELECT NOMMAQUINA FROM BLOQUEOS WHERE CODEXP=? AND CODPROGR=? AND CODPROY=? "
                                   "AND NOMMAQUINA<>?"),
                    {clave.exp, clave.progr, clave.proy, sMaquina})
        .aTexto();
}

bool BloqueosSesion::HayAlguien() { return ValorSQL(QStringLiteral("SELECT COUNT(*) FROM BLOQUEOS")).aLargo() > 0; }

void BloqueosSesion::EliminaBloqueosMaquina()
{
    (void)ErroresBD::Protege([] { return AccesoBD::EjecutaSQL(QStringLiteral("DELETE FROM BLOQUEOS WHERE NOMMAQUINA=? "), {NomMaquina()}); },
                             1);
}
