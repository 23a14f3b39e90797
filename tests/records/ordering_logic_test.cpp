// Ordering without a screen: catalogue codes of TYP and UTYP, the order
// clearing, the order item, the return option and use of the lens, the
// fitting-record status, the fitter pick list, delivery dates and details.
#include "localization/texts.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "records/kepo_dm.h"
#include "records/order_database.h"
#include "records/order_sheet_logic.h"
#include "records/order_view_logic.h"
#include "records_test_support.h"

#include <QDate>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kepo {
namespace {

// Base fixture without a window or database: German texts, a comma as decimal separator and a
// recording prompter; TearDown resets all three.
class OrderingLogic : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentLanguageFile(nullptr);
        SetLanguageOverride("DEU");
        // The comma explains formatted numbers such as "7,80" below.
        SetDecimalSeparatorOverride(u',');
        SetPrompter(&prompter);
    }
    void TearDown() override
    {
        SetPrompter(nullptr);
        SetDecimalSeparatorOverride(QChar());
        SetLanguageOverride(QString());
    }
    RecordingPrompter prompter;
};

TEST_F(OrderingLogic, TypValuesGiveTheCatalogueTypeAndSubtype)
{
    struct Case {
        const char* value;
        const char* feature;
        const char* type;
        const char* subtype;
    } cases[] = {
        {"VANTO", "", "VANTO", ""},
        {"VANTO-RT", "-M", "VANTO-M", "RT"},
        {"VANTO VP Lenti", "", "VANTO", "VP-LENTI"},
        {"VANTO VPT", "", "VANTO", "PT"},   // "PT" is tested first
        {"VANTO VP", "", "VANTO", "VP"},
        {"VANTO DUPAX", "", "VANTO DUPAX", ""},
        {"TELK BT", "", "TELK", "BT"},
        {"TELK BTX", "", "TELK", "BTX"},
        {"TELK BTC", "", "TELK", "BTC"},
        {"ZU2", "", "ZU 2", ""},
        {"ZU3-RT", "", "ZU 3", "RT"},
        {"ZU2 tvl", "", "ZU2 tvl", ""},
        {"ZUKCF-PRO1", "", "ZUKC-F-PRO1", ""},
        {"ZUKCF", "", "ZUKC-F", ""},
        {"ZUKCI-PRO2-RT", "", "ZUKC-I-PRO2", "RT"},
        {"ZUKCN", "", "ZUKC-N", ""},
        {"ZUKCN-PRO1", "", "ZUKC-N-PRO1", ""},
        {"PORLEN-AS-RT", "", "PORLEN-AS", "RT"},
        {"PORLEN-ZU DUPAX", "", "PORLEN-ZU", ""},
        {"noxFlat-RT", "", "noxFlat", ""},
        {"KC30-RT", "", "KC30", "RT"},
        {"T-ARC DT", "", "T-ARC", "DT"},
        {"T-ARC RUVO DT", "", "T-ARC", "RUVO-DT"},
        {"T-ARC DUPAX", "", "T-ARC", ""},
        {"zMIREL RUVO", "", "zMIREL", "RUVO"},
        {"PELTO PT", "", "PELTO", "PT"},
        {"SOLLANTAB", "", "SOLLANTAB", ""},
        {"vanto", "", "vanto", ""},   // compared with case
    };
    // Each case starts with subtype "old", so an expected empty subtype shows the conversion
    // clears it rather than keeping it. The feature is appended to the type: "VANTO-RT" with "-M"
    // gives type "VANTO-M" and subtype "RT". "ZU2" gets a space and becomes "ZU 2", while "ZU2
    // tvl" and the lower-case "vanto" pass through unchanged.
    for (const Case& c : cases) {
        TCatalogueCodes codes;
        codes.subtype = "old";
        ConvertCatalogueTyp(c.value, c.feature, codes);
        EXPECT_EQ(codes.type, c.type) << c.value;
        EXPECT_EQ(codes.subtype, c.subtype) << c.value;
    }
}

