/*
 * Tests TMultiX, which carries texts from language files onto Qt widgets and writes template files
 * from the widgets' current texts. Each test builds a fresh German TestWindow of named widgets of
 * many kinds and points the TMultiX at a language folder with setLNGDIR. It then either loads a
 * file and applies it (LoadLanguage, or FileLoad followed by FillProps), or writes a template with
 * FileFill and reads it back through IniFile. SetUp and TearDown clear the process-wide language
 * file set by SetCurrentLanguageFile, so a file loaded by one test never reaches the next.
 */
#include "localization/multix.h"
#include "platform/text_file.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QDialog>
#include <QDir>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QToolBox>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <gtest/gtest.h>

#include <memory>

using namespace kepo;

namespace {

// Folder of test language files, fixed by the build; FileLoad("English") reads from it and
// FileFill takes its "sprachen" file as the constants file.
const QString kData = QStringLiteral(KEPO_LOCALIZATION_TEST_DATA);

// Every widget needs a QApplication first; argc and argv are static because QApplication keeps
// referring to them for as long as it lives.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "localization_tests";
    static char* argv[] = {name, nullptr};
    // Qt allows one application object per process, so it is created once and then reused by every
    // test.
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

}  // namespace

// A navigation bar of our own, reached through its invokable methods.
class FakeNavBar : public QWidget {
    Q_OBJECT
public:
    // Page captions that the localization reads and writes only through the invokable methods
    // below; tests then compare this list directly.
    QStringList pages{"Contactlinsen", "Bestellungen"};
    // Button captions per page, indexed [page][button], matching keys such as
    // CustomBar.Pages[1].Button[1].
    QList<QStringList> buttons{{"VANTO"}, {"Bestellliste", "Stammdaten"}};

    // Q_INVOKABLE makes these callable by name through the meta-object system, which is the only
    // way the code under test reaches this class.
    Q_INVOKABLE int pageCount() const { return int(pages.size()); }
    Q_INVOKABLE QString pageCaption(int p) const { return pages.value(p); }
    Q_INVOKABLE void setPageCaption(int p, const QString& t) { pages[p] = t; }
    Q_INVOKABLE int buttonCount(int p) const { return int(buttons.value(p).size()); }
    // QList::value gives an empty string for a page or button index out of range instead of
    // failing.
    Q_INVOKABLE QString buttonCaption(int p, int b) const { return buttons.value(p).value(b); }
    Q_INVOKABLE void setButtonCaption(int p, int b, const QString& t) { buttons[p][b] = t; }
};

namespace {

// The German window every test starts from.
struct TestWindow {
    // The dialog owns every widget through the Qt parent chain, so the raw pointers below never
    // own anything and all die with it.
    std::unique_ptr<QDialog> dialog = std::make_unique<QDialog>();
    QLabel* title = nullptr;
    QPushButton* order = nullptr;
    QPushButton* sameAsName = nullptr;
    QPushButton* separator = nullptr;
    QLineEdit* sph = nullptr;
    QLineEdit* out = nullptr;
    QLabel* comLabel = nullptr;
    QLineEdit* com = nullptr;
    QComboBox* typ = nullptr;
    QGroupBox* stk = nullptr;
    QList<QRadioButton*> radios;
    QTreeWidget* tree = nullptr;
    QTableWidget* grid = nullptr;
    QPlainTextEdit* memo = nullptr;
    QToolBox* nav = nullptr;
    QTabWidget* tabs = nullptr;
    QWidget* tab1 = nullptr;
    FakeNavBar* custom = nullptr;

