/*
 * Tests how TXMLOrder builds an order document. A header, a customer and an address are set, and
 * items are added either as filled tags or as lists of name=value lines. CreateXMLFile then checks
 * these parts and writes the file. Two tests compare the written bytes with stored expected
 * documents; the others look at parts of the text, the returned codes, the Error text and the
 * OnError callback. The remaining tests cover how a reference table maps data-list names to
 * template IDs, and how the file name and folder are built from a time stamp.
 */
#include "order_exchange/xml_order.h"
#include "platform/text_file.h"
#include "test_support.h"

#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>

#include <gtest/gtest.h>

using namespace kepo;
using kepo::test::kOrderData;
using kepo::test::ReadBytes;
using kepo::test::WriteBytes;

namespace {

// Only catalogID is set; the tests pass a version text there.
TOrderTag Header(const QString& version)
{
    TOrderTag h;
    h.catalogID = version;
    return h;
}

TAdressTag AddressOf(const QString& street, const QString& zip, const QString& city, const QString& country,
                     const QString& phone = {}, const QString& fax = {})
{
    TAdressTag a;
    a.ID = QStringLiteral("1");
    a.street = street;
    a.zip = zip;
    a.city = city;
    a.isocountrycode = country;
    a.phone = phone;
    a.fax = fax;
    return a;
}

// Writes one slot of the item's fixed feature array and leaves the other slots as they are.
void SetFeature(TOrderItemTag& item, int slot, const QString& id, const QString& value)
{
    item.ID[slot].TemplateID = id;
    item.ID[slot].selectedValue = value;
}

// Header, customer and address all set: what CreateXMLFile needs.
TXMLOrder ReadyOrder()
{
    TXMLOrder o;
    o.SetOrder(Header("1.0.0.0"));
    o.SetClient({"4711", "Augenoptik Müller", "info@mueller-optik.de"});
    o.SetAddress(AddressOf("Hauptstraße 5", "80331", "München", "DE", "089 123", "089 124"));
    return o;
}

class XmlOrderTest : public ::testing::Test {
protected:
    QTemporaryDir dir;
    // The default file name follows the B-plus-date-time pattern that OrderDocumentName produces.
    QString file(const QString& name = "B2026-12-15-10-03-59.XML") const { return dir.filePath(name); }
};

TEST_F(XmlOrderTest, RigidOrderIsWrittenAsTheDocumentByHand)
{
    TXMLOrder o = ReadyOrder();
    TOrderItemTag item;
    item.articleName = "VANTO-MAC";
    item.adressID = "1";
    item.referenceID = "1";
    item.clientOrderItemID = "14";
    item.referenceName = "Frau Weiß";
    // Features go into chosen slots with gaps between them. The notice holds quotes, an ampersand
    // and angle brackets that the writer has to escape.
    SetFeature(item, 3, "EyeSide", "Rechts");
    SetFeature(item, 4, "CLTYPE", "VANTO");
    SetFeature(item, 5, "CLGEOM", "MAC");
    SetFeature(item, 8, "EXCHANGE", "m.R.");
    SetFeature(item, 9, "USAGE", "ACL");
    SetFeature(item, 12, "BaseCurve", "7,80");
    SetFeature(item, 13, "Diameter", "9,60");
    SetFeature(item, 14, "Notice", "Bitte \"eilig\" & <sorgfältig>");
    ASSERT_EQ(o.AddToOrder(item), 0);

    // The file must match the stored document byte for byte, including encoding and line ends.
    ASSERT_EQ(o.CreateXMLFile(file()), 0) << o.Error().toStdString();
    EXPECT_EQ(o.Error(), "");
    EXPECT_EQ(ReadBytes(file()), ReadBytes(kOrderData + "/rigid.XML"));
}

TEST_F(XmlOrderTest, SoftReverseAndMultifocalItemsFromDataListsAndAReferenceTable)
{
    // The table has a comment header line, spaces around some fields, and a line with a minus as
    // template ID.
    WriteBytes(dir.filePath("refs.txt"), ToAnsi("# Quelle;Template;DAT;PRO\r\n"
                                                "typ;CLTYPE;TYP;TYP\r\n"
                                                "uTyp ; CLGEOM ; UTYP ; UTYP\r\n"
                                                "r0;BaseCurve;R0;RADIUS\r\n"
                                                "sph;Power;SPH;SPH\r\n"
                                                "r0fl;-;R0FL;R0FL\r\n"));
    TXMLOrder o;
    o.SetReferenceTable(dir.filePath("refs.txt"));
    ASSERT_EQ(o.ReferenceTable(), dir.filePath("refs.txt"));
    o.SetOrder(Header("1.0.0.0 beta"));
    o.SetClient({"0815", "Optik Jäger & Söhne", ""});
    o.SetAddress(AddressOf("Rüdesheimer Straße 12", "8001", "Zürich", "CH"));

    struct Item {
        QStringList lines;
        const char* article;
        const char* reference;
        const char* delivery;
    };
    const Item items[] = {
        {{"typ=Weiche Linse", "UTYP = Vastra 54", "R0=8,60", "sph=-2,75"}, "Weiche Linse-Vastra 54", "Kunde Öztürk", ""},
        {{"typ=noxFlat-REVERSE", "uTyp=RT", "USAGE=ECL", "r0=8,25"}, "noxFlat-REVERSE-RT", "", "24.12.2026"},
        {{"Typ=Sollanta", "ADD=+2,00"}, "Sollanta", "Herr Groß", ""},
    };
    for (const Item& it : items) {
        ASSERT_EQ(o.AddToOrder(it.lines), 0);
        // The item just added is edited in place through Orders, after its features were filled
        // from the lines.
        TOrderItemTag& added = o.Orders.last();
        added.active = false;   // written as "1" all the same
        added.articleName = QString::fromUtf8(it.article);
        added.adressID = added.referenceID = "1";
        added.clientOrderItemID = "9";
        added.referenceName = QString::fromUtf8(it.reference);
        added.deliveryDate = it.delivery;
    }
    EXPECT_EQ(o.Orders[0].ID[1].Field, "UTYP");   // the source name is kept
    ASSERT_EQ(o.CreateXMLFile(file()), 0) << o.Error().toStdString();
    EXPECT_EQ(ReadBytes(file()), ReadBytes(kOrderData + "/three_kinds.XML"));
}

TEST_F(XmlOrderTest, OrderWithoutItemsWritesAnEmptyItemList)
{
    TXMLOrder o = ReadyOrder();
    // An order with no items is still written, ending in a self-closing item list.
    ASSERT_EQ(o.CreateXMLFile(file()), 0);
    const QString text = FromAnsi(ReadBytes(file()));
    EXPECT_TRUE(text.endsWith("</CLIENT><ORDERITEMS/></ORDER>\r\n")) << text.toStdString();
}

TEST_F(XmlOrderTest, AllHundredSlotsAreWrittenInSlotOrder)
{
    TXMLOrder o = ReadyOrder();
    QStringList lines;
    // kMaxFeatures lines fill every slot; each value is twice its index, so slot 99 holds 198.
    for (int i = 0; i < kMaxFeatures; ++i)
        lines << QStringLiteral("F%1=%2").arg(i).arg(i * 2);
    ASSERT_EQ(o.AddToOrder(lines), 0);
    ASSERT_EQ(o.CreateXMLFile(file()), 0);
    const QString text = FromAnsi(ReadBytes(file()));
    EXPECT_EQ(text.count("<Feature "), kMaxFeatures);
    EXPECT_TRUE(text.contains("quantity=\"1\"><Feature templateID=\"F0\" selectedValue=\"0\"/><Feature templateID=\"F1\""));
    EXPECT_TRUE(text.contains("<Feature templateID=\"F99\" selectedValue=\"198\"/></CONFIGURATION>"));
}

TEST_F(XmlOrderTest, DataListBeyondHundredLinesFailsWithTheLineRead)
{
    TXMLOrder o;
    QStringList lines;
    // One line more than there are slots, so the last line, F100, cannot be stored.
    for (int i = 0; i <= kMaxFeatures; ++i)
        lines << QStringLiteral("F%1=x").arg(i);
    QStringList errors;
    // OnError receives the order itself once the error text is set, so the handler can read Error.
    o.OnError = [&errors](TXMLOrder* sender) { errors << sender->Error(); };
    EXPECT_EQ(o.AddToOrder(lines), -1);
    EXPECT_EQ(errors, QStringList{"Exception while reading data list line [F100=x] !..."});
    // The item stays in Orders with its first hundred features filled, even though -1 is returned.
    ASSERT_EQ(o.Orders.size(), 1);
    EXPECT_EQ(o.Orders[0].ID[99].TemplateID, "F99");
}

TEST_F(XmlOrderTest, DataListLineWithoutEqualsSignStopsTheItem)
{
    TXMLOrder o;
    // A line without an equals sign ends reading with -2. The feature before it is kept, and
    // nothing after it is read.
    EXPECT_EQ(o.AddToOrder(QStringList{"r0=7,80", "kaputt", "dg=9,6"}), -2);
    EXPECT_EQ(o.Error(), "Row in Datalist empty !...");
    ASSERT_EQ(o.Orders.size(), 1);
    EXPECT_EQ(o.Orders[0].ID[0].selectedValue, "7,80");
    EXPECT_EQ(o.Orders[0].ID[1].TemplateID, "");
}

TEST_F(XmlOrderTest, FailedChecksGiveTheirCodesAndWriteNothing)
{
    struct Case {
        const char* name;
        std::function<void(TXMLOrder&)> spoil;
        QString target;   // empty: the default file
        int code;
        QString error;
    };
    const QString missing = dir.filePath("nicht/da");
    // Codes: -2 for a missing folder; -3, -4 and -5 for a missing header, customer and address; -6
    // for an item without any feature; -1 when writing itself fails.
    const Case cases[] = {
        {"missing folder", [](TXMLOrder&) {}, missing + "/B.XML", -2,
         "Directory [" + QDir::toNativeSeparators(missing) + "] does not exist !..."},
        {"no header", [](TXMLOrder& o) { o.SetOrder({}); }, {}, -3, "Variable \"Order\" not inizializized !..."},
        {"no customer", [](TXMLOrder& o) { o.SetClient({}); }, {}, -4, "Variable \"Client\" not initializized !..."},
        {"no address", [](TXMLOrder& o) { o.SetAddress({}); }, {}, -5, "Variable \"Address\" not initializized !..."},
        {"item without feature",
         [](TXMLOrder& o) {
             // The first item is valid and the second has none. The error names position 1, so
             // positions count from 0.
             TOrderItemTag full;
             SetFeature(full, 0, "CLTYPE", "TELK");
             o.AddToOrder(full);
             o.AddToOrder(TOrderItemTag());
         },
         {}, -6, "Exception while creating XML-position [1] !..."},
        {"target is a folder", [](TXMLOrder&) {}, "", -1, "Exception while creating XML-Scipt !..."},
    };
    for (const Case& c : cases) {
        TXMLOrder o = ReadyOrder();
        c.spoil(o);
        // A null target means the default file, while an empty but non-null one means the
        // temporary folder itself, which cannot be written as a file.
        const QString target = c.target.isNull() ? file() : c.target.isEmpty() ? dir.path() : c.target;
        int raised = 0;
        // Every failure must call OnError exactly once.
        o.OnError = [&raised](TXMLOrder*) { ++raised; };
        EXPECT_EQ(o.CreateXMLFile(target), c.code) << c.name;
        EXPECT_EQ(o.Error(), c.error) << c.name;
        EXPECT_EQ(raised, 1) << c.name;
        // No case leaves a file at the default path, not even a partial one.
        EXPECT_FALSE(QFileInfo::exists(file())) << c.name;
    }
}

TEST_F(XmlOrderTest, FailedCheckKeepsTheOrderSoTheCallerCanMendIt)
{
    TXMLOrder o = ReadyOrder();
    TOrderItemTag item;
    SetFeature(item, 0, "CLTYPE", "TELK");
    o.AddToOrder(item);
    // Clearing the customer makes the write fail but keeps the items, so the same order can be
    // written once the customer is set again.
    o.SetClient({});
    ASSERT_EQ(o.CreateXMLFile(file()), -4);
    o.SetClient({"4711", "Augenoptik Müller", ""});
    EXPECT_EQ(o.CreateXMLFile(file()), 0);
    EXPECT_EQ(o.Error(), "");
    EXPECT_TRUE(FromAnsi(ReadBytes(file())).contains("templateID=\"CLTYPE\" selectedValue=\"TELK\""));
}

TEST_F(XmlOrderTest, ResetAllClearsHeaderCustomerAndItemsButKeepsTheAddress)
{
    TXMLOrder o = ReadyOrder();
    // ResetAll also sets the format back to otSpectaris.
    o.SetXMLFormat(TXMLOrderType::otMiller);
    o.AddToOrder(TOrderItemTag());
    o.SetError("alt");
    o.ResetAll();
    EXPECT_EQ(o.XMLFormat(), TXMLOrderType::otSpectaris);
    EXPECT_TRUE(o.Orders.isEmpty());
    EXPECT_EQ(o.Error(), "");
    EXPECT_EQ(o.Address().city, "München");
    // With the header cleared, writing fails at the header check with -3, even though the address
    // survived.
    EXPECT_EQ(o.CreateXMLFile(file()), -3);
}

TEST_F(XmlOrderTest, ReplacingAnEarlierDocumentLeavesOnlyTheNewOne)
{
    // An older, larger file at the same path must be overwritten completely, with no extra file
    // left in the folder.
    WriteBytes(file(), QByteArray(5000, 'x'));
    TXMLOrder o = ReadyOrder();
    ASSERT_EQ(o.CreateXMLFile(file()), 0);
    const QByteArray bytes = ReadBytes(file());
    EXPECT_TRUE(bytes.startsWith("<?xml version=\"1.0\"?>\r\n<!-- Bestelldatei  -->\r\n<ORDER "));
    // Five x characters in a row would point to old content left after the new end.
    EXPECT_FALSE(bytes.contains('x' + QByteArray("xxxx")));
    EXPECT_EQ(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(file()).fileName()});
}

