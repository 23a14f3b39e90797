// The sub-commands of `kepo`: one row each, so further commands (the
// fluorescein picture) add a row without touching main.
#pragma once

#include <QString>
#include <QStringList>
#include <QTextStream>

#include <QJsonObject>

#include <functional>
#include <vector>

#include "contour_exchange/parameter_table.h"

namespace kepo {
class TFittingSession;
}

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
// `kepo import-order`.
TKepoCommand ImportOrderCommand();

// A command built on `kepo fit`: after the fit (files written, before the
// report) `afterFit` runs on the session and the lens's parameter table; it
// may add report lines and JSON members. A non-zero result ends the run with
// that exit code and `error` as the one stderr line.
struct TFitExtension {
    QString command;          // prefix of the error lines: "kepo <command>: "
    bool listFiles = true;    // report the files of the working folder
    std::function<int(TFittingSession& session, const contour::TParameterTable& parameters, QStringList& lines,
                      QJsonObject& json, QString& error)>
        afterFit;
};

// Runs `kepo fit` with these arguments (as after "kepo fit") and the extension.
int RunFit(const QStringList& args, const TFitExtension& extension, QTextStream& out, QTextStream& err);

// `kepo picture`.
TKepoCommand PictureCommand();

// Every command, in --help order. Further commands append their rows here.
std::vector<TKepoCommand> KepoCommands();

// The text of `kepo --help`.
QString KepoHelp();

}  // namespace kepo::cli
