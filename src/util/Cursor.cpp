/*
 * Keeps the two cursor callbacks in function-local statics, so they exist before their first use;
 * Espera and Normal call them only once they are set.
 */
#include "Cursor.h"

namespace Cursor {
namespace {
std::function<void()>& ganchoEspera()
{
    static std::function<void()> f;
    return f;
}
std::function<void()>& ganchoNormal()
{
    static std::function<void()> f;
    return f;
}
} // namespace

void Espera()
{
    if (ganchoEspera()) ganchoEspera()();
}
void Normal()
{
    if (ganchoNormal()) ganchoNormal()();
}
void FijaGanchos(std::function<void()> espera, std::function<void()> normal)
{
    // Passing empty functions unplugs the cursor again.
    ganchoEspera() = std::move(espera);
    ganchoNormal() = std::move(normal);
}
} // namespace Cursor