TEST_F(XmlOrderTest, ReferenceTableLines)
{
    WriteBytes(dir.filePath("refs.txt"), "r0;-;R0;R0\r\n"
                                         "R0;CL_R0;R0;RADIUS\r\n"
                                         "  dg ; CL_DG ; DG ; DURCH \r\n"
                                         "#dg;ALT;x;y\r\n"
                                         "sph;CL_SPH;SPH;SPH # comment\r\n");
    TXMLOrder o;
    o.SetReferenceTable(dir.filePath("refs.txt"));
    ASSERT_EQ(o.References().size(), 2);
    EXPECT_EQ(o.References()[1].Field, "dg");
    EXPECT_EQ(o.References()[1].PROField, "DURCH");
    // x has no entry, so its template ID is its own name. Lookup ignores case, and Field keeps the
    // name as written in the line.
    ASSERT_EQ(o.AddToOrder(QStringList{"r0=7,8", "DG=9,6", "x=1"}), 0);
    EXPECT_EQ(o.Orders[0].ID[0].TemplateID, "CL_R0");
    EXPECT_EQ(o.Orders[0].ID[1].TemplateID, "CL_DG");
    EXPECT_EQ(o.Orders[0].ID[2].TemplateID, "x");
    EXPECT_EQ(o.Orders[0].ID[1].Field, "DG");
}

