// The fluorescein panel beside the family page on the real main window: shown
// after the proposal where there is room, redrawn after every refresh of the
// page, hidden on the soft page and on a narrow window.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "workspace/fitting_session.h"
#include "workspace/ui/fluo_panel.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/nav_bar.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <memory>

namespace kepo {
namespace {

class FluoPanelWindow : public ::testing::Test {
protected:
    void SetUp() override
    {
        test::TestApplication();
        ASSERT_TRUE(dir.isValid());
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        QDir(dir.path()).mkdir("DATA");
        QFile ini(dir.filePath("KEPO.INI"));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[PATH]\r\nDATABASE=\\DATA\r\n[PARAMETER]\r\nInternetAccess=0\r\n");
        ini.close();
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/tools/host/corneas/toric.DAT"), dir.filePath("KERARAD.DAT"));
        QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/SYSDATOK.DEF"), dir.filePath("SYSDATOK.DEF"));
    }
    void TearDown() override
    {
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
    }
    // The window on a screen of the given width, the rigid lens proposed.
    TFormLT& OpenAndPropose(int screenWidth)
    {
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = screenWidth;
        form = std::make_unique<TFormLT>(options);
        form->show();
        QApplication::processEvents();
        Click(form->findChild<QPushButton*>("Buttonhart"));
        QApplication::processEvents();
        return *form;
    }
    static void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    TFluoPanel* Panel() const { return form->findChild<TFluoPanel*>("FluoPanel"); }
    QImage Picture() const { return form->findChild<QLabel*>("FluoPicture")->pixmap().toImage(); }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
};

TEST_F(FluoPanelWindow, ShownAfterTheProposalAndRedrawnOnEveryRefresh)
{
    TFormLT& f = OpenAndPropose(1920);
    const int family = f.Session().State().seite;
    ASSERT_GE(family, 0);
    ASSERT_NE(family, kFamilySoft);
    ASSERT_NE(Panel(), nullptr);
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(Panel()->HasPicture()) << Panel()->Reason().toStdString();
    const QImage before = Picture();
    EXPECT_EQ(before.size(), QSize(TFluoPanel::kPictureSize, TFluoPanel::kPictureSize));
    // The page sits beside the panel at its full width.
    EXPECT_GE(f.PageCont->width(), f.PageCont->minimumSizeHint().width());
    EXPECT_LE(Panel()->geometry().left(), f.width());

    // A steeper lens after a refresh of the page (what every spin click ends in).
    TMultiCurveDesign& T = f.Session().Design();
    TScrolldaten& m = f.Session().State().m;
    T.r0fl -= 0.3;
    T.r0st -= 0.3;
    m.r0 -= 0.3;
    f.ApplyView(f.Session().RefreshPage());
    EXPECT_TRUE(Panel()->HasPicture());
    EXPECT_NE(Picture(), before);

    // Many refreshes in a row keep up with a held spin button (repeat every 50 ms).
    QElapsedTimer timer;
    timer.start();
    for (int i = 0; i < 20; ++i)
        f.ApplyView(f.Session().RefreshPage());
    EXPECT_LT(timer.elapsed() / 20, 50);

    // Another rigid family: its lens.
    const QImage beforeTelk = Picture();
    Click(f.OutlookBar->buttonByTag(0, 1));
    QApplication::processEvents();
    EXPECT_EQ(f.Session().State().seite, kFamilyTelk);
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(Panel()->HasPicture());
    EXPECT_NE(Picture(), beforeTelk);

    // The soft page has no picture.
    Click(f.OutlookBar->buttonByTag(0, 7));
    QApplication::processEvents();
    EXPECT_EQ(f.Session().State().seite, kFamilySoft);
    EXPECT_FALSE(Panel()->isVisible());
}

TEST_F(FluoPanelWindow, NarrowWindowKeepsThePagesAndHidesThePanel)
{
    TFormLT& f = OpenAndPropose(1280);
    ASSERT_NE(f.Session().State().seite, kNoFamily);
    EXPECT_FALSE(Panel()->isVisible());
    EXPECT_GE(f.PageCont->width(), f.PageCont->minimumSizeHint().width() - 2);
    // Wider: the panel comes.
    f.resize(1920, f.height());
    QApplication::processEvents();
    EXPECT_TRUE(Panel()->isVisible());
    EXPECT_TRUE(Panel()->HasPicture());
}

}  // namespace
}  // namespace kepo
