// Small services of the operating system.
#pragma once

#include <QString>

namespace kepo {

// Name of the logged-on user (empty when unknown).
QString UserName();
// The system's warning sound.
void Beep();

}  // namespace kepo
