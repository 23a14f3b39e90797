// `kepo import-order`: the partner order import and input lines of the XML
// order component (order_exchange/import_order_command.h).
#include "cli/kepo_commands.h"

#include "order_exchange/import_order_command.h"

namespace kepo::cli {

TKepoCommand ImportOrderCommand()
{
    return {QStringLiteral("import-order"), ImportOrderUsage(), ImportOrderHelp(), &RunImportOrder};
}

}  // namespace kepo::cli
