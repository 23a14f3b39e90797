// Partner order import and input lines, on order files written by hand.
#include "order_exchange/partner_order.h"
#include "order_exchange/import_order_command.h"

#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace kepo {
namespace {

// Folder of the hand-written partner order files, with a trailing slash.
const QString kPartner = test::kOrderData + "/partner/";

// Counts the feature slots whose TemplateID is set.
int Features(const TOrderItemTag& item)
{
    int n = 0;
    for (const TConfigurationTag& f : item.ID)
        n += f.TemplateID.isEmpty() ? 0 : 1;
    return n;
}

QString Value(const TOrderItemTag& item, const QString& field)
{
    for (const TConfigurationTag& f : item.ID)
        if (!f.TemplateID.isEmpty() && (f.PROField == field || f.TemplateID == field)) return f.selectedValue;
    return "<none>";
}

// One import case: file, expected format, item count, feature count of the first item and exact
// error text.
struct ImportCase {
    const char* file;
    TXMLOrderType format;
    int items;
    int featuresOfFirst;
    QString error;   // empty: none
};

// Each file must give its format, its error text, exactly one OnError call per error, and the
// expected items.
TEST(PartnerImport, FormatsItemsAndErrors)
{
    const ImportCase cases[] = {
        {"prolens_good.xml", TXMLOrderType::otProlens, 1, 13, ""},
        {"spectaris_good.xml", TXMLOrderType::otSpectaris, 2, 11, ""},
        // a FEATURE before the first item is dropped; one without templateID keeps its value only
        {"spectaris_missing.xml", TXMLOrderType::otSpectaris, 1, 1, ""},
        {"saentis_good.xml", TXMLOrderType::otSaentis, 1, 4, ""},
        {"unknown_root.xml", TXMLOrderType::otSpectaris, 0, 0, "Unknown XML-Order format [Bestellung] !..."},
        {"broken.xml", TXMLOrderType::otSpectaris, 0, 0, "Parsing error in XML script !..."},
        {"missing.xml", TXMLOrderType::otSpectaris, 0, 0, "The XML-Order file [" + kPartner + "missing.xml] does not exist !..."},
    };
    for (const ImportCase& c : cases) {
        SCOPED_TRACE(c.file);
        TPartnerOrder order;
        int errors = 0;
        order.OnError = [&errors](TXMLOrder*) { ++errors; };
        order.SetFileName(kPartner + c.file);
        EXPECT_EQ(order.XMLFormat(), c.format);
        EXPECT_EQ(order.Error(), c.error);
        EXPECT_EQ(errors, c.error.isEmpty() ? 0 : 1);
        ASSERT_EQ(order.Orders.size(), c.items);
        if (c.items > 0) {
            EXPECT_EQ(Features(order.Orders[0]), c.featuresOfFirst);
        }
        // The file name is kept unless the file could not be read.
        const bool read = c.error.isEmpty() || c.error.startsWith("Unknown");
        // Traced: unknown_root.xml was read, so its name stays; broken.xml and missing.xml give an
        // empty FileName.
        EXPECT_EQ(order.FileName(), read ? kPartner + c.file : QString());
    }
}

// Prolens values are translated after reading: side, marking, return, priority and trimmed powers.
// Elements with "_", child elements or no position element give no slot. Slot 12, the last of the
// 13, gets TemplateID "dptfl".
TEST(PartnerImport, ProlensFillsHeaderItemAndPostProcessedValues)
{
    TPartnerOrder order;
    order.SetFileName(kPartner + "prolens_good.xml");
    EXPECT_EQ(order.Order().clientOrderID, "P-4711");
    EXPECT_EQ(order.Order().generationInfo, "Partner 2.1");
    EXPECT_EQ(order.Order().generationDate, "14.12.2026");
    EXPECT_EQ(order.Client().ClientID, "K-9");
    EXPECT_EQ(order.Client().ClientName, "Optik Berg");
    EXPECT_EQ(order.Client().responseMail, "b@optik.de");
    ASSERT_EQ(order.Orders.size(), 1);
    const TOrderItemTag& item = order.Orders[0];
    EXPECT_EQ(item.deliveryDate, "20261220");
    EXPECT_EQ(item.referenceName, "Lisa Maier");
    EXPECT_EQ(order.Counter(), 12);
    const std::pair<const char*, const char*> values[] = {
        {"RL", "R"},           // rechts
        {"Markierung", ""},    // a point on the right lens is no marking
        {"Rueckgabe", "1"},    // mit
        {"Prioritaet", "3"},   // express
        {"Fv1", "-3.25"},      // trimmed
        {"FV", "-3.25"},       // the power goes to a new Fv slot
        {"Bemerkungen2", "<none>"},   // "_"
        {"Achse", "<none>"},   // holds an element, not text
        {"Unbekannt", "<none>"},   // no position element
    };
    for (const auto& [field, value] : values)
        EXPECT_EQ(Value(item, field), value) << field;
    EXPECT_EQ(item.ID[12].TemplateID, "dptfl");
}

TEST(PartnerImport, ProlensTakesTemplateIdsFromTheReferenceTable)
{
    QTemporaryDir dir;
    // The table is semicolon-separated with a "#" header line. Its row maps r0 to template
    // radiusbasecurve, DAT field RAD and PRO field R0.
    test::WriteBytes(dir.filePath("ref.txt"), "# source;template;DAT;PRO\r\nr0;radiusbasecurve;RAD;R0\r\n");
    TPartnerOrder order;
    order.SetReferenceTable(dir.filePath("ref.txt"));
    order.SetFileName(kPartner + "prolens_good.xml");
    const TOrderItemTag& item = order.Orders[0];
    EXPECT_EQ(Value(item, "R0"), "7.8");
    for (const TConfigurationTag& f : item.ID)
        if (f.PROField == "R0") {
            EXPECT_EQ(f.TemplateID, "radiusbasecurve");
            EXPECT_EQ(f.DATField, "RAD");
        }
}

// Spectaris fills order, client and address records. In Saentis files, articleName and articleID
// come from the item, and the material is slot 0.
TEST(PartnerImport, SpectarisAndSaentisRecords)
{
    TPartnerOrder order;
    order.SetFileName(kPartner + "spectaris_good.xml");
    EXPECT_EQ(order.Order().catalogID, "KEPO");
    EXPECT_EQ(order.Order().generationInfo, "Praxis 3.0");
    EXPECT_EQ(order.Client().ClientName, "Optik Berg");
    EXPECT_EQ(order.Address().city, "Freiburg");
    EXPECT_EQ(order.Address().isocountrycode, "DE");
    EXPECT_EQ(order.Counter(), 2);
    EXPECT_TRUE(order.Orders[0].active);
    EXPECT_EQ(order.Orders[0].clientOrderItemID, "17-1");
    EXPECT_EQ(order.Orders[0].ID[3].TemplateID, "radiusbasecurve");
    EXPECT_EQ(order.Orders[0].ID[3].selectedValue, "7,8");

    TPartnerOrder saentis;
    saentis.SetFileName(kPartner + "saentis_good.xml");
    ASSERT_EQ(saentis.Orders.size(), 1);
    EXPECT_EQ(saentis.Orders[0].articleName, "VANTO");
    EXPECT_EQ(saentis.Orders[0].articleID, "A-1");
    EXPECT_EQ(saentis.Orders[0].ID[0].TemplateID, "MAT");
    EXPECT_EQ(saentis.Orders[0].ID[0].selectedValue, "BOSTON XO");
}

// Both formats get 105 features. Only kMaxFeatures are kept and no error is raised. Slot 99 holds
// the hundredth value: "1" in the Spectaris file, and "99" (i = 99) in the Prolens file.
TEST(PartnerImport, FeaturesBeyondOneHundredAreDropped)
{
    QTemporaryDir dir;
    QByteArray spectaris = "<ORDER><ORDERITEM articleName=\"x\">";
    QByteArray prolens = "<ROOT><POSITION>";
    for (int i = 0; i < 105; ++i)
        spectaris += "<FEATURE templateID=\"f" + QByteArray::number(i) + "\" selectedValue=\"1\"/>";
    for (int i = 0; i < 105; ++i)
        prolens += "<R0>" + QByteArray::number(i) + "</R0>";
    test::WriteBytes(dir.filePath("s.xml"), spectaris + "</ORDERITEM></ORDER>");
    test::WriteBytes(dir.filePath("p.xml"), prolens + "</POSITION></ROOT>");
    for (const char* file : {"s.xml", "p.xml"}) {
        SCOPED_TRACE(file);
        TPartnerOrder order;
        order.SetFileName(dir.filePath(file));
        EXPECT_TRUE(order.Error().isEmpty());
        ASSERT_EQ(order.Orders.size(), 1);
        EXPECT_EQ(Features(order.Orders[0]), kMaxFeatures);
        EXPECT_EQ(order.Orders[0].ID[99].selectedValue, std::string(file) == "s.xml" ? "1" : "99");
    }
}

// A document written by TXMLOrder must read back with the same header, client, address, reference
// name with umlauts, and first three slots. AddToOrder takes "name=value" strings.
TEST(PartnerImport, OwnOrderDocumentReadsBack)
{
    QTemporaryDir dir;
    TXMLOrder writer;
    writer.SetOrder({"KEPO", "Katalog", "B-1", "M1", "Hersteller", "15.12.2026", "Praxis"});
    writer.SetClient({"K-1", "Optik Berg", "a@optik.de"});
    writer.SetAddress({"1", "delivery", "optician", "Optik Berg", "", "Weg 1", "79100", "Freiburg", "DE", "1", "2", "a@b"});
    ASSERT_EQ(writer.AddToOrder(QStringList{"radius=7.80", "diameter=9.60", "side=Rechts"}), kXmlOk);
    writer.Orders[0].articleName = "VANTO";
    writer.Orders[0].referenceName = "Jörg Ä.";
    ASSERT_EQ(writer.CreateXMLFile(dir.filePath("B.XML")), kXmlOk) << writer.Error().toStdString();
    TPartnerOrder reader;
    reader.SetFileName(dir.filePath("B.XML"));
    EXPECT_EQ(reader.Error(), "");
    EXPECT_EQ(reader.Order().clientOrderID, "B-1");
    EXPECT_EQ(reader.Order().supplierName, "Hersteller");
    EXPECT_EQ(reader.Client().responseMail, "a@optik.de");
    EXPECT_EQ(reader.Address().street, "Weg 1");
    ASSERT_EQ(reader.Orders.size(), 1);
    EXPECT_EQ(reader.Orders[0].referenceName, "Jörg Ä.");
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(reader.Orders[0].ID[i].TemplateID, writer.Orders[0].ID[i].TemplateID);
        EXPECT_EQ(reader.Orders[0].ID[i].selectedValue, writer.Orders[0].ID[i].selectedValue);
    }
}

