// Small services of the operating system.
#pragma once

#include <QString>
#include <QtGlobal>

namespace kepo {

// Name of the logged-on user (empty when unknown).
QString UserName();
// The system's warning sound.
void Beep();

// Memory of the machine: total physical memory in kilobytes and the share
// in use in percent (0 when unknown).
qint64 PhysicalMemoryKB();
int MemoryLoadPercent();

}  // namespace kepo
