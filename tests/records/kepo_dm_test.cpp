// Fitting-record store: the data-packet file, the record operations and the
// behaviour on damaged files.
#include "records/kepo_dm.h"

#include "platform/locale_info.h"
#include "records_test_support.h"

#include <QDir>
#include <QFileInfo>

namespace kepo {
namespace {

using test::ReadAll;
using test::WriteAll;

// The path comes from a build-time define; the tests work only on copies of it.
const QString kFixture = QStringLiteral(KEPO_TEST_DATA_DIR "/records/KEPODB.XML");

class KepoDMTest : public ::testing::Test, public test::RecordsFixture {
protected:
    // A comma separator makes stored numbers read as "7,8".
    void SetUp() override { SetDecimalSeparatorOverride(','); }
    void TearDown() override { SetDecimalSeparatorOverride(QChar()); }

    QString file() const { return path("KEPODB.XML"); }
    // A store on a copy of the hand-written fixture.
    void OpenFixture(TKepoDM1& dm)
    {
        ASSERT_TRUE(QFile::copy(kFixture, file()));
        dm.setDataBaseName(file());
        ASSERT_EQ(dm.DBStatus(), 0);
    }
};

// Key fields of the fixture's first record; several tests search with them.
const QStringList kMueller = {"Kunde=Müller-Lüdenscheidt", "Kommission=K&1", "GebDat=01.02.1960",
                              "AnpDat=03.04.2020",         "AnpZeit=10:15",  "Auge=OD"};

TEST_F(KepoDMTest, HandWrittenFileIsReadWithUmlautsAndEmptyFields)
{
    TKepoDM1 dm;
    OpenFixture(dm);
    // The key upper-cases the name and drops its blanks, then joins name, commission, birth date,
    // fitting date, fitting time and eye, each followed by '|'.
    EXPECT_EQ(dm.Search(kMueller), QString::fromUtf8("MÜLLER-LÜDENSCHEIDT|K&1|01.02.1960|03.04.2020|10:15|OD|"));
    EXPECT_EQ(dm.RecordCount(), 2);
    EXPECT_EQ(dm.GetStatus(), 10);
    EXPECT_EQ(dm.GetDataField("KUNDE"), QString::fromUtf8("Müller-Lüdenscheidt"));
    // The key holds a commission, yet the stored commission field is empty, so fields read apart
    // from the key.
    EXPECT_EQ(dm.GetDataField("kommission"), "");
    EXPECT_EQ(dm.GetDataField("anpasser"), QString::fromUtf8("Jörg"));
    EXPECT_EQ(dm.GetDataField("acl_r0"), "7,8");
    EXPECT_EQ(dm.GetDataField("acl_sph"), "-3,25");
    EXPECT_EQ(dm.GetDataField("acl_zf"), "2");
    // Boolean fields read "-1" for true and "0" for false.
    EXPECT_EQ(dm.GetDataField("acl_bev"), "-1");
    EXPECT_EQ(dm.GetDataField("ecl_r0"), "");
    // An unknown field name gives an empty text, not a failure.
    EXPECT_EQ(dm.GetDataField("no_such_field"), "");

    // A key written with ß is found from the name as typed, and the
    // exponent form of a double is read.
    EXPECT_FALSE(dm.Search({"kunde=weiß", "auge=os"}).isEmpty());
    EXPECT_EQ(dm.GetStatus(), 20);
    EXPECT_EQ(dm.GetDataField("ecl_dptfl"), "0,25");
    EXPECT_EQ(dm.GetDataField("ecl_bev"), "0");
}

TEST_F(KepoDMTest, GetDataSetListsFieldsAndTheDatesOfTheKey)
{
    TKepoDM1 dm;
    OpenFixture(dm);
    ASSERT_FALSE(dm.Search(kMueller).isEmpty());
    QStringList data = {"first=1"};
    // GetDataSet appends to the list, keeping what was there. Key, birth date, fitting time,
    // fitting date and status come first, then fields under their short names, such as r0 for
    // acl_r0.
    ASSERT_EQ(dm.GetDataSet(data), 0);
    ASSERT_GE(data.size(), 6);
    EXPECT_EQ(data[0], "first=1");
    EXPECT_TRUE(data[1].startsWith("key="));
    EXPECT_EQ(data[2], "GebDat=01.02.1960");
    EXPECT_EQ(data[3], "anpZeit=10:15");
    EXPECT_EQ(data[4], "anpDat=03.04.2020");
    EXPECT_EQ(data[5], "status=10");
    EXPECT_TRUE(data.contains("r0=7,8"));
    EXPECT_TRUE(data.contains("typ=VANTO"));
    EXPECT_TRUE(data.contains("br_sph=-3"));
    EXPECT_FALSE(data.contains("kommission="));   // empty fields are left out
}

TEST_F(KepoDMTest, ReadThenWrittenFileReadsBackIdentically)
{
    TDataPacket first;
    QString error;
    ASSERT_TRUE(ReadDataPacket(ReadAll(kFixture), first, error)) << error.toStdString();
    ASSERT_TRUE(WriteDataPacket(file(), first, error));
    TDataPacket second;
    ASSERT_TRUE(ReadDataPacket(ReadAll(file()), second, error)) << error.toStdString();
    // Field lists are compared with == rather than EXPECT_EQ.
    EXPECT_TRUE(first.fields == second.fields);
    EXPECT_EQ(first.rows, second.rows);
    // DataPacketBytes yields exactly the bytes WriteDataPacket put in the file.
    EXPECT_EQ(DataPacketBytes(second), ReadAll(file()));

    // Through the store: a record appended and folded in on Close.
    TKepoDM1 dm;
    dm.setDataBaseName(file());
    // The customer name mixes quote, angle-bracket and ampersand characters, which the XML file
    // must escape. 10 is the status.
    ASSERT_EQ(dm.Append({"kunde=O'Neil <&> \"Zoë\"", "auge=OS", "r0=7,65", "typ=ZU 2"}, 10), 0);
    dm.Close();
    // Close folds the journal into the file and removes it.
    EXPECT_FALSE(QFileInfo::exists(dm.JournalName()));
    TKepoDM1 again;
    again.setDataBaseName(file());
    // The search text lacks the name's blanks and is lower-cased, yet builds the same key.
    ASSERT_FALSE(again.Search({"kunde=o'neil<&>\"zoë\"", "auge=os"}).isEmpty());
    EXPECT_EQ(again.GetDataField("kunde"), QString::fromUtf8("O'Neil <&> \"Zoë\""));
    EXPECT_EQ(again.GetDataField("acl_r0"), "7,65");
    EXPECT_EQ(again.RecordCount(), 3);
}

TEST_F(KepoDMTest, MissingFileIsCreatedEmptyWithAllFields)
{
    TKepoDM1 dm;
    // Setting the name of a missing file creates it, empty but with the full field list.
    dm.setDataBaseName(file());
    EXPECT_EQ(dm.DBStatus(), 0);
    TDataPacket packet;
    QString error;
    ASSERT_TRUE(ReadDataPacket(ReadAll(file()), packet, error));
    // All 118 fields are written; the indexes checked below pin their order and types.
    ASSERT_EQ(packet.fields.size(), 118);
    EXPECT_EQ(packet.fields[0].name, "key");
    EXPECT_EQ(packet.fields[0].width, 300);
    EXPECT_EQ(packet.fields[53].name, "acl_lob");
    EXPECT_EQ(packet.fields[40].type, TFieldType::Boolean);   // acl_bev
    EXPECT_EQ(packet.fields[117].name, "auge");
    EXPECT_TRUE(packet.rows.empty());

    TKepoDM1 nowhere;
    nowhere.setDataBaseName(path("missing/folder/KEPODB.XML"));
    // A file that can't be created gives status -1.
    EXPECT_EQ(nowhere.DBStatus(), -1);
}

struct KeyCase {
    const char* name;
    QStringList data;
    const char* key;
};

// Failure output shows the case name instead of the raw struct.
void PrintTo(const KeyCase& c, std::ostream* os) { *os << c.name; }

class BuildKeyTest : public ::testing::TestWithParam<KeyCase> {};

TEST_P(BuildKeyTest, Key)
{
    EXPECT_EQ(TKepoDM1::BuildKey(GetParam().data), QString::fromUtf8(GetParam().key));
}

// Test names come from the case names.
INSTANTIATE_TEST_SUITE_P(
    Cases, BuildKeyTest,
    ::testing::Values(
        KeyCase{"AllParts", {"auge=OD", "kunde=Anna Berg", "anpzeit=9:05", "gebdat=1.1.80", "anpdat=2.2.20", "kommission=k 7"},
                "ANNABERG|K7|1.1.80|2.2.20|9:05|OD|"},
        KeyCase{"NoBirthDate", {"Kunde=Berg", "Kommission=1", "AnpDat=2.2.20", "AnpZeit=9", "Auge=OS"}, "BERG|1||2.2.20|9|OS|"},
        KeyCase{"NamesWithBlanksAndCase", {"K unde = x", "AUGE=os"}, "X|||||OS|"},
        KeyCase{"FirstEntryWins", {"kunde=a", "kunde=b"}, "A||||||"},
        KeyCase{"Umlauts", {"kunde=Jürgen Weiß"}, "JÜRGENWEIß||||||"},
        KeyCase{"Empty", {}, "||||||"}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(KepoDMTest, NamesDifferingInCaseOrBlanksFindTheSameRecord)
{
    TKepoDM1 dm;
    dm.setDataBaseName(file());
    // An empty store finds nothing and returns an empty key.
    ASSERT_EQ(dm.Search({"kunde=Anna Berg"}), "");
    ASSERT_EQ(dm.Append({"kunde=Anna Berg", "auge=OD"}, 10), 0);
    // Names and values differing in case reach the same key, so the same record is found.
    EXPECT_EQ(dm.Search({"KUNDE=annaberg", "Auge=od"}), "ANNABERG|||||OD|");
    // Extra blanks in the name and blanks inside the eye value are dropped.
    EXPECT_EQ(dm.Search({"kunde=Anna  Berg", "auge=O D"}), "ANNABERG|||||OD|");
    // One record per key.
    EXPECT_EQ(dm.Append({"kunde=ANNA BERG", "auge=od"}, 10), -1);
}

TEST_F(KepoDMTest, FillingRulesOfAppendAndEdit)
{
    TKepoDM1 dm;
    dm.setDataBaseName(file());
    // Append maps short names to acl_ fields, while br_sph keeps its own name. Unknown names,
    // empty entries and blanks around a name are ignored.
    const QStringList trial = {"kunde=Berg", "auge=OD", "typ=VANTO", "utyp=MAC", "mat=FSA 100", "rga=m.R.",
                               "zf=3",       "r0=7,8",  "eps=?",     "dg=9.6",   "bev=?",       "nml=1,415",
                               "br_sph=-2,5", "ausf=Spezial", "dptfl=abc", "unknown=1", "", "sph = -3"};
    // Unknown and empty entries don't make Append fail.
    ASSERT_EQ(dm.Append(trial, 10), 0);
    EXPECT_EQ(dm.GetDataField("acl_typ"), "VANTO");
    EXPECT_EQ(dm.GetDataField("acl_utyp"), "MAC");
    EXPECT_EQ(dm.GetDataField("acl_mat"), "FSA 100");
    EXPECT_EQ(dm.GetDataField("acl_rga"), "m.R.");
    EXPECT_EQ(dm.GetDataField("acl_zf"), "3");
    EXPECT_EQ(dm.GetDataField("acl_r0"), "7,8");
    EXPECT_EQ(dm.GetDataField("acl_eps"), "");     // "?" leaves the field empty
    // A dot in the input is accepted and stored, then read back with the comma separator.
    EXPECT_EQ(dm.GetDataField("acl_dg"), "9,6");
    EXPECT_EQ(dm.GetDataField("acl_bev"), "0");    // "?" is false
    EXPECT_EQ(dm.GetDataField("acl_nml"), "1,415");
    // "sph = -3" still reaches acl_sph, since the blanks around the name are dropped.
    EXPECT_EQ(dm.GetDataField("acl_sph"), "-3");
    EXPECT_EQ(dm.GetDataField("br_sph"), "-2,5");
    EXPECT_EQ(dm.GetDataField("ecl_ausf"), "");    // Append ignores ausf
    EXPECT_EQ(dm.GetDataField("acl_dptfl"), "");   // no number, not stored
    EXPECT_EQ(dm.GetStatus(), 10);

    // The final lens on the same record keeps the fitting lens.
    ASSERT_FALSE(dm.Search(trial).isEmpty());
    // Edit writes the short names into ecl_ fields, so the acl_ fields of the fitting lens stay as
    // Append left them.
    const QStringList final = {"kunde=Berg", "auge=OD", "typ=TELK", "zf=5", "r0=7,7", "r0st=?", "bev=1",
                               "nml=1,5",    "ausf=Spezial", "br_sph=-9", "mat=Boston"};
    ASSERT_EQ(dm.Edit(final, 20), 0);
    EXPECT_EQ(dm.GetStatus(), 20);
    EXPECT_EQ(dm.GetDataField("acl_r0"), "7,8");
    EXPECT_EQ(dm.GetDataField("acl_typ"), "VANTO");
    EXPECT_EQ(dm.GetDataField("acl_zf"), "3");     // zf only for the fitting lens
    EXPECT_EQ(dm.GetDataField("ecl_typ"), "TELK");
    EXPECT_EQ(dm.GetDataField("ecl_r0"), "7,7");
    // "bev=1" is stored as true and reads "-1".
    EXPECT_EQ(dm.GetDataField("ecl_bev"), "-1");
    EXPECT_EQ(dm.GetDataField("ecl_ausf"), "Spezial");
    EXPECT_EQ(dm.GetDataField("ecl_mat"), "Boston");
    EXPECT_EQ(dm.GetDataField("ecl_n"), "");       // never written
    EXPECT_EQ(dm.GetDataField("br_sph"), "-2,5");  // Edit leaves the refraction

    // "?" leaves a field unchanged on Edit.
    ASSERT_EQ(dm.Edit({"kunde=Berg", "auge=OD", "r0=?"}, 20), 0);
    EXPECT_EQ(dm.GetDataField("ecl_r0"), "7,7");
    // Strings are cut to their field width.
    ASSERT_EQ(dm.Append({"kunde=" + QString(40, 'x'), "auge=OS"}, 10), 0);
    EXPECT_EQ(dm.GetDataField("kunde"), QString(30, 'x'));
}

TEST_F(KepoDMTest, EditNeedsARecordFoundBySearch)
{
    TKepoDM1 dm;
    dm.setDataBaseName(file());
    // Edit with no current record fails even when the store is empty.
    EXPECT_EQ(dm.Edit({"kunde=A"}, 10), -1);   // no records
    ASSERT_EQ(dm.Append({"kunde=A"}, 10), 0);
    EXPECT_EQ(dm.Search({"kunde=B"}), "");
    EXPECT_EQ(dm.Edit({"kunde=B"}, 20), -1);   // nothing current: no other record is overwritten
    ASSERT_FALSE(dm.Search({"kunde=A"}).isEmpty());
    // The failed Edit left A's status at 10.
    EXPECT_EQ(dm.GetStatus(), 10);
}

TEST_F(KepoDMTest, WritesGoToTheJournalAndAreFoldedInOnNextOpen)
{
    {
        TKepoDM1 dm;
        dm.setDataBaseName(file());
        // Each Append and Edit adds a line to the journal rather than rewriting the file.
        ASSERT_EQ(dm.Append({"kunde=A", "r0=7,1"}, 10), 0);
        ASSERT_EQ(dm.Append({"kunde=B", "r0=7,2"}, 10), 0);
        ASSERT_FALSE(dm.Search({"kunde=A"}).isEmpty());
        ASSERT_EQ(dm.Edit({"kunde=A", "r0=7,3"}, 20), 0);
        EXPECT_TRUE(QFileInfo::exists(dm.JournalName()));
        // Simulated crash: the journal is left behind with a line cut short.
        QFile j(dm.JournalName());
        ASSERT_TRUE(j.open(QIODevice::Append));
        // A row cut off mid-attribute, as an interrupted write would leave it.
        j.write("<ROW key=\"C|||||\" sta");
        j.close();
        const QByteArray journal = ReadAll(dm.JournalName());
        TKepoDM1 other;   // a second program reads file and journal
        other.setDataBaseName(file());
        // The second store reads the file plus the journal, skipping the cut line, and sees the
        // Edit made by the first.
        ASSERT_FALSE(other.Search({"kunde=A"}).isEmpty());
        EXPECT_EQ(other.GetDataField("ecl_r0"), "7,3");
        EXPECT_EQ(other.GetDataField("acl_r0"), "7,1");
        // Only A and B count; the cut row for C is not a record.
        EXPECT_EQ(other.RecordCount(), 2);
        // It folded the journal into the file.
        EXPECT_FALSE(QFileInfo::exists(other.JournalName()));
        WriteAll(dm.JournalName(), journal);   // put it back as the crash left it
    }
    TKepoDM1 dm;
    dm.setDataBaseName(file());
    ASSERT_FALSE(dm.Search({"kunde=A"}).isEmpty());
    // The Edit's status 20 survives although the restored journal also holds the cut line.
    EXPECT_EQ(dm.GetStatus(), 20);
    EXPECT_EQ(dm.RecordCount(), 2);
    EXPECT_EQ(dm.Search({"kunde=C"}), "");
}

TEST_F(KepoDMTest, TwoProgramsOnOneFileKeepEachOthersRecords)
{
    TKepoDM1 first, second;
    first.setDataBaseName(file());
    second.setDataBaseName(file());
    ASSERT_EQ(first.Append({"kunde=A"}, 10), 0);
    ASSERT_EQ(second.Append({"kunde=B"}, 20), 0);
    first.Close();    // folds in what both wrote
    ASSERT_EQ(second.Append({"kunde=C"}, 10), 0);
    second.Close();   // reads the file again before writing it
    TKepoDM1 dm;
    dm.setDataBaseName(file());
    for (const char* name : {"A", "B", "C"})
        EXPECT_FALSE(dm.Search({QStringLiteral("kunde=") + name}).isEmpty()) << name;
    // Each program's record is kept exactly once.
    EXPECT_EQ(dm.RecordCount(), 3);
}

struct DamageCase {
    const char* name;
    // Receives the good fixture bytes, or an empty array when the journal is damaged.
    std::function<QByteArray(const QByteArray&)> damage;
    bool journal = false;   // damage a journal line instead of the file
};

// The fixture with one text replaced.
std::function<QByteArray(const QByteArray&)> Replacing(const char* from, const char* to)
{
    // Captures the two pointers, which must outlive the function; string literals do.
    return [from, to](const QByteArray& b) {
        QByteArray c = b;
        return c.replace(from, to);
    };
}

void PrintTo(const DamageCase& c, std::ostream* os) { *os << c.name; }

class UnreadableStoreTest : public ::testing::TestWithParam<DamageCase>, public test::RecordsFixture {};

TEST_P(UnreadableStoreTest, IsReportedOnceAndNeverOverwritten)
{
    const QString file = path("KEPODB.XML");
    const QByteArray good = ReadAll(kFixture);
    const QString journal = path("KEPODB.JNL");
    // Journal case: a good file plus a damaged journal, so the journal alone must make the store
    // unreadable.
    if (GetParam().journal) {
        WriteAll(file, good);
        WriteAll(journal, GetParam().damage(QByteArray()));
    } else {
        WriteAll(file, GetParam().damage(good));
    }
    const QByteArray before = ReadAll(file);
    const QByteArray journalBefore = ReadAll(journal);
    {
        TKepoDM1 dm;
        dm.setDataBaseName(file);
        EXPECT_EQ(dm.DBStatus(), 0);   // loaded on first use
        EXPECT_EQ(dm.Search(kMueller), "");
        // The failed load leaves every later operation at -1.
        EXPECT_EQ(dm.DBStatus(), -1);
        EXPECT_EQ(dm.Append({"kunde=New"}, 10), -1);
        EXPECT_EQ(dm.Edit({"kunde=New"}, 10), -1);
        QStringList data;
        EXPECT_EQ(dm.GetDataSet(data), -1);
        EXPECT_EQ(dm.Search(kMueller), "");
        // Close neither folds the journal nor rewrites the file.
        dm.Close();
    }
    EXPECT_EQ(ReadAll(file), before);
    EXPECT_EQ(ReadAll(journal), journalBefore);
    // One error prompt in total, though several calls hit the unreadable store.
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries()[0].text.contains("KEPODB.XML"));
    EXPECT_EQ(logLines("cannot be read").size(), 1);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, UnreadableStoreTest,
    ::testing::Values(
        DamageCase{"Truncated", [](const QByteArray& b) { return b.left(b.size() * 2 / 3); }},
        DamageCase{"NotXml", [](const QByteArray&) { return QByteArray("PK\x03\x04 binary \x01\x02 not xml"); }},
        DamageCase{"EmptyFile", [](const QByteArray&) { return QByteArray(); }},
        DamageCase{"FieldMissing", Replacing("<FIELD attrname=\"auge\" fieldtype=\"string\" WIDTH=\"20\"/>", "")},
        DamageCase{"FieldOfOtherType", Replacing("attrname=\"acl_r0\" fieldtype=\"r8\"",
                                                 "attrname=\"acl_r0\" fieldtype=\"string\" WIDTH=\"9\"")},
        DamageCase{"UnknownFieldInRow", Replacing("status=\"20\"", "status=\"20\" colour=\"red\"")},
        DamageCase{"BadNumber", Replacing("acl_r0=\"7.8\"", "acl_r0=\"7,8mm\"")},
        DamageCase{"OtherXml", [](const QByteArray&) { return QByteArray("<?xml version=\"1.0\"?><html><body/></html>"); }},
        DamageCase{"DamagedJournalLine",
                   [](const QByteArray&) { return QByteArray("<ROW key=\"A|||||\" status=\"10\"/>\n<ROW key=\"B\" st\x01\n"); },
                   true}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace kepo
