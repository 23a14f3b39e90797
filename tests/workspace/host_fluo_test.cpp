// What the host reads back after the fitter proposed a lens for one of the
// demo corneas and pressed "<< FLUO >>": the real window (offscreen), the
// real calculator, program folder and working folder apart.
#include "host/host_sim.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/text_file.h"
#include "localization/texts.h"
#include "workspace/fitting_session.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/nav_bar.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QListWidget>
#include <QPushButton>
#include <QLineEdit>
#include <QStackedWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace kepo {
namespace {

// The values LINSKONT.KON holds for the lens in ANPASS.DAT: one profile of
// samples 0, 0.1 .. dg/2 for a rotationally symmetric lens, 25 of them for a
// toric lens, 100 for a quadrant-specific one.
int ImpliedContourValues(const QStringList& anpass)
{
    auto set = [&](int nr) { return anpass.value(nr - 1) != QLatin1String("?"); };
    const bool quadrant = set(7) /* eps4 */ || set(40) /* r11 */;
    const bool toric = quadrant || set(4) /* eps1 */ || set(13) /* r0st */;
    const int meridians = quadrant ? 100 : toric ? 25 : 1;
    const double dg = anpass.value(21).toDouble();
    return meridians * (int(std::lround(dg * 5.0)) + 1);
}

// Settings, vocabulary and the calculator in the program folder.
void PrepareProgramFolder(const QString& folder)
{
    const QDir program(folder);
    program.mkdir("DATA");
    QFile ini(program.filePath("KEPO.INI"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
    ini.write("[PATH]\r\nDATABASE=\\DATA\r\nTEMPLATES=\\TEMPLATES\r\n[PARAMETER]\r\nInternetAccess=0\r\n");
    ini.close();
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"),
                            program.filePath("SYSDATOK.DEF")));
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEPO_TEST_BIN_DIR "/curvato"), program.filePath("curvato")));
    QFile::setPermissions(program.filePath("curvato"), QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
}

// The window with the calculator in its program folder and the host's
// working folder apart; the demo cornea is put there as KERARAD.DAT.
class WindowWithCalculator : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TestApplication();
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        PrepareProgramFolder(app.path());
    }
    void TearDown() override
    {
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
    }
    // Opens the window on a demo cornea, "Formstabile Linse", "MORVA Vorschlag".
    void OpenAndPropose(const QString& cornea)
    {
        ASSERT_TRUE(QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/tools/host/corneas/%1.DAT").arg(cornea),
                                work.filePath("KERARAD.DAT")));
        TShellOptions options;
        options.programFolder = app.path();
        options.workingFolder = work.path();
        options.screenWidth = 1920;
        form = std::make_unique<TFormLT>(options);
        form->show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(form.get()));
        Click(form->Buttonhart);
        Click(form->MorvaOfferBTN);
    }
    static void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        ASSERT_TRUE(w->isVisible()) << w->objectName().toStdString();
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }

    QTemporaryDir app;    // the program folder
    QTemporaryDir work;   // the host's working folder
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
};

class HostFluo : public WindowWithCalculator, public ::testing::WithParamInterface<const char*> {};

TEST_P(HostFluo, ProposeFluoAndReadBack)
{
    // A stale result of an earlier fitting in the same folder.
    QFile stale(work.filePath("Kontfeedback.txt"));
    ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
    stale.write("-5\r\nFELD-LESE-ERR: r0, \r\n");
    stale.close();

    prompter.setDefaultAnswer(true);   // a keratoconus fitting is confirmed
    OpenAndPropose(GetParam());
    const int family = form->State().seite;
    ASSERT_GE(family, 0) << GetParam();
    Click(form->FluoSimulationBTN);

    for (const auto& e : prompter.entries())
        EXPECT_NE(e.kind, Prompter::Kind::Error) << e.text.toStdString();
    EXPECT_FALSE(form->isVisible()) << "the window closes after the run";
    EXPECT_TRUE(form->State().konturok);

    const host::HostResult result = host::ReadHostResult(work.path());
    ASSERT_TRUE(result.fittingString.has_value());
    EXPECT_TRUE(result.fittingString->startsWith(QStringLiteral("h#") + QChar(kFamilyLetters[std::size_t(family)])))
        << result.fittingString->toStdString();
    EXPECT_EQ(result.okText, QStringLiteral("OK"));
    QStringList anpass;
    ASSERT_TRUE(ReadAnsiLines(work.filePath("ANPASS.DAT"), anpass));
    ASSERT_EQ(anpass.size(), 45);
    EXPECT_EQ(result.contourValues, ImpliedContourValues(anpass)) << anpass.join(' ').toStdString();
    EXPECT_EQ(result.contourBadLines, 0);
    EXPECT_FALSE(QFile::exists(work.filePath("Kontfeedback.txt")));   // the stale one is gone
    EXPECT_FALSE(QFile::exists(app.filePath("ANPASS.DAT")));
}

