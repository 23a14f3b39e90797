// The field framework of the refraction dialogs without a screen: lens-type
// markers, eye, data fields from the settings file, normalisation by Tag,
// range and required-value messages, materials and the order hand-over.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "refraction/refraction_dialog.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kepo {
namespace {

// The framework with a few edits of every Tag, as a dialog would set it up.
class TestDialog : public TRefractionDialogLogic {
public:
    // One edit per Tag from 0 to 5, named Edit0 to Edit5, so each normalisation rule can be
    // reached by name, plus the material combo filled from the settings.
    TestDialog()
    {
        for (int tag = 0; tag <= 5; ++tag) F.Edit(QStringLiteral("Edit%1").arg(tag), tag);
        F.Combo("MATBox");
    }
    using TRefractionDialogLogic::ParseCommonEntries;

protected:
    // Fills the combo with the key names of the MATERIALS section, in file order, as the material
    // test expects.
    void FillListControls(const IniFile& ini) override
    {
        F.SetItems("MATBox", ini.ReadSection(QStringLiteral("MATERIALS")));
    }
};

// CLTYPES lists a type's fields by name, and only names followed by a comma count: VANTO shows R0
// and DG but not TYP, while VANTO-RT shows all three. The English section defines TYP alone, so an
// English dialog has no R0 label. MATERIALS holds a normal index, an index of 1 and an unreadable
// one.
const char* kSettings =
    "[DATAFIELDS-DEU]\r\n"
    "TYP=TYP,TEXT,Linsentyp:,12,30,92,0,1,0,1,\r\n"
    "R0=r0,NUM,r0:,250,30,40,2,0.05,0,1,\r\n"
    "R0FL=r0fl,NUM,r0fl:,250,30,40,2,0.05,0,1,\r\n"
    "DG=dg,NUM,TØ:,420,30,40,1,0.1,0,1,\r\n"
    "EPS=eps,NUM,AS:,420,50,40,0,1,1,10,\r\n"
    "OVDI=ovdi,NUM,Oval:,420,70,40,1,0.1,0,1,\r\n"
    "MAT=MAT,TEXT,Material:,12,70,92,0,1,0,1,\r\n"
    "[DATAFIELDS-ENG]\r\n"
    "TYP=TYP,TEXT,Type:,12,30,92,0,1,0,1,\r\n"
    "[CLTYPES]\r\n"
    "VANTO=R0,DG,TYP\r\n"
    "VANTO-RT=R0,DG,TYP,\r\n"
    "ZU3INDIV=TYP,R0FL,OVDI,EPS,\r\n"
    "[MATERIALS]\r\n"
    "Hexafocon A=1.415\r\n"
    "Unknown index=1\r\n"
    "Broken=abc\r\n";

class DialogFramework : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        ini = dir.filePath("KEPO.INI");
        QFile f(ini);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // Written as Latin-1, so the Ø in the DG label is a single byte in the file.
        f.write(QString::fromUtf8(kSettings).toLatin1());
        f.close();
        SetPrompter(&prompter);
        SetCurrentLanguageFile(nullptr);
        SetDecimalSeparatorOverride(u',');
    }
    void TearDown() override
    {
        SetPrompter(nullptr);
        SetDecimalSeparatorOverride(QChar());
        // A handler set by one test captures a local of that test, so it is removed before the
        // next test.
        SetOrderViewHandler(nullptr);
    }
    // The dialog with the settings file and a value list, parsed and shown.
    void Open(const QStringList& values)
    {
        // Order matters: the settings file before the values, parsing before SetGUI. Tests may
        // call Open more than once on the same dialog to show a second value list.
        d.SetIniName(ini);
        d.SetValueList(values);
        d.ParseCommonEntries(true);
        d.SetGUI();
    }
    // Data-field controls are named _Field plus the upper-case field key, and their labels _Label
    // plus the key.
    bool Shown(const QString& name) { return d.Form().Visible("_Field" + name); }

    QTemporaryDir dir;
    QString ini;
    RecordingPrompter prompter;
    TestDialog d;
};