TEST_F(OrderingLogic, UtypValuesGiveTheSubtypeLaterRuleWinning)
{
    struct Case {
        const char* value;
        const char* subtype;
        const char* delivery;
    } cases[] = {
        {"MAC", "MAC", "BASIS"},        {"RT", "RT", "BASIS"},         {"MAC RT", "RT", "BASIS"},
        {"BTX", "BTX", "BASIS"},        {"BTC", "BTC", "BASIS"},       {"VP", "VP", "BASIS"},
        {"VP-Lenti", "VP-LENTI", "BASIS"}, {"VPT", "VPT", "BASIS"},    {"noxFlat", " ", "BASIS"},
        {"KC20", " ", "BASIS"},         {"RT Indiv", "RT", "INDIV"},   {"mac", "", "BASIS"},
        {"BT basis", "BT", "BASIS"},
    };
    // The subtype is preset to "old" and the delivery to "BASIS". "MAC RT" ends as "RT" because
    // the later rule wins, "noxFlat" and "KC20" give a single space, lower-case "mac" clears the
    // subtype, and only "RT Indiv" switches the delivery to "INDIV".
    for (const Case& c : cases) {
        TCatalogueCodes codes;
        codes.subtype = "old";
        codes.deliveryType = "BASIS";
        ConvertCatalogueUtyp(c.value, codes);
        EXPECT_EQ(codes.subtype, c.subtype) << c.value;
        EXPECT_EQ(codes.deliveryType, c.delivery) << c.value;
    }
}

QString Slot(const TOrder& order, const QString& templateId)
{
    for (const TOrderFeature& f : order.Items.first().features)
        if (f.TemplateID == templateId) return f.selectedValue;
    return "<none>";
}

TEST_F(OrderingLogic, TheLastTypOrUtypLineDecidesTheSubtype)
{
    TOrderRecordSource source;
    TCatalogueCodes codes;
    // TYP then UTYP: UTYP's "MAC" replaces the "RT" taken from TYP; with the lines swapped, TYP
    // comes last and "RT" stays.
    TOrder o = BuildOrderRecord({"TYP=ZUKCF-PRO1-RT", "UTYP=MAC"}, source, codes);
    EXPECT_EQ(Slot(o, "CLTYPE"), "ZUKC-F-PRO1");
    EXPECT_EQ(Slot(o, "CLGEOM"), "MAC");
    o = BuildOrderRecord({"UTYP=MAC", "TYP=ZUKCF-PRO1-RT"}, source, codes);
    EXPECT_EQ(Slot(o, "CLGEOM"), "RT");
    // The REV line appends "-REVERSE" to the type; the TYP key matches in any case, but a
    // lower-case rev is ignored.
    o = BuildOrderRecord({"typ=ZU3", "REV=Reverse"}, source, codes);
    EXPECT_EQ(Slot(o, "CLTYPE"), "ZU 3-REVERSE");
    o = BuildOrderRecord({"typ=ZU3", "rev=Reverse"}, source, codes);   // only the exact name
    EXPECT_EQ(Slot(o, "CLTYPE"), "ZU 3");
}

TEST_F(OrderingLogic, OrderItemTakesMappedFormattedValuesOnly)
{
    TOrderRecordSource source;
    source.fieldList = {"R0=r0,NUM,r0:,250,30,40,2,0.05,0,1,", "TYP=TYP,TEXT,Linsentyp:,12,30,92,0,1,0,1,",
                        "OVDI=ovdi,NUM,Oval:,420,70,40,1,0.1,0,1,"};
    // Maps lower-cased keys, except that "kunde" in any spelling is looked up as written, so only
    // the upper-case "KUNDE" finds Customer; keys absent from the map give an empty id.
    source.templateId = [](const QString& key) -> QString {
        static const QHash<QString, QString> map{{"r0", "BaseCurve"}, {"dg", "Diameter"}, {"ovdi", "Oval"},
                                                  {"mat", "Material"}, {"KUNDE", "Customer"}};
        return map.value(key.toLower() == "kunde" ? key : key.toLower());
    };
    source.fitter = "O'Brien";
    TCatalogueCodes codes;
    // Traced: "r0 = 7.8" is trimmed and formatted with two decimals and the comma to "7,80", and
    // "dg=?" is dropped. "0.000" for the oval becomes "-" and "mat=" stays empty. The empty line
    // and the unmapped "zz" add nothing, and the fitter is added as FITTER.
    const TOrder o = BuildOrderRecord(
        {"typ=VANTO", "r0 = 7.8", "dg=?", "ovdi=0.000", "mat=", "kunde=Müller", "KUNDE=Jürgen", "", "zz=1"}, source, codes);
    EXPECT_EQ(Slot(o, "BaseCurve"), "7,80");
    EXPECT_EQ(Slot(o, "Diameter"), "<none>");   // "?" never reaches the order
    EXPECT_EQ(Slot(o, "Oval"), "-");
    EXPECT_EQ(Slot(o, "Material"), "");         // empty: in the item ...
    EXPECT_EQ(Slot(o, "Customer"), "Jürgen");  // hidden keys compare with case
    EXPECT_EQ(Slot(o, "FITTER"), "O'Brien");
    const auto columns = OrderItemColumns(o);   // ... but not in the database
    QStringList names;
    for (const auto& [c, v] : columns) names << c;
    // Columns follow the mapped lines in order, then CLTYPE and FITTER; the empty Material is left
    // out.
    EXPECT_EQ(names, (QStringList{"BaseCurve", "Oval", "Customer", "CLTYPE", "FITTER"}));
}

