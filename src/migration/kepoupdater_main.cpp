// kepoupdater: run once after an update, in the folder the installer chose;
// no arguments, no interaction beyond error messages.
#include "migration/kepo_updater.h"
#include "platform/prompter_widgets.h"

#include <QApplication>
#include <QDir>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName(kepo::TKepoUpdater::kTitle);
    kepo::MessageBoxPrompter prompter;
    kepo::SetPrompter(&prompter);
    kepo::TKepoUpdater updater({QDir::currentPath(), QCoreApplication::applicationDirPath()});
    const auto result = updater.Run();
    kepo::SetPrompter(nullptr);
    using R = kepo::TKepoUpdater::Result;
    return result == R::Done || result == R::AlreadyCarriedOver || result == R::NoBackupSettings ? 0 : 1;
}
