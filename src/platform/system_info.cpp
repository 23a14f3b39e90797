#include "platform/system_info.h"

#include <QtGlobal>

#include <cstdio>

namespace kepo {

QString UserName()
{
    QString name = qEnvironmentVariable("USERNAME");
    if (name.isEmpty())
        name = qEnvironmentVariable("USER");
    return name;
}

void Beep()
{
    std::fputc('\a', stderr);
    std::fflush(stderr);
}

}  // namespace kepo
