#pragma once
// The mouse cursor: the wait cursor while a long operation runs. The user interface plugs
// the real cursor in; without it these do nothing.

#include <functional>

namespace Cursor {
void Espera();
void Normal();
void FijaGanchos(std::function<void()> espera, std::function<void()> normal);
}