// ---------------------------------------------------------------------------

struct LineCase {
    // The expected InputLine, InputErr and Bemerkung texts and the ACL flag for one item of one
    // file.
    const char* file;
    int item;
    QString line;
    QString error;
    QString remark;
    bool acl;
};

// The hot-key file turns feature values into the codes of the input line. Anything that cannot be
// coded goes to InputErr.
TEST(InputLine, PerFormat)
{
    const LineCase cases[] = {
        {"spectaris_good.xml", 0, "std van ra -2.50 bxo r7.80 dg9.6 e5  <Lisa M.< vb2 ", "/ unknownthing=42", "Bitte eilig", false},
        {"spectaris_good.xml", 1, "std tel la or -0.50 aclf gn r8.10 dg9.8 z-1.25 a180  <Otto< ", "", "", true},
        {"spectaris_missing.xml", 0, "   ", "Kein Hotkey für: Material / Unbekannter Untertyp=", "", false},
        {"prolens_good.xml", 0, "std van ra or bxo r7.80 dg9.6 <lisa m< 201226 ", "/ dptfl=-3.25", "eilig", false},
        {"saentis_good.xml", 0, "-2.50 +1.25 ", "", "EILIG", false},
        // trial-lens material, prism, oblate eccentricity, commission, engraving, bevel and an option
        {"prolens_options.xml", 0, "std van aclf  x-4  i <k 77< op ope1.5   punkta bev bb11 br0.3 md2 ", "", "", true},
    };
    for (const LineCase& c : cases) {
        SCOPED_TRACE(std::string(c.file) + " item " + std::to_string(c.item));
        TPartnerOrder order;
        order.SetFileName(kPartner + c.file);
        order.SetHotKeyFile(kPartner + "hotkeys.txt");
        // SetNumb chooses the item before InputLine is read.
        order.SetNumb(c.item);
        EXPECT_EQ(order.InputLine(), c.line);
        EXPECT_EQ(order.InputErr(), c.error);
        EXPECT_EQ(order.Bemerkung(), c.remark);
        EXPECT_EQ(order.ACL(), c.acl);
    }
}

