// The transaction guard: rolled back unless committed, whatever way the scope is left.
#include "EntornoDatos.h"

#include "data/AccesoBD.h"
#include "data/TransaccionBD.h"
#include "data/clsConexion.h"

#include <stdexcept>

using namespace PruebasDatos;

namespace {

const QStringList ddl{QStringLiteral("CREATE TABLE t (c TEXT(10))")};

void Inserta(const char* valor)
{
    ASSERT_EQ(AccesoBD::EjecutaSQL(QStringLiteral("INSERT INTO t VALUES (?)"), {Variante(QString::fromLatin1(valor))}), 0);
}

// The rows as another opening of the file sees them, sorted.
QStringList Guardadas(EntornoDatos& ent)
{
    gConexion->Cerrar();
    ent.AbreConexion();
    QStringList l;
    for (const Variante& v : AccesoBD::ListaSQL(QStringLiteral("SELECT c FROM t ORDER BY c")))
        l << v.aTexto();
    return l;
}

} // namespace

TEST(TransaccionBD, SoloLoConfirmadoQueda)
{
    struct Caso {
        const char* nombre;
        std::function<void()> obra;
        QStringList quedan;
    };
    const Caso casos[] = {
        {"sin Confirma", [] { TransaccionBD t(*gConexion); Inserta("a"); }, {}},
        {"con Confirma", [] { TransaccionBD t(*gConexion); Inserta("a"); EXPECT_TRUE(t.Confirma()); EXPECT_FALSE(t.Activa()); }, {"a"}},
        {"Deshace y luego Confirma",
         [] {
             TransaccionBD t(*gConexion);
             Inserta("a");
             t.Deshace();
             EXPECT_FALSE(t.Confirma());
         },
         {}},
        {"excepción antes de Confirma",
         [] {
             try {
                 TransaccionBD t(*gConexion);
                 Inserta("a");
                 throw std::runtime_error("fallo");
             } catch (const std::runtime_error&) {
             }
         },
         {}},
        {"interior confirmado, exterior no",
         [] {
             TransaccionBD exterior(*gConexion);
             Inserta("a");
             {
                 TransaccionBD interior(*gConexion);
                 Inserta("b");
                 interior.Confirma();
             }
         },
         {}},
        {"interior sin confirmar, exterior confirmado",
         [] {
             TransaccionBD exterior(*gConexion);
             Inserta("a");
             {
                 TransaccionBD interior(*gConexion);
                 Inserta("b");
                 EXPECT_EQ(gConexion->NivelTrans(), 2);
             }
             EXPECT_EQ(gConexion->NivelTrans(), 1);
             exterior.Confirma();
         },
         {"a"}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        EntornoDatos ent(ddl);
        ent.AbreConexion();
        c.obra();
        EXPECT_EQ(gConexion->NivelTrans(), 0);
        EXPECT_EQ(Guardadas(ent), c.quedan);
    }
}

TEST(TransaccionBD, ConexionCerradaEntretanto)
{
    EntornoDatos ent(ddl);
    ent.AbreConexion();
    {
        TransaccionBD t(*gConexion);
        Inserta("a");
        // Closing rolls back every open level: the guard neither commits nor fails.
        gConexion->Cerrar();
        EXPECT_FALSE(t.Confirma());
    }
    EXPECT_EQ(Guardadas(ent), QStringList());
    EXPECT_EQ(Motor::Workspace::Nivel(), 0);
}
