// kepo: the headless command for integrators, scripting and acceptance
// checks. It runs the logic layer the window runs; no display needed.
#include "cli/kepo_commands.h"

#include <QCoreApplication>
#include <QTextStream>

#include <cstdio>
#include <exception>

// Runs the command named by the first argument, taken from KepoCommands, and returns its exit
// code. The command gets the remaining arguments and the stdout and stderr streams. No argument or
// an unknown name gives kExitBadInput, while --help, -h or help prints KepoHelp and gives
// kExitDone. An exception that escapes a command is written to stderr and also ends with
// kExitBadInput.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    // mid(1) drops the program path, so args begins with the command name.
    QStringList args = QCoreApplication::arguments().mid(1);
    try {
        using namespace kepo::cli;
        if (args.isEmpty()) {
            err << "kepo: no command given (kepo --help lists them)\n";
            return kExitBadInput;
        }
        if (args.first() == QLatin1String("--help") || args.first() == QLatin1String("-h") ||
            args.first() == QLatin1String("help")) {
            out << KepoHelp();
            return kExitDone;
        }
        const QString name = args.takeFirst();
        for (const TKepoCommand& command : KepoCommands())
            if (command.name == name) {
                const int code = command.run(args, out, err);
                // Flushes both streams so everything the command wrote is out before its code is
                // returned.
                out.flush();
                err.flush();
                return code;
            }
        err << "kepo: unknown command \"" << name << "\" (kepo --help lists them)\n";
        return kExitBadInput;
    } catch (const std::exception& e) {
        err << "kepo: " << e.what() << "\n";
    } catch (...) {
        err << "kepo: unexpected failure\n";
    }
    return kepo::cli::kExitBadInput;
}