TEST(InputLine, PreconditionsAndHotKeyFile)
{
    TPartnerOrder order;
    order.SetFileName(kPartner + "spectaris_good.xml");
    // spectaris_good.xml has two items, so index 2 is refused and Numb becomes -1.
    order.SetNumb(2);   // beyond the last item
    EXPECT_EQ(order.Numb(), -1);
    EXPECT_EQ(order.InputLine(), "INDEX-FEHLER");
    order.SetNumb(0);
    // Once a valid item is chosen but no hot-key table is loaded, the line is this marker text.
    EXPECT_EQ(order.InputLine(), "KEINE HOT-KEY-Tabelle");
    order.SetHotKeyFile(kPartner + "nothing-here.txt");
    // A hot-key file that does not exist is not kept.
    EXPECT_EQ(order.HotKeyFile(), "");
    order.SetHotKeyFile(kPartner + "hotkeys.txt");
    EXPECT_EQ(order.HotKeyFile(), kPartner + "hotkeys.txt");
    bool comment = false, twoCommas = false, upper = false;
    // Comment lines and lines with two commas give no entry, and entries are lower-cased.
    for (const THotkey& k : order.Hotkeys()) {
        comment = comment || k.Tabelle == "#";
        twoCommas = twoCommas || k.ID == "twocommas";
        upper = upper || (k.Tabelle == "linsentyp" && k.ID == "vanto");
    }
    EXPECT_FALSE(comment);
    EXPECT_FALSE(twoCommas);
    EXPECT_TRUE(upper);   // lines are lower-cased
}