TEST_F(OrderingLogic, OrderClearingKeepsTheListedKeysInTheirOrder)
{
    // OrderClearing takes keys from the comma list, compares them without case and groups lines
    // per key in list order, keeping their own order within a key; lines without "=" or with
    // unlisted keys drop out.
    const QStringList lines{"typ=VANTO", "r0=7.8", "dg=9.6", "eps = 0.5", "x=1", "R0 =7.9", "nodelimiter"};
    EXPECT_EQ(OrderClearing(lines, "TYP,R0,eps,dg"), (QStringList{"typ=VANTO", "r0=7.8", "R0 =7.9", "eps = 0.5"}));
    // Spaces around list keys are trimmed and a trailing comma adds nothing. A list of only
    // unknown keys gives an empty list, while an empty list, or one without a comma, gives no
    // value at all.
    EXPECT_EQ(OrderClearing(lines, "dg, typ,"), (QStringList{"dg=9.6", "typ=VANTO"}));
    EXPECT_EQ(OrderClearing(lines, "zz,"), QStringList());
    EXPECT_FALSE(OrderClearing(lines, "").has_value());
    EXPECT_FALSE(OrderClearing(lines, "TYP").has_value());   // no element before a comma
}

TEST_F(OrderingLogic, LastListValue)
{
    // Returns the trimmed value of the last line whose key equals the one asked for, ignoring
    // case; "R0Fl" does not count for "R0", and an absent key gives an empty string.
    const QStringList lines{"R0=7.8", "R0Fl=7.9", "r0 = ? ", "x"};
    EXPECT_EQ(LastListValue(lines, "R0"), "?");
    EXPECT_EQ(LastListValue(lines, "r0fl"), "7.9");
    EXPECT_EQ(LastListValue(lines, "dptfl1"), "");
}

// The order view dialog's button on a settings file, without a database.
class OrderViewButton : public OrderingLogic {
protected:
    // The settings file gives the R0 data field, the keys each lens type's order takes (under
    // [Orderview], keyed by the type without spaces) and the key-to-template mapping.
    void SetUp() override
    {
        OrderingLogic::SetUp();
        ASSERT_TRUE(dir.isValid());
        test::WriteAll(dir.filePath("KEPO.INI"),
                       "[DATAFIELDS-DEU]\r\nR0=r0,NUM,r0:,250,30,40,2,0.05,0,1,\r\n"
                       "[Orderview]\r\nT-ARCDT=typ,r0,acl,rga,\r\nVASTRA54=typ,acl,rga,\r\nVANTO=typ,r0,rga,eps,dptfl,\r\n"
                       "[TEMPLATEID]\r\nr0=BaseCurve\r\nacl=_USAGE\r\nrga=EXCHANGE\r\neps=Eccentricity\r\ndptfl=Power\r\n");
    }
    // Sets up the view logic on that file with the given lines, activates the form and sets the
    // boxes, with the two return buttons always opposite. It then presses the list button and
    // returns the built order.
    TOrder Press(const QStringList& lines, bool aclBox, bool without, bool torisch = false)
    {
        TOrderViewLogic view;
        view.SetLanguageCode("DEU");
        view.SetIniName(dir.filePath("KEPO.INI"));
        view.SetValueList(lines);
        TOrderViewContext context;
        context.torisch = torisch;
        view.SetContext(context);
        view.FormActivate();
        view.Form().SetChecked("ACLBox", aclBox);
        view.Form().SetChecked("WithOutButton", without);
        view.Form().SetChecked("WithButton", !without);
        view.ListBtnClick();
        return view.Auftrag();
    }
    QTemporaryDir dir;
};

