// The calculation buttons of the main window after a proposal open the
// refraction dialogs modally with the fitting data list and the settings file.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "refraction/ui/bref_form.h"
#include "refraction/ui/bref_wlsph_form.h"
#include "refraction/ui/overrefraction_forms.h"
#include "workspace/ui/main_window.h"
#include "../window_test_app.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QStackedWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kepo {
namespace {

// Builds a temporary program folder with the copied settings and definition files, a DATA folder
// and an altered demo hand-over file, then shows the main window on it.
class CalculationButtons : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The application must exist before any widget is created.
        test::TestApplication();
        ASSERT_TRUE(dir.isValid());
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        SetDecimalSeparatorOverride(QLatin1Char(','));
        QDir(dir.path()).mkdir("DATA");
        for (const char* file : {"KEPO.INI", "SYSDATOK.DEF"})
            ASSERT_TRUE(QFile::copy(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/") + file, dir.filePath(file)));
        // The demo hand-over without a stored fitting string.
        QFile demo(QStringLiteral(KEPO_TEST_SOURCE_DIR "/resources/demo/KERARAD.DAT"));
        ASSERT_TRUE(demo.open(QIODevice::ReadOnly));
        QList<QByteArray> lines = demo.readAll().split('\n');
        ASSERT_GT(lines.size(), 23);
        // Index 22 is the 23rd line, which the size check above makes sure exists. Splitting on
        // '\n' leaves each line's '\r', so the new line keeps it too.
        lines[22] = "X\r";
        QFile handOver(dir.filePath("KERARAD.DAT"));
        ASSERT_TRUE(handOver.open(QIODevice::WriteOnly));
        handOver.write(lines.join('\n'));
        handOver.close();
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = 1920;
        form = std::make_unique<TFormLT>(options);
        form->show();
    }
    void TearDown() override
    {
        // The main window and its dialogs go first, while the prompter and overrides are still in
        // place.
        form.reset();
        SetPrompter(nullptr);
        SetLanguageOverride(QString());
        SetDecimalSeparatorOverride(QChar());
    }
    static void Click(QWidget* w)
    {
        ASSERT_NE(w, nullptr);
        // Clicks the centre of the widget without modifiers.
        QTest::mouseClick(w, Qt::LeftButton, Qt::NoModifier, w->rect().center());
    }
    // Clicks the button and hands the modal dialog it opens to `inspect`,
    // then closes the dialog; the name of the dialog shown is returned.
    QString ClickAndInspect(QPushButton* button, const std::function<void(QWidget*)>& inspect)
    {
        QString shown;
        // The click blocks while the modal dialog runs, so the zero timer fires inside the
        // dialog's event loop and finds it as the active modal widget. If there is none, shown
        // stays empty and the name check fails.
        QTimer::singleShot(0, [&] {
            QWidget* modal = QApplication::activeModalWidget();
            if (modal == nullptr) return;
            shown = modal->objectName();
            inspect(modal);
            modal->close();
        });
        Click(button);
        return shown;
    }
    static QString Field(QWidget* dialog, const char* name)
    {
        auto* l = dialog->findChild<QLabel*>(name);
        // A missing or hidden label gives "<hidden>", so a test can tell a hidden field from an
        // empty one.
        return l && l->isVisible() ? l->text() : QStringLiteral("<hidden>");
    }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
};

TEST_F(CalculationButtons, TrialLensCalculationOpensTheSpectacleRefraction)
{
    Click(form->Buttonhart);
    // The page before the dialog, compared again once it is closed.
    const int seite = form->State().seite;
    ASSERT_GE(seite, 0);
    ASSERT_EQ(form->LensCalculateBTN->text(), "ACL Berechnung");
    QStringList values;
    QString type, typeField;
    bool acl = false;
    const QString shown = ClickAndInspect(form->LensCalculateBTN, [&](QWidget* w) {
        auto* dialog = qobject_cast<TBRefForm*>(w);
        ASSERT_NE(dialog, nullptr);
        values = dialog->Logic().ValueListText();
        type = dialog->Logic().Cltyp();
        typeField = Field(dialog, "_FieldTYP");
        acl = dialog->Acl();
        // A screenshot of the dialog is saved only when KEPO_SNAPSHOT_DIR is set.
        if (qEnvironmentVariableIsSet("KEPO_SNAPSHOT_DIR"))
            dialog->grab().save(QDir(qEnvironmentVariable("KEPO_SNAPSHOT_DIR")).filePath("BRefForm-proposal.png"));
    });
    EXPECT_EQ(shown, "BRefForm");
    EXPECT_TRUE(acl);
    EXPECT_FALSE(type.isEmpty());
    EXPECT_EQ(typeField, type);   // the lens's data fields are shown
    EXPECT_TRUE(values.contains("Auge=" + QString::fromStdString(form->State().auge)));
    EXPECT_FALSE(values.filter("r0flHH=").isEmpty());
    EXPECT_EQ(form->PageCont->currentIndex(), seite);   // the family page again

    // The dialog is created once and shown again by the next click.
    QWidget* first = form->findChild<TBRefForm*>();
    // The second click must show the same dialog object as the first.
    ClickAndInspect(form->LensCalculateBTN, [&](QWidget* w) { EXPECT_EQ(w, first); });
}

TEST_F(CalculationButtons, FinalCalculationOpensTheOverLensDialog)
{
    Click(form->Buttonhart);
    QStringList values;
    QString r0fl;
    const QString shown = ClickAndInspect(form->CalculateBtn, [&](QWidget* w) {
        auto* dialog = qobject_cast<TUeberClForm*>(w);
        ASSERT_NE(dialog, nullptr);
        values = dialog->Logic().ValueListText();
        r0fl = Field(dialog, "_FieldR0FL");
    });
    EXPECT_EQ(shown, "UeberClForm");
    EXPECT_FALSE(values.filter("typ=").isEmpty());
    // The demo cornea gets a toric design: its flat radius is shown.
    EXPECT_TRUE(form->State().torisch);
    EXPECT_NE(r0fl, "<hidden>");
}

TEST_F(CalculationButtons, SoftPageOpensTheSoftLensDialog)
{
    Click(form->Buttonweich);
    ASSERT_EQ(form->PageCont->currentIndex(), kFamilySoft);
    ASSERT_EQ(form->LensCalculateBTN->text(), "CL Berechnung");
    QString typeField;
    QStringList types;
    const QString shown = ClickAndInspect(form->LensCalculateBTN, [&](QWidget* w) {
        auto* dialog = qobject_cast<TBRefWLSphForm*>(w);
        ASSERT_NE(dialog, nullptr);
        typeField = Field(dialog, "_FieldTYP");
        // The first item of the type box is the T-ARC shown in the type field.
        types = dialog->Logic().Form().C("TYPBox").items;
    });
    EXPECT_EQ(shown, "BRefWLSphForm");
    EXPECT_EQ(typeField, "T-ARC");
    EXPECT_EQ(types.first(), "T-ARC");
}

}  // namespace
}  // namespace kepo
