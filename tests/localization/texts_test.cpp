/*
 * Tests the free text functions. Misc looks a key up in the RESSOURCE section of the current
 * language file and gives the caller's German text only when no file is set. DeCodeText scrambles
 * and unscrambles values, while LoadLanguageFile, LanguageFileNameFor and LanguageFilePath find
 * and load .MLD files, and ParseConstants reads the declarations in "sprachen". The current file
 * and the decode flag are process-wide, so SetUp and TearDown reset both. The last tests scan the
 * shipped resources and the program sources so that every text key used is declared and
 * translated.
 */
#include "localization/texts.h"
#include "platform/log.h"
#include "platform/text_file.h"

#include <QDirIterator>
#include <QFile>
#include <QMap>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <ostream>

// Lets gtest print QString values as quoted text in failure messages.
inline void PrintTo(const QString& s, std::ostream* os)
{
    *os << '"' << s.toStdString() << '"';
}

using namespace kepo;

namespace {

const QString kData = QStringLiteral(KEPO_LOCALIZATION_TEST_DATA);

class TextsTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        SetCurrentLanguageFile(nullptr);
        SetDeCode(false);
    }
    void TearDown() override
    {
        SetCurrentLanguageFile(nullptr);
        SetDeCode(false);
    }
    // Builds a language file in memory; quotes are kept so the _Quoted case can see them.
    static std::shared_ptr<IniFile> fileWith(const QString& text)
    {
        auto f = std::make_shared<IniFile>();
        f->setStripQuotes(false);
        f->loadFromText(text);
        return f;
    }
};

TEST_F(TextsTest, WithoutLanguageFileMiscGivesTheGermanText)
{
    EXPECT_EQ(Misc("Fehler bei den Radien!", "_ERR_Radius"), "Fehler bei den Radien!");
    EXPECT_EQ(Misc("", "_ERR_Radius"), "");
    // The fallback text is returned without splitting at "*|*".
    EXPECT_EQ(Misc("a*|*b", "x"), "a*|*b");   // the caller's text is returned as it is
}

