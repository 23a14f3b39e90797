// The sub-commands of `kepo`: one row each, so further commands (the
// fluorescein picture) add a row without touching main.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <functional>
#include <vector>

namespace kepo::cli {

// Exit codes of every command.
inline constexpr int kExitDone = 0;
inline constexpr int kExitBadInput = 1;
inline constexpr int kExitContourFailed = 2;

struct TKepoCommand {
    QString name;                 // "fit"
    QString usage;                // the synopsis line after "kepo "
    QString help;                 // the command's --help text (options, actions)
    // args: everything after the command name. Errors: one line on err.
    std::function<int(const QStringList& args, QTextStream& out, QTextStream& err)> run;
};

// `kepo fit`.
TKepoCommand FitCommand();

// Every command, in --help order. Further commands append their rows here.
std::vector<TKepoCommand> KepoCommands();

// The text of `kepo --help`.
QString KepoHelp();

}  // namespace kepo::cli