TEST_F(DialogFramework, TypeMarkersVariantToricAndReverse)
{
    struct Case {
        const char* typ;
        const char* cltyp;
        const char* variante;
        bool reverseLine;   // "REV=Reverse" appended
        bool toric;
    };
    // Traced: ZU4REVINDIV loses REV and INDIV, giving ZU4 with variant INDIV and a REV=Reverse
    // line; zu3indiv-mac is upper-cased to ZU3-MAC and counts as toric like the -RT types; the
    // trailing blank of VANTO-RT and the blank inside T-ARC sph. are dropped.
    const Case cases[] = {
        {"ZU4REVINDIV", "ZU4", "INDIV", true, false},
        {"ZU4REV", "ZU4", "", true, false},
        {"ZU3INDIV-RT", "ZU3-RT", "INDIV", false, true},
        {"VANTO-RT ", "VANTO-RT", "", false, true},
        {"zu3indiv-mac", "ZU3-MAC", "INDIV", false, true},
        {"T-ARC sph.", "T-ARCSPH.", "", false, false},
        {"PORLEN-ZU", "PORLEN-ZU", "", false, false},
        {"ZUKCN-PRO2", "ZUKCN-PRO2", "", false, false},
    };
    for (const Case& c : cases) {
        TestDialog dialog;
        dialog.SetValueList({"Auge=OD", QStringLiteral("typ=%1").arg(c.typ)});
        dialog.ParseCommonEntries(false);
        EXPECT_EQ(dialog.Cltyp(), c.cltyp) << c.typ;
        EXPECT_EQ(dialog.Variante(), c.variante) << c.typ;
        EXPECT_EQ(dialog.ValueListText().contains("REV=Reverse"), c.reverseLine) << c.typ;
        EXPECT_EQ(dialog.IsToric(), c.toric) << c.typ;
        EXPECT_EQ(dialog.IsReverse(), c.reverseLine) << c.typ;
    }
}

TEST_F(DialogFramework, EyeFromAugeWithBlanksAndDiameter)
{
    // Key and value are trimmed and their case ignored: OD gives 0, OS gives 1, and an empty value
    // or OU gives -1.
    const std::pair<const char*, int> cases[] = {
        {" Auge = OS", 1}, {"AUGE=od", 0}, {"Auge=", -1}, {"Auge=OU", -1}};
    for (const auto& [line, eye] : cases) {
        TestDialog dialog;
        dialog.SetValueList({line, "dg=9,60"});
        dialog.ParseCommonEntries(false);
        EXPECT_EQ(dialog.Seite(), eye) << line;
        EXPECT_DOUBLE_EQ(dialog.OrigDG(), 9.6);
    }
}

TEST_F(DialogFramework, ClTypesListsOnlyCommaTerminatedNames)
{
    // Values given with dots come back in the fields with the comma separator, r0 with two
    // decimals and dg with one.
    const QStringList lens{"Auge=OD", "typ=VANTO", "r0=7.850", "dg=9.600"};
    Open(lens);
    EXPECT_TRUE(Shown("R0"));
    EXPECT_TRUE(Shown("DG"));
    EXPECT_FALSE(Shown("TYP"));   // after the last comma: not listed

    QStringList toric = lens;
    toric[1] = "typ=VANTO-RT";
    Open(toric);
    EXPECT_TRUE(Shown("TYP"));
    EXPECT_EQ(d.Form().Text("_FieldTYP"), "VANTO-RT");
    EXPECT_EQ(d.Form().Text("_FieldR0"), "7,85");
    EXPECT_EQ(d.Form().Text("_FieldDG"), "9,6");
    EXPECT_TRUE(d.Form().Visible("_LabelDG"));
}

TEST_F(DialogFramework, QuestionMarkMakesAFieldAbsentAnEmptyValueDoesNot)
{
    struct Case {
        const char* r0fl;
        bool shown;
    };
    // A ? after the = hides the field even with blanks around the =, while an empty value still
    // shows it.
    for (const Case& c : {Case{"r0fl=?", false}, Case{"r0fl=", true}, Case{"r0fl = ?", false}, Case{"r0fl=7.9", true}}) {
        Open({"typ=ZU3INDIV", "r0flHH=7,9", c.r0fl});
        EXPECT_EQ(Shown("R0FL"), c.shown) << c.r0fl;
    }
}