    TestWindow()
    {
        QDialog* d = dialog.get();
        // The dialog's object name is the section name and the prefix of every key in language
        // files, e.g. "BRefForm.OrderBtn.Caption".
        d->setObjectName("BRefForm");
        d->setWindowTitle("Brillenrefraktion");
        auto* layout = new QVBoxLayout(d);
        // Sets the object name and adds the widget to the layout, which reparents it to the
        // dialog; it returns the widget's own type so it can be assigned to typed members.
        auto add = [&](auto* w, const char* name) {
            w->setObjectName(name);
            layout->addWidget(w);
            return w;
        };
        title = add(new QLabel(QString::fromUtf8("Überschrift")), "TitleLabel");
        order = add(new QPushButton("Bestellen"), "OrderBtn");
        order->setToolTip("Linse bestellen");
        // A caption equal to the object name, which FileFill leaves out of templates.
        sameAsName = add(new QPushButton("Button1"), "Button1");
        // A "-" caption, which FileFill also leaves out.
        separator = add(new QPushButton("-"), "SepBtn");
        sph = add(new QLineEdit, "SPHEdit");
        // A name beginning with "out", whose text FileFill does not write and FillProps does not
        // change.
        out = add(new QLineEdit("1.23"), "outValue");
        // The label gets no object name; its text is reached through the buddy edit as
        // "RGPComEdit.Caption".
        comLabel = add(new QLabel("Kommission/Referenz:"), "");
        com = add(new QLineEdit, "RGPComEdit");
        comLabel->setBuddy(com);
        typ = add(new QComboBox, "TypBox");
        typ->addItems({"A", "B", "C"});
        stk = add(new QGroupBox("Stutzkante"), "STKGroup");
        // The radio buttons have no names of their own; button ids 0 to 2 line up with the keys
        // STKGroup.Items[0] to Items[2].
        auto* group = new QButtonGroup(stk);
        auto* stkLayout = new QVBoxLayout(stk);
        int id = 0;
        for (const char* t : {"Typ A (BASIS)", "Typ B", "Ohne"}) {
            auto* r = new QRadioButton(t, stk);
            stkLayout->addWidget(r);
            group->addButton(r, id++);
            radios.append(r);
        }
        // Items are numbered in pre-order for item[n] keys: "Eltern" is 0, its child "Kind" is 1,
        // "Zweite" is 2.
        tree = add(new QTreeWidget, "ResultTree");
        tree->setHeaderLabels({"Wert", "Einheit"});
        auto* parent = new QTreeWidgetItem(tree, QStringList{"Eltern"});
        new QTreeWidgetItem(parent, QStringList{"Kind"});
        new QTreeWidgetItem(tree, QStringList{"Zweite"});
        // No rows and two columns; only the header texts are addressed, as Columns[0] and
        // Columns[1].
        grid = add(new QTableWidget(0, 2), "OrderGrid");
        grid->setHorizontalHeaderLabels({"Kunde", "Datum"});
        // FileFill writes Lines[n] only up to the line that equals the widget's name, so the third
        // and fourth lines never appear in a template.
        memo = add(new QPlainTextEdit("Zeile 1\nZeile 2\nNoticeMemo\nnach dem Namen"), "NoticeMemo");
        // Two pages with two and one unnamed buttons, addressed as Pages[p] and
        // Pages[p].Button[b].
        nav = add(new QToolBox, "NavBar");
        for (const auto& [page, captions] :
             {std::pair{"Contactlinsen", QStringList{"VANTO", "TELK"}},
              std::pair{"Bestellungen", QStringList{"Bestellliste"}}}) {
            auto* w = new QWidget;
            auto* l = new QVBoxLayout(w);
            for (const QString& c : captions)
                l->addWidget(new QPushButton(c));
            nav->addItem(w, page);
        }
        tabs = add(new QTabWidget, "PageCont");
        // The tab page's object name gives the key "TabSheet1.Caption" for its tab text.
        tab1 = new QWidget;
        tab1->setObjectName("TabSheet1");
        tabs->addTab(tab1, "Seite 1");
        custom = add(new FakeNavBar, "CustomBar");
    }
    // The list of top-level windows that LoadLanguage, FillProps and FileFill walk.
    QList<QWidget*> windows() const { return {dialog.get()}; }
};

class MultiXTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ensureApplication();
        // The temporary folder receives the files written by the scrambling and FileFill tests.
        ASSERT_TRUE(dir.isValid());
        SetCurrentLanguageFile(nullptr);
        // Default folder for loading; tests that write files point the TMultiX at the temporary
        // folder instead.
        multix.setLNGDIR(kData);
        // Texts are read as stored unless a test turns unscrambling on.
        multix.setDeCode(false);
    }
    void TearDown() override { SetCurrentLanguageFile(nullptr); }

    QTemporaryDir dir;
    TMultiX multix;
};