TEST_F(OrderViewButton, ReturnOptionAndUseByLensType)
{
    struct Case {
        const char* typ;
        bool aclBox;
        bool without;
        const char* usage;
        const char* exchange;
    } cases[] = {
        {"T-ARC DT", false, true, "ECL", "o.R."},   {"T-ARC DT", false, false, "ECL", "m.R."},
        {"T-ARC DT", true, false, "ACL", "o.R."},   {"VASTRA 54", true, true, "Blister", "-"},
        {"VASTRA 54", false, true, "-", "o.R."},    {"VANTO", true, false, "<none>", "o.R."},
        {"VANTO", false, false, "<none>", "m.R."},  {"VANTO", false, true, "<none>", "o.R."},
    };
    // T-ARC DT gives "ACL" with "o.R." when the ACL box is set, else "ECL" with the return option
    // from the buttons. VASTRA 54 gives "Blister" and "-" with the box, and "-" and "o.R." without
    // it. VANTO's entry lacks acl, so it gets no usage feature at all.
    for (const Case& c : cases) {
        // The "ACL=old" line never shows up: usage and return option come from the boxes and the
        // lens type.
        const TOrder o = Press({QString("TYP=") + c.typ, "ACL=old"}, c.aclBox, c.without);
        ASSERT_EQ(o.Items.size(), 1) << c.typ;
        EXPECT_EQ(Slot(o, "_USAGE"), c.usage) << c.typ << c.aclBox << c.without;
        EXPECT_EQ(Slot(o, "EXCHANGE"), c.exchange) << c.typ << c.aclBox << c.without;
    }
}

TEST_F(OrderViewButton, FlatRadiusPowerAndToricEccentricity)
{
    // With an unknown base curve, the flat radius 7.80 is used and formatted as "7,80". The last
    // flag sets the toric case, where power and eccentricity come from the second values: "0,75"
    // becomes "0.750" and "0.5" becomes "0.500".
    TOrder o = Press({"TYP=VANTO", "R0=?", "R0Fl=7.80", "dptfl=-2", "dptfl1=0,75", "eps=0.3", "eps1=0.5"}, false, false,
                     true);
    EXPECT_EQ(Slot(o, "BaseCurve"), "7,80");
    EXPECT_EQ(Slot(o, "Power"), "0.750");
    EXPECT_EQ(Slot(o, "Eccentricity"), "0.500");
    // Not toric: the eccentricity is taken from eps as written.
    o = Press({"TYP=VANTO", "eps=0.3", "eps1=0.5"}, false, false, false);
    EXPECT_EQ(Slot(o, "Eccentricity"), "0.3");
}

TEST_F(OrderViewButton, NoOrderviewEntryStopsWithAMessage)
{
    // ZU2 has no Orderview entry, so there is no item and one error naming the type.
    const TOrder o = Press({"TYP=ZU2"}, false, false);
    EXPECT_TRUE(o.Items.isEmpty());
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries()[0].text.contains("ZU2"));
}

TEST_F(OrderingLogic, FittingRecordStatusTenForTheTrialLensTwentyForTheFinal)
{
    QTemporaryDir dir;
    TKepoDM1 store;
    store.setDataBaseName(dir.filePath("KEPODB.XML"));
    const QStringList lines{"kunde=O'Neil Jörg", "kommission=K1", "auge=OD", "typ=VANTO", "r0=7.8"};
    // true stores the trial-lens record with status 10; the base curve lands in acl_r0 with the
    // comma separator.
    ASSERT_TRUE(StoreFittingRecord(store, lines, true));
    ASSERT_FALSE(store.Search(lines).isEmpty());
    EXPECT_EQ(store.GetStatus(), 10);
    EXPECT_EQ(store.GetDataField("acl_r0"), "7,8");
    // The same lines find the same record, so storing the final lens edits it to status 20 instead
    // of adding one; the apostrophe in the customer name comes through.
    ASSERT_TRUE(StoreFittingRecord(store, lines, false));   // the same fitting: Edit
    EXPECT_EQ(store.RecordCount(), 1);
    store.Search(lines);
    EXPECT_EQ(store.GetStatus(), 20);
    EXPECT_EQ(store.GetDataField("kunde"), "O'Neil Jörg");
    EXPECT_TRUE(prompter.entries().isEmpty());

    // A cut-off XML file makes storing fail with the German database error text.
    test::WriteAll(dir.filePath("BROKEN.XML"), "<DATAPACKET");
    TKepoDM1 broken;
    broken.setDataBaseName(dir.filePath("BROKEN.XML"));
    prompter.clear();
    EXPECT_FALSE(StoreFittingRecord(broken, lines, true));
    EXPECT_TRUE(prompter.texts().contains("FEHLER >>> Konnte Daten nicht in die Datenbank einfügen !..."));
}

