// From a proposal to the order list in the real windows, on SQLite and on a
// throw-away PostgreSQL server: "ACL Berechnung", a refraction, the order
// view dialog, the row on the order sheet with its edits, the master data.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/text_file.h"
#include "records/kepo_dm.h"
#include "records/order_database.h"
#include "records/ui/aux_dialogs.h"
#include "records/ui/order_view_form.h"
#include "refraction/ui/bref_form.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/nav_bar.h"
#include "workspace/ui/order_sheets.h"
#include "records_test_support.h"
#include "../window_test_app.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QDialog>
#include <QComboBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QRandomGenerator>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>

namespace kepo {
namespace {

using Engine = TOrderDatabaseSettings::Engine;

// Commission and fitter carry an apostrophe and umlauts; they are both typed into the dialogs and
// compared against grid cells and database rows.
const QString kCommission = QString::fromUtf8("O'Brien Müller");
const QString kFitter = QString::fromUtf8("Jörg D'Arc");

// Each test runs once per engine, with its own temporary folder, recording prompter and main
// window.
class OrderingWindow : public ::testing::TestWithParam<Engine> {
protected:
    // The prompter and the language and separator overrides are registered before the form is
    // built, and the ini and hand-over files are written before construction reads them.
    void SetUp() override
    {
        test::TestApplication();
        ASSERT_TRUE(dir.isValid());
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        SetDecimalSeparatorOverride(QLatin1Char(','));
        QDir(dir.path()).mkdir("DATA");
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"), dir.filePath("SYSDATOK.DEF")));
        QByteArray ini = test::ReadAll(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/KEPO.INI"));
        if (GetParam() == Engine::PostgreSQL) {
            // A random schema name keeps PostgreSQL runs apart; TearDown drops it again.
            schema = QStringLiteral("ordering_%1").arg(QRandomGenerator::global()->generate());
            // The replacement only happens if the ini contains the exact text "\nEngine=SQLite";
            // otherwise the file stays unchanged and the run stays on SQLite.
            ini.replace("\nEngine=SQLite", "\nEngine=PostgreSQL\r\nHost=" KEPO_TEST_PG_DIR "\r\nPort=5432\r\nDatabase=kepo\r\n"
                                           "User=kepo\r\nSchema=" + schema.toLatin1());
        }
        test::WriteAll(dir.filePath("KEPO.INI"), ini);
        // The demo hand-over without a stored fitting string.
        QList<QByteArray> lines = test::ReadAll(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/demo/KERARAD.DAT")).split('\n');
        // Index 22 must exist; splitting on '\n' leaves each line's '\r', so the new line supplies
        // its own.
        ASSERT_GT(lines.size(), 23);
        lines[22] = "X\r";
        test::WriteAll(dir.filePath("KERARAD.DAT"), lines.join('\n'));
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = 1920;
        form = std::make_unique<TFormLT>(options);
        form->show();
        // The form opens the order database while being constructed; a failed connection reports
        // the database's last error.
        ASSERT_TRUE(form->OrderDatabase().IsConnected()) << form->OrderDatabase().LastError().toStdString();
        sheets = form->findChild<TOrderSheets*>();
        ASSERT_NE(sheets, nullptr);
    }
    void TearDown() override
    {
        // The schema is dropped through the form's own connection, so this must happen before
        // form.reset().
        if (form && GetParam() == Engine::PostgreSQL && form->OrderDatabase().IsConnected()) {
            QSqlQuery q(form->OrderDatabase().Database());
            q.exec("DROP SCHEMA IF EXISTS " + schema + " CASCADE");
        }
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
        SetDecimalSeparatorOverride(QChar());
    }
    // A null QPoint means "use the centre", so a click at exactly (0, 0) cannot be requested.
    static void Click(QWidget* w, QPoint at = {})
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, at.isNull() ? w->rect().center() : at);
    }
    // Runs `act` on the modal dialog the next event loop shows.
    static void OnModal(const std::function<void(QWidget*)>& act)
    {
        // Callers queue this before the click that opens the dialog; the zero timer then fires
        // from inside the dialog's own event loop. A failed ASSERT only leaves the lambda.
        QTimer::singleShot(0, [act] {
            QWidget* modal = QApplication::activeModalWidget();
            ASSERT_NE(modal, nullptr);
            act(modal);
            // A dialog the action left open (a failed step) is closed so the test goes on.
            if (modal->isVisible()) static_cast<QDialog*>(modal)->reject();
        });
    }
    // The window must be active before focus and key events take effect; selectAll makes the typed
    // text replace the old one, and the final Tab moves focus away, which makes QLineEdit emit
    // editingFinished.
    static void Type(QLineEdit* e, const QString& text)
    {
        ASSERT_NE(e, nullptr);
        e->window()->activateWindow();
        ASSERT_TRUE(QTest::qWaitForWindowActive(e->window()));
        e->setFocus(Qt::MouseFocusReason);
        e->selectAll();
        QTest::keyClicks(e, text);
        QTest::keyClick(e, Qt::Key_Tab);
    }
    // Leaves the master-data page shown; callers switch pages again themselves.
    void AddFitter(const QString& name)
    {
        form->OutlookBarPages2Buttons3Click();
        ASSERT_EQ(form->PageCont->currentIndex(), kPageMasterData);
        sheets->FitterEdit->setText(name);
        Click(form->MasterDataSheet->findChild<QPushButton*>("AddBtn"));
    }
    // In the order view dialog: commission, the fitter, "put on the list".
    void PutOnList(QWidget* modal, bool expectAcl)
    {
        // The cast fails when a message box opened instead of the order view; the failure output
        // then lists the prompter texts.
        auto* view = qobject_cast<TOrderViewForm*>(modal);
        ASSERT_NE(view, nullptr) << modal->objectName().toStdString() << "\n" << prompter.texts().join('\n').toStdString();
        // ACL mode is checked twice: by the logic flag and by the list button's caption.
        EXPECT_EQ(view->OrderView().Acl(), expectAcl);
        EXPECT_EQ(view->Get<QPushButton>("ListBtn")->text().contains("Anpasslinse"), expectAcl);
        // The value list is kept so StoredStatus can later search for the same record.
        orderLines = view->Logic().ValueListText();
        auto* fitter = view->Get<QComboBox>("FitterBox");
        ASSERT_GE(fitter->findText(kFitter), 0);
        fitter->setCurrentIndex(fitter->findText(kFitter));
        view->Get<QLineEdit>("RGPComEdit")->setText(kCommission);
        Click(view->Get<QPushButton>("ListBtn"), QPoint(8, 8));
    }
    // Open orders are those whose orderItemStatus is "false"; the table returned belongs to the
    // database.
    const TTable& OpenRows() { return form->OrderDatabase().ShowOrderList("orderItemStatus", "false"); }
    // -1 means no stored record matched the captured lines; otherwise the status of the found
    // record.
    int StoredStatus()
    {
        TKepoDM1& store = form->KepoDM1();
        return store.Search(orderLines).isEmpty() ? -1 : store.GetStatus();
    }
    int Errors() const
    {
        return int(std::count_if(prompter.entries().begin(), prompter.entries().end(),
                                 [](const auto& e) { return e.kind == Prompter::Kind::Error; }));
    }
    // Columns used by the tests: 0 is the mark check box, 2 the commission, 4 the lens type, 8 the
    // fitter, 9 the remark.
    QModelIndex Cell(int row, int column) const { return sheets->OrderModel->index(row, column); }
    // Actions are looked up by object name in the grid's popup menu.
    void TriggerPopup(const char* action)
    {
        auto* a = sheets->OrderGridPopup->findChild<QAction*>(action);
        ASSERT_NE(a, nullptr) << action;
        a->trigger();
    }