// Each InputLine call appends the type to articleName again, so reading the line twice changes the
// item.
TEST(InputLine, ProtypeIsAppendedOnEveryRead)
{
    TPartnerOrder order;
    order.SetFileName(kPartner + "spectaris_good.xml");
    order.SetHotKeyFile(kPartner + "hotkeys.txt");
    order.SetNumb(1);
    order.InputLine();
    EXPECT_EQ(order.Orders[1].articleName, "standard-telk");
    order.InputLine();
    EXPECT_EQ(order.Orders[1].articleName, "standard-telktelk");
}

// The material has no hot key, and tint and the article type "nichts" are unknown. The radius
// "sieben" is passed on as text and the prism "1" is written as "p1.0".
TEST(InputLine, ValuesThatCannotBeCoded)
{
    QTemporaryDir dir;
    test::WriteBytes(dir.filePath("o.xml"),
                     "<ORDER><ORDERITEM articleName=\"nichts\" referenceName=\"R\">"
                     "<FEATURE templateID=\"material\" selectedValue=\"Glas\"/>"
                     "<FEATURE templateID=\"radiusbasecurve\" selectedValue=\"sieben\"/>"
                     "<FEATURE templateID=\"prism\" selectedValue=\"1\"/>"
                     "<FEATURE templateID=\"tint\" selectedValue=\"rot\"/>"
                     "</ORDERITEM></ORDER>");
    TPartnerOrder order;
    order.SetFileName(dir.filePath("o.xml"));
    order.SetHotKeyFile(kPartner + "hotkeys.txt");
    order.SetNumb(0);
    // An unreadable value is passed on as text; the prism goes before the commission.
    EXPECT_EQ(order.InputLine(), "  rsieben p1.0  <R< ");
    EXPECT_EQ(order.InputErr(), "Kein Hotkey für: Material / tint=rot/ Unbekannter Untertyp=nichts");
}

}  // namespace
}  // namespace kepo

namespace kepo {
namespace {

// One command case: arguments, exit code, exact standard output and a part of the error output.
struct CommandCase {
    QStringList args;
    int code;
    QString out;        // exact output
    QString errPart;    // a part of the error output; empty: none
};

// Each item prints "item N:" and its line, plus error, remark and option lines only when they are
// not empty. Arguments may come in any order. Bad input gives exit code 1 with the reason on the
// error stream, and --help prints ImportOrderHelp().
TEST(ImportOrderCommand, PrintsTheLinePerItem)
{
    const QString hot = kPartner + "hotkeys.txt";
    const CommandCase cases[] = {
        {{kPartner + "spectaris_good.xml", "--hotkeys", hot},
         0,
         "item 1: standard-vanto\nline: std van ra -2.50 bxo r7.80 dg9.6 e5  <Lisa M.< vb2 \nerror: / unknownthing=42\n"
         "remark: Bitte eilig\noption: vb=2\n"
         "item 2: standard-\nline: std tel la or -0.50 aclf gn r8.10 dg9.8 z-1.25 a180  <Otto< \n",
         ""},
        {{"--hotkeys", hot, kPartner + "saentis_good.xml"}, 0, "item 1: VANTO\nline: -2.50 +1.25 \nremark: EILIG\n", ""},
        {{kPartner + "unknown_root.xml", "--hotkeys", hot}, 1, "", "Unknown XML-Order format [Bestellung]"},
        {{kPartner + "missing.xml", "--hotkeys", hot}, 1, "", "does not exist"},
        {{kPartner + "spectaris_good.xml"}, 1, "", "--hotkeys FILE are needed"},
        {{kPartner + "spectaris_good.xml", "--hotkeys", kPartner + "none.txt"}, 1, "", "hot-key file"},
        {{kPartner + "spectaris_good.xml", "--hotkeys", hot, "--colour"}, 1, "", "unexpected argument \"--colour\""},
        {{"--help"}, 0, ImportOrderHelp(), ""},
    };
    for (const CommandCase& c : cases) {
        SCOPED_TRACE(c.args.join(' ').toStdString());
        QString out, err;
        QTextStream o(&out), e(&err);
        EXPECT_EQ(RunImportOrder(c.args, o, e), c.code);
        // The streams are flushed so their buffered text reaches out and err before the
        // comparison.
        o.flush();
        e.flush();
        EXPECT_EQ(out, c.out);
        if (c.errPart.isEmpty()) EXPECT_EQ(err, "");
        else EXPECT_TRUE(err.contains(c.errPart)) << err.toStdString();
    }
}

}  // namespace
}  // namespace kepo