TEST_F(XmlOrderTest, ReferenceTableThatCannotBeSplitStopsWithTheCountRead)
{
    // The third line has only two fields and cannot be split. Reading stops there, the one entry
    // stored before it stays, and the error names that count, 1.
    WriteBytes(dir.filePath("refs.txt"), "r0;CL_R0;R0;RADIUS\r\nr1;-;x;x\r\ndg;CL_DG\r\nsph;CL_SPH;S;S\r\n");
    TXMLOrder o;
    o.SetReferenceTable(dir.filePath("refs.txt"));
    EXPECT_EQ(o.Error(), "Exception while reading reference table in line [1] !...");
    EXPECT_EQ(o.ReferenceTable(), "");
    EXPECT_EQ(o.References().size(), 1);
}

TEST_F(XmlOrderTest, MissingReferenceTableChangesNothingButTheName)
{
    WriteBytes(dir.filePath("refs.txt"), "r0;CL_R0;R0;RADIUS\r\n");
    TXMLOrder o;
    o.SetReferenceTable(dir.filePath("refs.txt"));
    // A missing file clears only the table name; the entries from the earlier table stay, and no
    // error is set.
    o.SetReferenceTable(dir.filePath("fehlt.txt"));
    EXPECT_EQ(o.ReferenceTable(), "");
    EXPECT_EQ(o.References().size(), 1);
    EXPECT_EQ(o.Error(), "");
}

TEST(OrderDocumentPathTest, NameAndFolder)
{
    // The name is B, then the date and time joined by dashes with two digits per field, then .XML.
    const QDateTime when(QDate(2014, 5, 7), QTime(16, 3, 59));
    EXPECT_EQ(OrderDocumentName(when), "B2014-05-07-16-03-59.XML");
    EXPECT_EQ(OrderDocumentName(QDateTime(QDate(2026, 1, 2), QTime(0, 4, 5))), "B2026-01-02-00-04-05.XML");
    // The configured folder may start with backslashes and use them as separators. They become
    // slashes and are joined to the base without a doubled separator, and an empty folder gives
    // the base itself.
    EXPECT_EQ(OrderDocumentPath("/opt/kepo", "\\EXPORT", when), "/opt/kepo/EXPORT/B2014-05-07-16-03-59.XML");
    EXPECT_EQ(OrderDocumentPath("/opt/kepo/", "\\\\Daten\\Export", when),
              "/opt/kepo/Daten/Export/B2014-05-07-16-03-59.XML");
    EXPECT_EQ(OrderDocumentPath("/opt/kepo", "", when), "/opt/kepo/B2014-05-07-16-03-59.XML");
}

}  // namespace