    // The form is declared after the folder and the prompter, so it is destroyed before them even
    // if TearDown did not reset it.
    QTemporaryDir dir;
    QString schema;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
    TOrderSheets* sheets = nullptr;
    QStringList orderLines;
};

TEST_P(OrderingWindow, TrialLensFromTheRefractionToTheOrderSheet)
{
    Click(form->Buttonhart);
    AddFitter(kFitter);
    // The bottom panel is hidden while the master-data page is shown.
    ASSERT_FALSE(form->BottomPanel->isVisible());
    form->OutlookBarPages0ButtonsClick(0);   // back to the proposal: the buttons return
    ASSERT_TRUE(form->BottomPanel->isVisible());
    ASSERT_EQ(form->LensCalculateBTN->text(), "ACL Berechnung");
    // Any question asked during the flow is answered "no".
    prompter.setDefaultAnswer(false);

    // The outer handler drives the refraction dialog; the inner one is queued before OrderBtn is
    // clicked, so it handles the order view that click opens.
    OnModal([this](QWidget* modal) {
        auto* bref = qobject_cast<TBRefForm*>(modal);
        ASSERT_NE(bref, nullptr);
        Type(bref->Get<QLineEdit>("SPHEdit"), "-2");
        Type(bref->Get<QLineEdit>("CYLEdit"), "-1");
        Type(bref->Get<QLineEdit>("AXISEdit"), "90");
        Type(bref->Get<QLineEdit>("HSAEdit"), "12");
        ASSERT_TRUE(bref->Get<QPushButton>("OrderBtn")->isVisible());
        ASSERT_TRUE(bref->Get<QPushButton>("OrderBtn")->isEnabled());
        OnModal([this](QWidget* view) { PutOnList(view, true); });
        Click(bref->Get<QPushButton>("OrderBtn"), QPoint(8, 8));
    });
    Click(form->LensCalculateBTN);
    QCoreApplication::processEvents();
    ASSERT_FALSE(orderLines.isEmpty());
    EXPECT_EQ(Errors(), 0)
        << prompter.texts().join('\n').toStdString();

    // The order sheet shows the one open row; the refraction dialog is closed.
    EXPECT_EQ(form->PageCont->currentIndex(), kPageOrder);
    EXPECT_FALSE(form->BottomPanel->isVisible());
    EXPECT_FALSE(form->findChild<TBRefForm*>()->isVisible());
    // 10 for this ACL trial lens, compared with 20 for the final noxFlat lens in the next test.
    EXPECT_EQ(StoredStatus(), 10);
    ASSERT_EQ(sheets->OrderModel->rowCount(), 1);
    EXPECT_EQ(Cell(0, 2).data().toString(), kCommission);
    EXPECT_EQ(Cell(0, 4).data().toString(), "VANTO");
    EXPECT_EQ(Cell(0, 8).data().toString(), kFitter);
    const TTable& rows = OpenRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "referenceName"), kCommission);
    EXPECT_EQ(rows.text(0, "DELIVERYTYPE"), "BASIS");
    EXPECT_EQ(rows.text(0, "_USAGE"), "ACL");
    // The eye side stored on the row matches the form's current eye, trimmed of padding.
    EXPECT_EQ(rows.text(0, "EyeSide"), QString::fromStdString(form->State().auge).trimmed());
    EXPECT_FALSE(rows.text(0, "BaseCurve").isEmpty());
    EXPECT_FALSE(rows.text(0, "Power").isEmpty());
    EXPECT_FALSE(rows.value(0, "Aktiv").toBool());
    EXPECT_FALSE(rows.value(0, "orderItemStatus").toBool());

