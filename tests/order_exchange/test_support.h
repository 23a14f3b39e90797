// Helpers shared by the order-exchange tests.
#pragma once

#include "../platform/test_support.h"

namespace kepo::test {

inline const QString kOrderData = QStringLiteral(KEPO_ORDER_TEST_DATA);

inline QByteArray ReadBytes(const QString& path)
{
    return readBytes(path);
}

inline void WriteBytes(const QString& path, const QByteArray& bytes)
{
    writeBytes(path, bytes);
}

}  // namespace kepo::test
