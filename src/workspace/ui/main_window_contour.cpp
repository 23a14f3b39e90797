// The main window's side of the contour run: "<< FLUO >>" and "eps-Wert"
// with the busy cursor, the fitting data list in ListBoxbest, and the
// parameter-list view. The steps themselves are RunContourAction.
#include "workspace/ui/main_window.h"
#include "workspace/ui/parameter_list_window.h"

#include "workspace/contour_action.h"
#include "workspace/fitting_session.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace kepo {

namespace {

// The busy cursor for the length of a scope, restored on every way out.
class BusyCursor {
public:
    BusyCursor() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~BusyCursor() { QApplication::restoreOverrideCursor(); }
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

}  // namespace

void TFormLT::ConnectContourHandlers()
{
    TSessionHooks& hooks = FSession->Hooks();
    hooks.FluoSimulation = [this] { RunContourAction(false); };
    hooks.FillFittingDataList = [this] { FillFittingDataList(); };
    if (auto* eps = findChild<QPushButton*>(QStringLiteral("BitBtnepswert")))
        connect(eps, &QPushButton::clicked, this, [this] { BitBtnepswertClick(); });
    FParameterList = new TParameterListForm(this);
}

void TFormLT::BitBtnepswertClick()
{
    Handle("BitBtnepswertClick", [this] { RunContourAction(true); });
}

void TFormLT::RunContourAction(bool fromEpsButton)
{
    TContourActionOptions options;
    options.applicationDir = FProgramFolder;
    options.fromEpsButton = fromEpsButton;
    TContourActionResult result;
    {
        BusyCursor busy;
        result = kepo::RunContourAction(*FSession, FContour, options);
    }
    if (result.pValue) {
        if (auto* field = findChild<QLineEdit*>(QStringLiteral("Editpf"))) {
            field->setText(*result.pValue);
            field->setStyleSheet(QStringLiteral("QLineEdit { background: white; }"));
        }
    }
    if (result.closeWindow)
        close();
}

void TFormLT::FillFittingDataList()
{
    const QStringList lines = FittingDataList(*FSession, FContour, FProgramFolder);
    ListBoxbest->clear();
    ListBoxbest->addItems(lines);
}

void TFormLT::ShowParameterListWindow()
{
    AssembleLensParameters(FState.seite, FState, FDesign, AssemblyControlsOf(*FSession), FContour.mutableTable(),
                           &FLog);
    FParameterList->Fill(FContour.table());
    if (!FLanguage.languageFile.isEmpty())
        ApplyLanguage(QString::fromStdString(FState.CurrentLanguage), FParameterList);
    FParameterList->show();
    FParameterList->raise();
}

}  // namespace kepo