TEST_F(DialogFramework, DataFieldValuesByDefinition)
{
    Open({"typ=ZU3INDIV", "r0fl=7.8", "ovdi=0.000", "eps=0.6"});
    EXPECT_EQ(d.GetDataFieldValue("OVDI"), "-");      // an oval of 0 shows as "-"
    EXPECT_EQ(d.GetDataFieldValue("EPS"), "+6");      // multiplier 10, plus sign
    EXPECT_EQ(d.GetDataFieldValue("TYP"), "ZU3");     // the type without its variant
    EXPECT_EQ(d.GetDataFieldValue("NOSUCH"), "-");
    EXPECT_EQ(d.GetDataFieldValue("R0"), "0,00");     // an absent key reads as the text "0"
    // A non-zero oval is shown with one decimal: 0.500 becomes 0,5.
    Open({"typ=ZU3INDIV", "r0fl=7.8", "ovdi=0.500"});
    EXPECT_EQ(d.GetDataFieldValue("OVDI"), "0,5");
}

TEST_F(DialogFramework, HeaderLabelsFromTheLanguageSectionWithTheirAlignment)
{
    // ENG picks the DATAFIELDS-ENG section; SetIniName alone builds the labels and fields, without
    // a value list or Open.
    d.SetLanguageCode("ENG");
    d.SetIniName(ini);
    ASSERT_TRUE(d.Form().Has("_LabelTYP"));
    EXPECT_EQ(d.Form().C("_LabelTYP").text, "Type:");
    EXPECT_FALSE(d.Form().Has("_LabelR0"));

    TestDialog german;
    german.SetIniName(ini);
    const TControlState& value = german.Form().C("_FieldDG");
    // With no values a field reads -; the numeric field DG is right-aligned, the text fields MAT
    // and TYP left-aligned.
    EXPECT_EQ(value.text, "-");
    EXPECT_EQ(value.x, 460);
    EXPECT_EQ(value.y, 30);
    EXPECT_FALSE(value.leftAligned);
    EXPECT_TRUE(german.Form().C("_FieldMAT").leftAligned);
    EXPECT_TRUE(german.Form().C("_FieldTYP").leftAligned);
    german.DestroyDataFields();
    EXPECT_FALSE(german.Form().Has("_FieldDG"));

    TestDialog missing;
    // A settings file that does not exist leaves the name empty and builds no fields.
    missing.SetIniName(dir.filePath("NONE.INI"));
    EXPECT_TRUE(missing.IniName().isEmpty());
    EXPECT_TRUE(missing.FieldList().isEmpty());
}

TEST_F(DialogFramework, FieldExitNormalisesByTag)
{
    struct Case {
        int tag;
        const char* typed;
        const char* shown;
    };
    // Traced by Tag: 3 rounds to quarters with two decimals (-1,13 to -1,25, 1.125 up to 1,25), 1
    // to whole numbers, 2 to steps of 0,05, 4 to one decimal, 5 to two decimals with a sign, and 0
    // keeps the text. Dot and comma are both read, and an empty entry stays empty.
    const Case cases[] = {
        {3, "-1,13", "-1,25"}, {3, "1.125", "1,25"}, {3, "-4", "-4,00"}, {1, "89.6", "90"},
        {2, "7,83", "7,85"},   {4, "12", "12,0"},   {5, "2", "+2,00"},  {5, "-0,5", "-0,50"},
        {0, "abc", "abc"},     {3, "", ""},
    };
    for (const Case& c : cases) {
        const QString name = QStringLiteral("Edit%1").arg(c.tag);
        d.Form().SetText(name, c.typed);
        d.NormalizeField(name, true);
        EXPECT_EQ(d.Form().Text(name), c.shown) << c.tag << " " << c.typed;
    }
}