// Loads the English file and checks one key form per widget kind; widgets or indexes without an
// applicable entry keep their German text.
TEST_F(MultiXTest, FillPropsAppliesEveryKeyFormByControlName)
{
    TestWindow w;
    ASSERT_TRUE(multix.LoadLanguage("English", w.windows()));
    EXPECT_EQ(w.dialog->windowTitle(), "Spectacle refraction");
    EXPECT_EQ(w.title->text(), QString::fromUtf8("Heading é"));      // first entry wins
    EXPECT_EQ(w.order->text(), "Order");                              // key case ignored
    EXPECT_EQ(w.order->toolTip(), "Order the lens");
    EXPECT_EQ(w.sph->text(), "0.00");
    EXPECT_EQ(w.comLabel->text(), "Commission/reference:");          // labelled edit
    EXPECT_EQ(w.typ->itemText(0), "Type A");
    EXPECT_EQ(w.typ->itemText(1), "B");
    EXPECT_EQ(w.typ->itemText(2), "Type C");
    // An entry for an index beyond the item count does not add an item.
    EXPECT_EQ(w.typ->count(), 3);                                     // Items[3] not applied
    EXPECT_EQ(w.stk->title(), "Edge");
    EXPECT_EQ(w.radios[0]->text(), "Typ A (BASIS)");
    EXPECT_EQ(w.radios[1]->text(), "Type B en");
    // Header entries apply per column, so column 0 keeps its German text while column 1 is
    // translated.
    EXPECT_EQ(w.tree->headerItem()->text(0), "Wert");
    EXPECT_EQ(w.tree->headerItem()->text(1), "Unit");
    EXPECT_EQ(w.tree->topLevelItem(0)->child(0)->text(0), "Child");  // node 1 in pre-order
    EXPECT_EQ(w.tree->topLevelItem(1)->text(0), "Zweite");
    EXPECT_EQ(w.grid->horizontalHeaderItem(0)->text(), "Customer");
    EXPECT_EQ(w.grid->columnCount(), 2);
    EXPECT_EQ(w.memo->toPlainText(), "Zeile 1\nZeile 2\nNoticeMemo\nnach dem Namen");
    EXPECT_EQ(w.nav->itemText(0), "Contactlinsen");
    EXPECT_EQ(w.nav->itemText(1), "Orders");
    // A button inside a toolbox page is translated through its Pages[0].Button[1] key.
    EXPECT_EQ(w.nav->widget(0)->findChildren<QPushButton*>().at(1)->text(), "TELK en");
    EXPECT_EQ(w.nav->count(), 2);
    EXPECT_EQ(w.tabs->tabText(0), "Page 1");
    // Only page 0 of the custom bar and button 0 of page 1 change, through the invokable setters.
    EXPECT_EQ(w.custom->pages, QStringList({"Lenses", "Bestellungen"}));
    EXPECT_EQ(w.custom->buttons.at(1), QStringList({"Order list", "Stammdaten"}));
    EXPECT_EQ(w.separator->text(), "-");                              // empty entry skipped
    EXPECT_EQ(w.out->text(), "1.23");
}