TEST_F(OrderingLogic, FitterPickListStaysSortedWithTheEmptyEntryLast)
{
    QStringList pick{QString()};
    // Insertion ignores case for both order and duplicates: a lower-case second spelling of a
    // listed name is not added, the umlaut name sorts after Z, and the empty entry stays last.
    for (const char* name : {"Meier", "anna", "Zoe", "meier", "Bernd", "Ärmel"}) InsertFitterSorted(pick, name);
    EXPECT_EQ(pick, (QStringList{"anna", "Bernd", "Meier", "Zoe", "Ärmel", ""}));
    InsertFitterSorted(pick, "Aaron");
    EXPECT_EQ(pick.first(), "Aaron");
}

TEST_F(OrderingLogic, DeliveryDateChoices)
{
    // A Friday: urgent (1) gives the next Monday, past the weekend, and 0 or a negative choice
    // gives no date. With choice 2, a chosen Saturday (next day) and Monday (third day) give no
    // value, while Tuesday (fourth day) is kept.
    const QDateTime friday(QDate(2026, 12, 11), QTime(10, 0));
    EXPECT_EQ(DeliveryDateChoice(1, {}, friday), ShortDateText(QDate(2026, 12, 14)));   // urgent: Monday
    EXPECT_EQ(DeliveryDateChoice(0, {}, friday), "");
    EXPECT_EQ(DeliveryDateChoice(-1, {}, friday), "");
    EXPECT_FALSE(DeliveryDateChoice(2, QDate(2026, 12, 12), friday).has_value());   // tomorrow
    EXPECT_FALSE(DeliveryDateChoice(2, QDate(2026, 12, 14), friday).has_value());   // third day
    EXPECT_EQ(DeliveryDateChoice(2, QDate(2026, 12, 15), friday), ShortDateText(QDate(2026, 12, 15)));
}

TEST_F(OrderingLogic, DetailTextsOfARow)
{
    QStringList lines;
    // AddDetailField trims key and value, upper-cases the key and skips an empty value.
    AddDetailField(lines, " referenceName ", " K'1 ");
    AddDetailField(lines, "Notice", "");
    AddDetailField(lines, "Fitter", "Bitte auswählen");
    AddDetailField(lines, "EXCHANGE", "O.R.");
    EXPECT_EQ(lines, (QStringList{"REFERENCENAME=K'1", "FITTER=Bitte auswählen", "EXCHANGE=O.R."}));
    // DetailTexts turns the pick-list placeholder fitter into "-" and writes the return option as
    // "o.R."; with no medium or date it shows status "-" and delivery "Normal".
    TDetailTexts t = DetailTexts(lines);
    EXPECT_EQ(t.commission, "K'1");
    EXPECT_EQ(t.fitter, "-");
    EXPECT_EQ(t.exchange, "o.R.");
    EXPECT_EQ(t.status, "-");
    EXPECT_EQ(t.deliveryDate, "Normal");
    EXPECT_EQ(t.options, "");
    lines << "PRISM=1,5" << "BORDERLINETYPE=A" << "BORDERLINE=0,4" << "BORDERLINEANGLE=90" << "BESTELLMEDIUM=Fax"
          << "GENERATIONDATE=11.12.2026";
    // Prism and border-line lines build the options text; medium and date build the ordered-on
    // status.
    t = DetailTexts(lines);
    EXPECT_EQ(t.options, "PRS 1,5   /STK A 0,4 in 90°");
    EXPECT_EQ(t.status, "Bestellt am 11.12.2026 via Fax");
}

TEST_F(OrderingLogic, ExportNamesAndFiles)
{
    // A leading underscore is dropped and a double one collapsed, and the article name joins a
    // non-empty subtype with "-". The order file goes under the program folder plus the export
    // folder, backslashes turned to slashes and joined with a single slash. It is named "B" plus
    // the timestamp in year-month-day-hour-minute-second form and ".XML".
    EXPECT_EQ(FeatureTemplateId("_USAGE"), "USAGE");
    EXPECT_EQ(FeatureTemplateId("A__B"), "A_B");
    EXPECT_EQ(ArticleName("ZU 2", ""), "ZU 2");
    EXPECT_EQ(ArticleName("ZU 2", "RT"), "ZU 2-RT");
    EXPECT_EQ(OnlineOrderFileName("/prog", "\\EXPORT", QDateTime(QDate(2014, 5, 7), QTime(16, 3, 59))),
              "/prog/EXPORT/B2014-05-07-16-03-59.XML");
}

}  // namespace
}  // namespace kepo