TEST_F(DialogFramework, UnreadableEntryIsClearedOrKept)
{
    d.Form().SetText("Edit3", "abc");
    // With true an unreadable entry is cleared, focus goes back to the edit and it beeps once;
    // with false the text ERROR is left in it instead. Both calls return Error.
    EXPECT_EQ(d.NormalizeField("Edit3", true), TRefractionDialogLogic::TExitResult::Error);
    EXPECT_EQ(d.Form().Text("Edit3"), "");
    EXPECT_EQ(d.Form().focus, "Edit3");
    EXPECT_EQ(d.Form().beeps, 1);

    d.Form().SetText("Edit3", "abc");
    EXPECT_EQ(d.NormalizeField("Edit3", false), TRefractionDialogLogic::TExitResult::Error);
    EXPECT_EQ(d.Form().Text("Edit3"), "ERROR");
}

TEST_F(DialogFramework, RangeAndMissingValueMessages)
{
    // The upper bound is inclusive: 25 passes, while 25,25 fails with one error message giving the
    // range with two decimals and focus on the named edit.
    EXPECT_TRUE(d.CheckRange("sph", -25, 25, 25, "Edit3"));
    EXPECT_FALSE(d.CheckRange("sph", -25, 25, 25.25, "Edit3"));
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_EQ(prompter.entries()[0].text,
              QString::fromUtf8("Datenfeld (sph) ausserhalb des zulässigen Bereichs !...\r\n(von -25,00 bis 25,00)"));
    EXPECT_EQ(d.Form().focus, "Edit3");

    // An unknown control passes and so does a hidden one; a shown edit fails while empty and
    // passes once it has text.
    EXPECT_TRUE(d.RequireValue("NoSuchControl", "x"));
    d.Form().Hide("Edit4");
    EXPECT_TRUE(d.RequireValue("Edit4", "Prisma"));   // hidden: not required
    d.Form().Show("Edit4");
    EXPECT_FALSE(d.RequireValue("Edit4", "Prisma"));
    EXPECT_EQ(prompter.texts().last(), "Datenwert (Prisma) fehlt !...");
    d.Form().SetText("Edit4", "1,0");
    EXPECT_TRUE(d.RequireValue("Edit4", "Prisma"));
}

TEST_F(DialogFramework, MaterialIndexFromTheSettings)
{
    d.SetIniName(ini);
    EXPECT_EQ(d.Form().C("MATBox").items, (QStringList{"Hexafocon A", "Unknown index", "Broken"}));
    EXPECT_DOUBLE_EQ(d.MaterialIndex("Hexafocon A", 0), 1.415);
    // An index of 1 in the settings keeps the given index, a name not listed returns it too, and
    // an unreadable index gives 1.0.
    EXPECT_DOUBLE_EQ(d.MaterialIndex("Unknown index", 1.44), 1.44);   // "1" keeps the index
    EXPECT_DOUBLE_EQ(d.MaterialIndex("Not listed", 1.43), 1.43);
    EXPECT_DOUBLE_EQ(d.MaterialIndex("Broken", 1.43), 1.0);
}

TEST_F(DialogFramework, MessagePatterns)
{
    // %s takes the arguments in order, %f prints two decimals with the current separator, %d an
    // integer and %% a percent sign; an unknown pattern such as %x and a %s without an argument
    // stay as written.
    EXPECT_EQ(FormatMessage("Datenwert (%s) fehlt !...", {"TRL"}), "Datenwert (TRL) fehlt !...");
    EXPECT_EQ(FormatMessage("[%f] %d %% %x", {12.5, 3}), "[12,50] 3 % %x");
    EXPECT_EQ(FormatMessage("%s %s", {"a"}), "a %s");
}

TEST_F(DialogFramework, OrderViewReceivesTheRequestThroughTheHandler)
{
    // Without a handler the request is refused; with one it is passed on whole and the handler's
    // answer is returned.
    EXPECT_FALSE(OpenOrderView({"x.ini", true, {"A=1"}}));   // no order view yet
    TOrderRequest seen;
    SetOrderViewHandler([&seen](const TOrderRequest& r) {
        seen = r;
        return true;
    });
    EXPECT_TRUE(OpenOrderView({"x.ini", true, {"A=1"}}));
    EXPECT_EQ(seen.iniName, "x.ini");
    EXPECT_TRUE(seen.acl);
    EXPECT_EQ(seen.valueList, QStringList{"A=1"});
}

}  // namespace
}  // namespace kepo