TEST_F(MultiXTest, OtherWindowsAndInvalidNamesAreLeftAlone)
{
    TestWindow w;
    w.dialog->setObjectName("OtherForm");
    // The padded lower-case entry still blocks the window named "OtherForm".
    multix.setUnvalidObjects({" other "});
    auto file = multix.FileLoad("English");
    ASSERT_NE(file, nullptr);
    multix.FillProps(w.windows(), file.get());
    EXPECT_EQ(w.dialog->windowTitle(), "Brillenrefraktion");   // name contains "OTHER"
    multix.setUnvalidObjects({});
    // With the list cleared the same file applies again.
    multix.FillProps(w.windows(), file.get());
    EXPECT_EQ(w.dialog->windowTitle(), "Other window");
    // Windows are matched to sections by object name, so after renaming only the OtherForm entries
    // apply.
    EXPECT_EQ(w.order->text(), "Bestellen");                   // entries of BRefForm only
    multix.FillProps(w.windows(), nullptr);                    // no file: nothing happens
    EXPECT_EQ(w.dialog->windowTitle(), "Other window");
}

TEST_F(MultiXTest, MissingLanguageFileKeepsTheGermanTexts)
{
    TestWindow w;
    // An empty window list still makes the file the current one for Misc.
    ASSERT_TRUE(multix.LoadLanguage("English", {}));
    EXPECT_EQ(multix.Misc("Fehler bei den Radien!", "_ERR_Radius"), "Error in the radii!");
    // The "*|*" joint in a stored text comes back as CRLF.
    EXPECT_EQ(multix.Misc("Datenfeld ...", "_ERR_OutOfRange"),
              "Field (%s) out of range !...\r\n(from %f to %f)");
    // A key missing from a loaded file gives an empty text, not the German one.
    EXPECT_EQ(multix.Misc("Deutsch", "_NotThere"), "");
    // A failed load returns false, drops the previous file so Misc falls back to German, and
    // leaves the windows as they are.
    EXPECT_FALSE(multix.LoadLanguage("Polish", w.windows()));
    EXPECT_EQ(multix.Misc("Fehler bei den Radien!", "_ERR_Radius"), "Fehler bei den Radien!");
    EXPECT_EQ(w.order->text(), "Bestellen");
    EXPECT_EQ(w.dialog->windowTitle(), "Brillenrefraktion");
}

TEST_F(MultiXTest, ScrambledLanguageFile)
{
    IniFile scrambled;
    scrambled.setFileName(dir.filePath("Italian.MLD"));
    scrambled.setAutoSave(false);
    // Values are scrambled with DeCodeText; with autosave off nothing reaches disk until
    // UpdateFile.
    scrambled.WriteString("BRefForm", "BRefForm.OrderBtn.Caption", DeCodeText("Ordina"));
    scrambled.WriteString("RESSOURCE", "_ERR_Radius", DeCodeText("Errore"));
    ASSERT_TRUE(scrambled.UpdateFile());
    TestWindow w;
    multix.setLNGDIR(dir.path());
    multix.setDeCode(true);
    ASSERT_TRUE(multix.LoadLanguage("Italian", w.windows()));
    // The button text stays unscrambled with decoding off, so FillProps unscrambled it while
    // loading.
    multix.setDeCode(false);
    EXPECT_EQ(w.order->text(), "Ordina");
    // Misc unscrambles when it is called, so decoding must be on again for this lookup.
    multix.setDeCode(true);
    EXPECT_EQ(multix.Misc("", "_ERR_Radius"), "Errore");
    multix.setDeCode(false);
}

