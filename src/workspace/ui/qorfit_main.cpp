// qorfit: the fitting application. Started by the host program in the working
// folder that holds the hand-over file; reads no command-line arguments.
#include "platform/prompter_widgets.h"
#include "workspace/ui/main_window.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    QApplication::setApplicationName("qorfit");
    QApplication::setApplicationDisplayName("KEPO");   // a name, the same in every language
    kepo::ApplyVisualStyle();

    kepo::MessageBoxPrompter prompter;
    kepo::SetPrompter(&prompter);

    int rc = 0;
    {
        kepo::TFormLT form;
        prompter.setParent(&form);
        form.show();
        rc = QApplication::exec();
    }
    kepo::SetPrompter(nullptr);
    return rc;
}