    // The sheet again: mark, remark, delivery date, delete.
    form->OutlookBarPages0ButtonsClick(0);
    EXPECT_TRUE(form->BottomPanel->isVisible());
    form->OutlookBarPages1Buttons0Click();
    ASSERT_EQ(sheets->OrderModel->rowCount(), 1);
    QTableView* grid = sheets->OrderGrid;
    // The current row is set before the mark cell is clicked at the centre of its column-0
    // rectangle.
    grid->setCurrentIndex(Cell(0, 2));
    const QRect mark = grid->visualRect(Cell(0, 0));
    Click(grid->viewport(), mark.center());
    EXPECT_EQ(Cell(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Checked);

    const QString remark = QString::fromUtf8("Kunde's Wunsch: Ä");
    OnModal([&](QWidget* modal) {
        auto* bem = qobject_cast<TBemForm*>(modal);
        ASSERT_NE(bem, nullptr);
        EXPECT_TRUE(bem->findChild<QLabel*>("Label_Bem")->text().startsWith("Geben Sie hier bitte Ihren"));
        // The OK button stays disabled while the remark field is empty; typing enables it.
        EXPECT_FALSE(bem->findChild<QPushButton*>("BemBtn")->isEnabled());
        QTest::keyClicks(bem->findChild<QLineEdit*>("BemEdit"), remark);
        Click(bem->findChild<QPushButton*>("BemBtn"));
    });
    TriggerPopup("Bemerkungeditieren1");
    EXPECT_EQ(Cell(0, 9).data().toString(), remark);

    OnModal([&](QWidget* modal) {
        auto* ltv = qobject_cast<TLTVForm*>(modal);
        ASSERT_NE(ltv, nullptr);
        EXPECT_EQ(ltv->findChild<QLabel*>("DateLabel")->text(), "--.--.----");
        auto* box = ltv->findChild<QComboBox*>("LTVBox");
        box->setCurrentIndex(1);   // "EILIG!"
        // setCurrentIndex does not emit activated, which Qt only sends on user interaction, so the
        // signal is emitted by hand.
        emit box->activated(1);
        Click(ltv->findChild<QPushButton*>("ChangeBtn"));
    });
    // Cleared so the prompter holds only the delivery-date message.
    prompter.clear();
    TriggerPopup("Popup_LTV");
    // The urgent choice sets the delivery date 72 hours from now, shown in the short date format.
    const QString urgent = ShortDateText(QDateTime::currentDateTime().addSecs(72 * 3600).date());
    EXPECT_EQ(prompter.texts(), QStringList{QString::fromUtf8("Liefertermin wurde auf [%1] geändert!...").arg(urgent)});
    EXPECT_EQ(OpenRows().text(0, "deliveryDate"), urgent);
    EXPECT_EQ(OpenRows().text(0, "Notice"), remark);

    form->OutlookBarPages0ButtonsClick(0);
    form->OutlookBarPages1Buttons0Click();   // listed again: the mark is gone
    EXPECT_EQ(Cell(0, 0).data(Qt::CheckStateRole).toInt(), Qt::Unchecked);
    grid->setCurrentIndex(Cell(0, 2));
    prompter.clear();
    // The first confirmation is answered "no" and the row stays; the second is answered "yes"; the
    // prompter is not cleared between, so both questions are recorded.
    prompter.script({false});
    TriggerPopup("Datensatzlschen1");
    EXPECT_EQ(sheets->OrderModel->rowCount(), 1);
    prompter.script({true});
    TriggerPopup("Datensatzlschen1");
    EXPECT_EQ(prompter.texts(), (QStringList{QString::fromUtf8("Wollen Sie den Datensatz wirklich löschen?"),
                                             QString::fromUtf8("Wollen Sie den Datensatz wirklich löschen?")}));
    EXPECT_EQ(sheets->OrderModel->rowCount(), 0);
    EXPECT_EQ(OpenRows().size(), 0);
}

TEST_P(OrderingWindow, FinalNoxFlatLensGoesOnTheListWithStatusTwenty)
{
    Click(form->Buttonhart);
    AddFitter(kFitter);
    // Button 6 opens the noxFlat page.
    form->OutlookBarPages0ButtonsClick(6);   // noxFlat
    ASSERT_EQ(form->PageCont->currentIndex(), kFamilyNoxFlat);
    OnModal([this](QWidget* view) {
        // With the ',' separator the value list shows "dptfl1=0,75", while the stored Power column
        // reads "0.750" with a point.
        EXPECT_TRUE(qobject_cast<TOrderViewForm*>(view)->Logic().ValueListText().contains("dptfl1=0,75"));
        EXPECT_TRUE(view->findChild<QWidget*>("SelectPanel")->isVisible());
        EXPECT_FALSE(view->findChild<QCheckBox*>("ACLBox")->isEnabled());
        PutOnList(view, false);
    });
    Click(form->LensCalculateBTN);
    QCoreApplication::processEvents();
    EXPECT_EQ(Errors(), 0)
        << prompter.texts().join('\n').toStdString();
    EXPECT_EQ(form->PageCont->currentIndex(), kPageOrder);
    EXPECT_EQ(StoredStatus(), 20);
    const TTable& rows = OpenRows();
    ASSERT_EQ(rows.size(), 1);
    EXPECT_EQ(rows.text(0, "CLTYPE"), "noxFlat");
    EXPECT_EQ(rows.text(0, "EXCHANGE"), "m.R.");
    EXPECT_EQ(rows.text(0, "Power"), "0.750");
    EXPECT_EQ(rows.text(0, "Fitter"), kFitter);
}

// Saves client master data, then checks the fitter list's sorting and deletion.
TEST_P(OrderingWindow, MasterDataAreSavedAndTheFitterPickListSorted)
{
    Click(form->Buttonhart);
    form->OutlookBarPages2Buttons3Click();
    QWidget* sheet = form->MasterDataSheet;
    sheet->findChild<QLineEdit*>("clientName")->setText(QString::fromUtf8("Optik Süß's"));
    sheet->findChild<QLineEdit*>("clientID")->setText("4711");
    sheet->findChild<QComboBox*>("isoCountryCode")->setEditText("NL");
    Click(sheet->findChild<QPushButton*>("SaveBtn"));
    EXPECT_EQ(prompter.texts(), QStringList{"Die Daten wurden übernommen!"});
    // LoadClientData returns 0 when the reload succeeds.
    ASSERT_EQ(form->OrderDatabase().LoadClientData(), 0);
    EXPECT_EQ(form->OrderDatabase().Client().clientName, QString::fromUtf8("Optik Süß's"));
    EXPECT_EQ(form->OrderDatabase().Client().isoCountryCode, "NL");

    for (const char* name : {"Zoe", "anna", "Bernd"}) AddFitter(name);
    EXPECT_EQ(sheets->FitterModel->rowCount(), 3);
    // Sorted without regard to case ("anna" before "Bernd" before "Zoe"), with an empty entry
    // appended.
    EXPECT_EQ(sheets->FitterPickList, (QStringList{"anna", "Bernd", "Zoe", ""}));
    sheets->FitterGrid->setCurrentIndex(sheets->FitterModel->index(0, 0));
    // The first fitter row is deleted from both the model and the database.
    Click(sheet->findChild<QPushButton*>("DeleteBtn"));
    EXPECT_EQ(sheets->FitterModel->rowCount(), 2);
    EXPECT_EQ(form->OrderDatabase().FitterNames().size(), 2);
}

// Names the instantiated cases SQLite and PostgreSQL.
INSTANTIATE_TEST_SUITE_P(Engines, OrderingWindow, ::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                         [](const auto& info) { return info.param == Engine::SQLite ? "SQLite" : "PostgreSQL"; });

}  // namespace
}  // namespace kepo