// Property names are matched without case: Caption maps to a button text, a window title or a
// buddy label's text, Hint to the tooltip, Text to an edit or combo text, and other names to the
// Qt property of that name.
TEST_F(MultiXTest, PropertiesByName)
{
    TestWindow w;
    struct Case {
        QObject* component;
        const char* property;
        bool has;
        QString value;
    };
    const Case cases[] = {
        {w.order, "Caption", true, "Bestellen"},
        {w.order, "caption", true, "Bestellen"},
        {w.order, "Hint", true, "Linse bestellen"},
        {w.order, "Text", false, ""},
        {w.sph, "Text", true, ""},
        {w.sph, "Caption", false, ""},
        {w.com, "Caption", true, "Kommission/Referenz:"},
        {w.typ, "Text", true, "A"},
        {w.dialog.get(), "Caption", true, "Brillenrefraktion"},
        {w.title, "objectName", true, "TitleLabel"},   // other names: the Qt property
        {w.title, "Color", false, ""},
        {w.comLabel, "Caption", false, "Kommission/Referenz:"},   // no name: no property
    };
    for (const Case& c : cases) {
        EXPECT_EQ(multix.HasProperty(c.component, c.property), c.has)
            << c.component->objectName().toStdString() << "." << c.property;
        EXPECT_EQ(multix.GetProp(c.component, c.property), c.value)
            << c.component->objectName().toStdString() << "." << c.property;
    }
    multix.SetProp(w.order, "Caption", "");
    EXPECT_EQ(w.order->text(), "Bestellen");          // empty value: nothing
    multix.SetProp(w.order, "Caption", "Order");
    multix.SetProp(w.sph, "TEXT", "1,25");
    // In a fixed list, Text selects the matching item; an unknown text leaves the selection
    // unchanged, which the check of index 2 confirms.
    multix.SetProp(w.typ, "Text", "C");                 // a fixed list selects the item
    multix.SetProp(w.typ, "Text", "unknown");
    EXPECT_EQ(w.order->text(), "Order");
    EXPECT_EQ(w.sph->text(), "1,25");
    EXPECT_EQ(w.typ->currentIndex(), 2);
    // A null component has no properties.
    EXPECT_FALSE(multix.HasProperty(nullptr, "Caption"));
}

TEST_F(MultiXTest, LanguageFolderIsCreated)
{
    const QString folder = dir.filePath("Daten/Sprachen");
    // setLNGDIR creates the folder together with its missing parents.
    multix.setLNGDIR(folder);
    EXPECT_TRUE(QDir(folder).exists());
    EXPECT_EQ(multix.FileLoad("English"), nullptr);
}

TEST_F(MultiXTest, FileFillWritesTheTemplate)
{
    TestWindow w;
    multix.setLNGDIR(dir.path());
    // Writes Default.MLD into the temporary folder from the window's current texts, plus a
    // RESSOURCE section taken from the constants file.
    ASSERT_TRUE(multix.FileFill("Default", w.windows(), kData + "/sprachen"));
    IniFile t(dir.filePath("Default.MLD"), false);
    ASSERT_TRUE(t.fileExists());
    const QString s = "BRefForm";
    struct Case {
        const char* key;
        QString value;
    };
    const Case present[] = {
        {"BRefForm.Caption", "Brillenrefraktion"},
        {"BRefForm.TitleLabel.Caption", QString::fromUtf8("Überschrift")},
        {"BRefForm.OrderBtn.Caption", "Bestellen"},
        {"BRefForm.OrderBtn.Hint", "Linse bestellen"},
        {"BRefForm.RGPComEdit.Caption", "Kommission/Referenz:"},
        {"BRefForm.TypBox.Text", "A"},
        {"BRefForm.TypBox.Items[2]", "C"},
        {"BRefForm.STKGroup.Caption", "Stutzkante"},
        {"BRefForm.STKGroup.Items[0]", "Typ A (BASIS)"},
        {"BRefForm.STKGroup.Items[2]", "Ohne"},
        {"BRefForm.ResultTree.Columns[1]", "Einheit"},
        {"BRefForm.ResultTree.item[1]", "Kind"},
        {"BRefForm.ResultTree.item[2]", "Zweite"},
        {"BRefForm.OrderGrid.Columns[0]", "Kunde"},
        {"BRefForm.NoticeMemo.Lines[1]", "Zeile 2"},
        {"BRefForm.NavBar.Pages[1]", "Bestellungen"},
        {"BRefForm.NavBar.Pages[0].Button[1]", "TELK"},
        {"BRefForm.TabSheet1.Caption", "Seite 1"},
        {"BRefForm.CustomBar.Pages[1].Button[1]", "Stammdaten"},
    };
    for (const Case& c : present)
        EXPECT_EQ(t.ReadString(s, c.key, "<missing>"), c.value) << c.key;
    const char* absent[] = {
        "BRefForm.Button1.Caption",       // caption equals the name
        "BRefForm.SepBtn.Caption",        // "-"
        "BRefForm.outValue.Text",         // names beginning with "out"
        "BRefForm.SPHEdit.Text",          // empty
        "BRefForm.NoticeMemo.Lines[2]",   // from the line equal to the name on
        "BRefForm.NoticeMemo.Lines[3]",
        "BRefForm.TitleLabel.Hint",
        "BRefForm.OrderBtn.Text",
    };
    for (const char* key : absent)
        EXPECT_FALSE(t.ValueExists(s, key)) << key;
    EXPECT_EQ(t.ReadString("RESSOURCE", "_t_Quote", ""), QString::fromUtf8("Linse 'VANTO' wählen"));
    EXPECT_EQ(t.ReadString("RESSOURCE", "_Three", ""), "eins*|*zwei*|*drei");
    // Five entries, matching the five declarations ParseConstants finds in the same constants
    // file.
    EXPECT_EQ(t.ReadSection("RESSOURCE").size(), 5);
}

