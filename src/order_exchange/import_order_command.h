// `kepo import-order FILE --hotkeys FILE [--references FILE]`: reads a
// partner order file and prints the order-entry input line of every item,
// with what could not be coded, the remark and the options.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

namespace kepo {

// Synopsis after "kepo " and the command's help text.
QString ImportOrderUsage();
QString ImportOrderHelp();

// args: everything after the command name. 0 done, 1 bad input (a message
// on err); items whose values could not all be coded still give 0.
int RunImportOrder(const QStringList& args, QTextStream& out, QTextStream& err);

}  // namespace kepo