TEST_F(TextsTest, WithLanguageFileMiscGivesTheFileText)
{
    SetCurrentLanguageFile(fileWith(
        "[RESSOURCE]\n_ERR_Radius=Error in the radii!\n_Two=first*|*second\n"
        "_Three=a*|**|*b\n_Empty=\n_Quoted=\"as written\"\n[Other]\n_Else=x\n"));
    struct Case {
        const char* key;
        const char* expected;
    };
    const Case cases[] = {
        {"_ERR_Radius", "Error in the radii!"},
        {"_err_radius", "Error in the radii!"},   // keys ignore case
        {"_Two", "first\r\nsecond"},
        {"_Three", "a\r\n\r\nb"},
        {"_Empty", ""},
        {"_Missing", ""},                         // missing key: empty, not German
        {"_Else", ""},                            // only RESSOURCE counts
        {"_Quoted", "\"as written\""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(Misc("Deutsch", c.key), QString::fromLatin1(c.expected)) << c.key;
}

TEST_F(TextsTest, DeCodeIsAByteXorAndItsOwnInverse)
{
    EXPECT_EQ(kDeCodeByte, 0x1F);
    EXPECT_EQ(DeCodeText("A"), QString(QChar(0x41 ^ 0x1F)));
    const QString text = QString::fromUtf8("Grüße, Linse 7.80 € !");
    EXPECT_NE(DeCodeText(text), text);
    EXPECT_EQ(DeCodeText(DeCodeText(text)), text);
    // Every byte value, converted with FromAnsi, must come back unchanged after two passes.
    QByteArray all;
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    const QString every = FromAnsi(all);
    EXPECT_EQ(DeCodeText(DeCodeText(every)), every);
}

TEST_F(TextsTest, ScrambledFileTextsAreUnscrambledLineByLine)
{
    const QString first = DeCodeText("Error in the radii!");
    const QString second = DeCodeText("second line");
    // B holds two scrambled pieces joined by a plain "*|*", so unscrambling happens per piece
    // after the split.
    SetCurrentLanguageFile(fileWith("[RESSOURCE]\nA=" + first + "\nB=" + first + "*|*" + second + "\n"));
    SetDeCode(true);
    EXPECT_EQ(Misc("", "A"), "Error in the radii!");
    EXPECT_EQ(Misc("", "B"), "Error in the radii!\r\nsecond line");
    SetDeCode(false);
    // With decoding off, the stored scrambled text comes back as it is.
    EXPECT_EQ(Misc("", "A"), first);
}

TEST_F(TextsTest, LanguageFileNames)
{
    struct Case {
        const char* code;
        const char* name;
    };
    // Each listed three-letter code maps to a file name; a code that is not listed gives an empty
    // name.
    const Case cases[] = {
        {"ESN", "Spanish"}, {"ESP", "Spanish"}, {"ENG", "English"}, {"ESR", "Peruvian"},
        {"PLK", "Polish"},  {"ITA", "Italian"}, {"DEU", ""},        {"ENU", ""},
        {"ESM", ""},        {"", ""},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageFileNameFor(c.code), QString::fromLatin1(c.name)) << c.code;
    EXPECT_EQ(LanguageFilePath("/d", "English"), "/d/English.MLD");
    // The separator already ending the folder is not doubled.
    EXPECT_EQ(LanguageFilePath("C:\\d\\", "English"), "C:\\d\\English.MLD");
}

TEST_F(TextsTest, LoadingAFile)
{
    QTemporaryDir dir;
    LogFile log(dir.filePath("KEPO.LOG"));
    SetApplicationLog(&log);
    EXPECT_EQ(LoadLanguageFile(dir.path(), "Polish"), nullptr);
    // A missing file returns null and writes nothing to the log.
    EXPECT_EQ(log.Count(), 0);   // a missing file is the caller's to report
    QFile broken(dir.filePath("Italian.MLD"));
    ASSERT_TRUE(broken.open(QIODevice::WriteOnly));
    // 13 bytes of header line, 13 of entry and 2 NULs make 28; the file is rejected and logged as
    // an error naming it.
    broken.write(QByteArray("[RESSOURCE]\r\n_ERR_Radius=x\0\0", 28));
    broken.close();
    EXPECT_EQ(LoadLanguageFile(dir.path(), "Italian"), nullptr);
    ASSERT_EQ(log.Count(), 1);
    EXPECT_TRUE(log.Lines().at(0).contains(">ERROR: >")) << log.Lines().at(0).toStdString();
    EXPECT_TRUE(log.Lines().at(0).contains("Italian.MLD"));
    // The log is a local object, so it is detached before it is destroyed at the end of the test.
    SetApplicationLog(nullptr);

    auto file = LoadLanguageFile(kData, "English");
    ASSERT_NE(file, nullptr);
    EXPECT_EQ(file->ReadString("BRefForm", "BRefForm.TitleLabel.Caption", ""),
              QString::fromUtf8("Heading é"));
    EXPECT_EQ(file->ReadString(kRessourceSection, "_t_Quoted", ""), "\"quoted as written\"");
}

TEST_F(TextsTest, ConstantDeclarations)
{
    QStringList lines;
    ASSERT_TRUE(ReadAnsiLines(kData + "/sprachen", lines));
    // Pairs come out in file order, with quotes and "*|*" joints kept as written.
    const auto entries = ParseConstants(lines);
    const QList<QPair<QString, QString>> expected = {
        {"_ERR_Radius", "Fehler bei den Radien!"},
        {"_t_Quote", QString::fromUtf8("Linse 'VANTO' wählen")},
        {"_ERR_OutOfRange", QString::fromUtf8("Datenfeld (%s) ausserhalb des zulässigen Bereichs !...*|*(von %f bis %f)")},
        {"_Three", "eins*|*zwei*|*drei"},
        {"_Label_nwz", "NWZ."},
    };
    EXPECT_EQ(entries, expected);
}

TEST_F(TextsTest, ShippedConstantsFileDeclaresEveryKeyOnce)
{
    QStringList lines;
    ASSERT_TRUE(ReadAnsiLines(QStringLiteral(KEPO_SOURCE_RESOURCES) + "/sprachen", lines));
    const auto entries = ParseConstants(lines);
    // A lower bound, so a file that fails to parse cannot pass the checks below vacuously.
    ASSERT_GT(entries.size(), 50);
    QSet<QString> seen;
    for (const auto& [key, value] : entries) {
        // Keys are compared in lower case because lookups ignore case.
        EXPECT_FALSE(seen.contains(key.toLower())) << key.toStdString();
        seen.insert(key.toLower());
        EXPECT_FALSE(value.isEmpty()) << key.toStdString();
        EXPECT_FALSE(value.contains("'+")) << key.toStdString();   // no joint left over
    }
    QMap<QString, QString> map;
    for (const auto& [key, value] : entries)
        map.insert(key, value);
    EXPECT_EQ(map.value("_ERR_Radius"), "Fehler bei den Radien!");
    EXPECT_EQ(map.value("EXtx22"), "Gespeicherte Anpasswerte aus Kundendatei werden eingestellt.");
    EXPECT_EQ(map.value("_CONFIRM_RestAstig"),
              QString::fromUtf8("Restastigmatismus ist möglich !...*|*Soll Prisma berücksichtigt werden ?"));
}

// Every text key that the programs' sources name is declared in "sprachen"
// with its German text and has an English text in the shipped English file.
TEST_F(TextsTest, EveryTextKeyOfTheSourcesIsDeclaredAndTranslated)
{
    const QString resources = QStringLiteral(KEPO_SOURCE_RESOURCES);
    QStringList lines;
    ASSERT_TRUE(ReadAnsiLines(resources + "/sprachen", lines));
    QMap<QString, QString> german;
    for (const auto& [key, value] : ParseConstants(lines))
        german.insert(key.toLower(), value);
    auto english = LoadLanguageFile(resources + "/lang", "English");
    ASSERT_NE(english, nullptr);

    // Captures quoted string literals that begin with one of the key prefixes.
    const QRegularExpression keyLiteral(
        QStringLiteral("\"((?:_ERR_|_Btn_|_Label_|_LABEL_|_TEXT_|_CONFIRM_|_t_|EXtx)[A-Za-z0-9_]*)\""));
    QSet<QString> used;
    // The sources are found relative to the resources folder.
    QDirIterator it(resources + "/../src", {"*.cpp", "*.h"}, QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        QFile f(it.next());
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << f.fileName().toStdString();
        const QString text = QString::fromUtf8(f.readAll());
        for (auto m = keyLiteral.globalMatch(text); m.hasNext();)
            used.insert(m.next().captured(1));
    }
    // Guards against a scan that finds nothing and would pass vacuously.
    ASSERT_GT(used.size(), 5);
    for (const QString& key : used) {
        EXPECT_FALSE(german.value(key.toLower()).isEmpty()) << "sprachen: " << key.toStdString();
        EXPECT_FALSE(english->ReadString(kRessourceSection, key, QString()).isEmpty())
            << "English.MLD: " << key.toStdString();
    }
    // The English file translates every declared key.
    for (const QString& key : german.keys())
        EXPECT_FALSE(english->ReadString(kRessourceSection, key, QString()).isEmpty())
            << "English.MLD: " << key.toStdString();
}

}  // namespace
