#include "jet_writer.h"

namespace kepo::test {

bool WriteJetDatabase(const QString&, const QList<TJetTable>&)
{
    return false;
}

}  // namespace kepo::test