INSTANTIATE_TEST_SUITE_P(DemoCorneas, HostFluo,
                         ::testing::Values("spherical", "toric", "oblate", "keratoconus", "orthok"));

// The window around the contour run: failures keep it open, "eps-Wert"
// fills the p-value field, the fitting data list and the parameter list.
class ContourWindow : public WindowWithCalculator {
protected:
    void SetUp() override
    {
        WindowWithCalculator::SetUp();
        OpenAndPropose("toric");
        prompter.clear();
    }
};

TEST_F(ContourWindow, CalculatorThatCannotStartIsReportedAndTheWindowStays)
{
    QFile::remove(app.filePath("curvato"));
    Click(form->FluoSimulationBTN);
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries()[0].text.contains(app.filePath("curvato"))) << prompter.entries()[0].text.toStdString();
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);   // the normal cursor is back
    EXPECT_FALSE(form->State().konturok);
    EXPECT_FALSE(QFile::exists(work.filePath("LDATEN.TXT")));
    form->close();   // closing without a contour run hands back CANCEL
    EXPECT_EQ(host::ReadHostResult(work.path()).okText, QStringLiteral("CANCEL"));
}

TEST_F(ContourWindow, EpsButtonShowsThePValueAndTheWindowStays)
{
    Click(form->NavButton("KERATOKONUS"));
    ASSERT_EQ(form->State().seite, kFamilyKeratoconus);
    auto* eps = form->findChild<QPushButton*>("BitBtnepswert");
    auto* field = form->findChild<QLineEdit*>("Editpf");
    ASSERT_NE(eps, nullptr);
    ASSERT_NE(field, nullptr);
    eps->click();   // hidden by the page refresh; the handler is still wired
    EXPECT_TRUE(form->isVisible());
    EXPECT_EQ(field->text(), "?");
    EXPECT_TRUE(field->styleSheet().contains("white"));
    EXPECT_EQ(host::ReadHostResult(work.path()).okText, QStringLiteral("OK"));
}

TEST_F(ContourWindow, ParameterListAndFittingDataList)
{
    QTest::mouseClick(form->TopPanel, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
    auto* list = form->findChild<QWidget*>("ParameterListForm");
    ASSERT_NE(list, nullptr);
    EXPECT_TRUE(list->isVisible());
    auto* grid = list->findChild<QTableWidget*>("StringGrid");
    ASSERT_NE(grid, nullptr);
    ASSERT_EQ(grid->rowCount(), 45);
    EXPECT_EQ(grid->item(0, 1)->text(), "typ");
    EXPECT_NE(grid->item(0, 2)->text(), "?");
    EXPECT_EQ(grid->item(34, 2)->text(), "0.333");   // spt
    if (qEnvironmentVariableIsSet("KEPO_SNAPSHOT_DIR"))
        list->grab().save(QDir(qEnvironmentVariable("KEPO_SNAPSHOT_DIR")).filePath("parameter-list.png"));

    // The final calculation fills the list first, then shows the over-lens
    // dialog modally (closed at once here).
    QTimer::singleShot(0, [] {
        if (QWidget* dialog = QApplication::activeModalWidget()) dialog->close();
    });
    form->Session().CalculateBTNClick();
    ASSERT_GT(form->ListBoxbest->count(), 9);
    EXPECT_TRUE(form->ListBoxbest->item(0)->text().startsWith("Kommission="));
    EXPECT_EQ(form->ListBoxbest->item(9)->text(), "typ=" + grid->item(0, 2)->text());
}

TEST_F(WindowWithCalculator, ParameterListWindowSpeaksTheLanguage)
{
    ASSERT_TRUE(QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/lang/English.MLD"),
                            QDir(app.path()).filePath("DATA/English.MLD")));
    SetLanguageOverride("ENG");
    OpenAndPropose("spherical");
    QTest::mouseClick(form->TopPanel, Qt::RightButton, Qt::ControlModifier | Qt::AltModifier, QPoint(5, 5));
    auto* list = form->findChild<QWidget*>("ParameterListForm");
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->windowTitle(), "Parameter list");
    if (qEnvironmentVariableIsSet("KEPO_SNAPSHOT_DIR"))
        list->grab().save(QDir(qEnvironmentVariable("KEPO_SNAPSHOT_DIR")).filePath("parameter-list-en.png"));
}

}  // namespace
}  // namespace kepo