// The template of a translated window, applied to another one, gives the same texts.
TEST_F(MultiXTest, TemplateAppliedToAnotherWindowReproducesIt)
{
    TestWindow german;
    german.sph->setText("0,00");   // empty texts are not in a template
    multix.setLNGDIR(dir.path());
    ASSERT_TRUE(multix.FileFill("First", german.windows(), kData + "/sprachen"));

    TestWindow other;
    multix.setLNGDIR(kData);
    auto english = multix.FileLoad("English");
    multix.FillProps(other.windows(), english.get());
    ASSERT_EQ(other.order->text(), "Order");

    multix.setLNGDIR(dir.path());
    // Applying the German template to a window translated into English restores its German texts,
    // so its own template must equal the first one.
    multix.FillProps(other.windows(), multix.FileLoad("First").get());
    ASSERT_TRUE(multix.FileFill("Second", other.windows(), kData + "/sprachen"));
    QString first, second;
    ASSERT_TRUE(ReadAnsiText(dir.filePath("First.MLD"), first));
    ASSERT_TRUE(ReadAnsiText(dir.filePath("Second.MLD"), second));
    EXPECT_EQ(first, second);
}

TEST_F(MultiXTest, FileFillReportsAMissingConstantsFileAndStillWritesTheWindows)
{
    TestWindow w;
    multix.setLNGDIR(dir.path());
    // With the constants file missing, FileFill reports failure and sets errorText, yet still
    // writes the window section but no RESSOURCE section.
    EXPECT_FALSE(multix.FileFill("Default", w.windows(), dir.filePath("none")));
    EXPECT_FALSE(multix.errorText().isEmpty());
    IniFile t(dir.filePath("Default.MLD"), false);
    EXPECT_TRUE(t.ValueExists("BRefForm", "BRefForm.Caption"));
    EXPECT_FALSE(t.SectionExists("RESSOURCE"));

    multix.setLNGDIR(dir.filePath("no/such/folder/file.txt/x"));
    QFile blocker(dir.filePath("blocker"));
    ASSERT_TRUE(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    // A language folder path that names an existing file makes FileFill fail.
    multix.setLNGDIR(dir.filePath("blocker"));   // a file, not a folder
    EXPECT_FALSE(multix.FileFill("Default", w.windows(), kData + "/sprachen"));
}

}  // namespace

#include "multix_test.moc"
