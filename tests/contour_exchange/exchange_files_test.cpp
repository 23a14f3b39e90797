/*
 * Tests the readers and writers of the exchange files by their exact bytes: SYSDATOK.DEF fills the
 * rows of a TParameterTable, ANPASS.DAT holds one value line per parameter row in Windows-1252,
 * Kontfeedback.TXT holds a code and an err3 text, and LINSKONT.KON with LINSKONT.OK holds sag
 * values and a status flag. Each test writes or reads files in its own TempFolder and compares
 * them with ReadBytes, so line endings and encoding are fixed down to the byte. Failing reads must
 * return Ok false with a non-empty Error and leave the target table or vector unchanged. A last
 * test checks the Windows-1252 text codec.
 */
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>
#include <vector>

#include "contour_exchange/exchange_files.h"
#include "temp_folder.h"
#include "test_paths.h"

namespace kepo::contour {
namespace {

using test::ReadBytes;
using test::TempFolder;
using test::WriteBytes;

// Builds "v1\r\n" up to "vN\r\n", so count 2 gives "v1\r\nv2\r\n"; after a read, row i should hold
// "vi", which shows each line landed in its own row.
std::string NumberedLines(int count)
{
    std::string bytes;
    for (int i = 1; i <= count; ++i)
        bytes += "v" + std::to_string(i) + "\r\n";
    return bytes;
}

// --- SYSDATOK.DEF -----------------------------------------------------------

struct SysdatCase {
    // One input line and the three fields ParseSysdatLine should give it; an empty expected string
    // means the field counts as absent.
    const char* line;
    const char* nr;
    const char* name;
    const char* value;
};

TEST(SysdatDef, LineFields)
{
    // The two long lines are a contrast: here the value's closing comma lies beyond the limit, so
    // the expected value is empty, while in longComment the text past forty characters follows the
    // value's comma and the value "?" survives.
    const std::string longValue = "5,eps2,0.1234567890123456789012345678901,";  // comma at 41
    const std::string longComment = "5,eps2,?,Kommentar der ueber vierzig Zeichen hinaus geht";
    // Per these cases, a field counts only when its closing comma is present ("1,typ,?" has no
    // value), fields after the third are ignored, and empty fields stay empty.
    for (const SysdatCase& c : {SysdatCase{"1,typ,?,", "1", "typ", "?"},
                                SysdatCase{"1,typ,?", "1", "typ", ""},      // value without comma
                                SysdatCase{"1,typ", "1", "", ""},           // name without comma
                                SysdatCase{"typ", "", "", ""},
                                SysdatCase{"", "", "", ""},
                                SysdatCase{",,,", "", "", ""},
                                SysdatCase{"12,r0,7.85,extra,", "12", "r0", "7.85"},
                                SysdatCase{longValue.c_str(), "5", "eps2", ""},
                                SysdatCase{longComment.c_str(), "5", "eps2", "?"}}) {
        const TParameterRow row = ParseSysdatLine(c.line);
        EXPECT_EQ(row.Nr, c.nr) << c.line;
        EXPECT_EQ(row.Name, c.name) << c.line;
        EXPECT_EQ(row.Value, c.value) << c.line;
    }
}

// The shipped file yields the header row plus 45 parameter rows; CheckVocabularyOrder returns an
// empty string when the names follow the vocabulary, and every value read from the file is reset
// to "?".
TEST(SysdatDef, ShippedFileListsTheVocabulary)
{
    TParameterTable table;
    const TFileResult res = ReadSysdatDef(test::SourceDir() / "resources" / "SYSDATOK.DEF", table);
    ASSERT_TRUE(res.Ok) << res.Error;
    EXPECT_EQ(table.RowCount(), 46);
    EXPECT_EQ(CheckVocabularyOrder(table), "");
    for (int i = 1; i < table.RowCount(); ++i)
        EXPECT_EQ(table.Row(i).Value, "?");
}

TEST(SysdatDef, RowsFollowLinesAndValuesAreReset)
{
    TempFolder dir;
    // Covers a blank line, which still makes a row with an empty name, an LF-only line and a last
    // line with no line break; the values "RGP" and "0.5" in the file must not reach the table.
    WriteBytes(dir / "SYSDATOK.DEF", "1,typ,RGP,\r\n\r\n3,eps,0.5,\n4,eps1");
    TParameterTable table;
    ASSERT_TRUE(ReadSysdatDef(dir / "SYSDATOK.DEF", table).Ok);
    ASSERT_EQ(table.RowCount(), 5);  // four lines + header
    EXPECT_EQ(table.Row(1).Name, "typ");
    EXPECT_EQ(table.Row(2).Name, "");
    EXPECT_EQ(table.Row(3).Name, "eps");
    EXPECT_EQ(table.Row(4).Nr, "4");
    EXPECT_EQ(table.Row(4).Name, "");  // name without its comma
    EXPECT_EQ(table.Row(1).Value, "?");
    EXPECT_EQ(table.Row(3).Value, "?");
    // The names no longer follow the vocabulary (row 2 is empty), so the order check reports a
    // message.
    EXPECT_NE(CheckVocabularyOrder(table), "");
}

TEST(SysdatDef, MissingFileFailsAndKeepsTheTable)
{
    TempFolder dir;
    TParameterTable table = TParameterTable::FromVocabulary();
    // With no file the read fails, its error names the file, and the 46 vocabulary rows stay in
    // place.
    const TFileResult res = ReadSysdatDef(dir / "SYSDATOK.DEF", table);
    EXPECT_FALSE(res.Ok);
    EXPECT_NE(res.Error.find("SYSDATOK.DEF"), std::string::npos);
    EXPECT_EQ(table.RowCount(), 46);
}

TEST(SysdatDef, OrderCheckNamesTheFirstWrongRow)
{
    TParameterTable table = TParameterTable::FromVocabulary();
    // Copies the parameter rows without the header row, so indexes 2 and 3 are parameters 3 and 4,
    // and swapping them makes parameter 3 the first wrong row.
    std::vector<TParameterRow> rows(table.Rows().begin() + 1, table.Rows().end());
    std::swap(rows[2], rows[3]);
    table.SetParameterRows(rows);
    EXPECT_NE(CheckVocabularyOrder(table).find("Parameter 3"), std::string::npos);
    // With 44 parameter rows left, the message names the count 44.
    rows.pop_back();
    table.SetParameterRows(rows);
    EXPECT_NE(CheckVocabularyOrder(table).find("44"), std::string::npos);
}

// --- ANPASS.DAT -----------------------------------------------------------------

TEST(AnpassDat, OneValueLinePerParameterRowInCp1252)
{
    TempFolder dir;
    TParameterTable table = TParameterTable::FromVocabulary();
    // The table holds UTF-8; the file must contain the Windows-1252 bytes F6 and DF for the two
    // non-ASCII letters.
    table.SetText("uTyp", "Gr\xC3\xB6\xC3\x9F" "e");  // "Größe" in UTF-8
    table.SetNumber("r0", 7.85);
    ASSERT_TRUE(WriteAnpassDat(dir / "ANPASS.DAT", table).Ok);
    std::string expected = "?\r\nGr\xF6\xDF" "e\r\n";
    for (int i = 3; i <= 45; ++i)
        expected += i == 12 ? "7.850\r\n" : "?\r\n";
    EXPECT_EQ(ReadBytes(dir / "ANPASS.DAT"), expected);

    // Reading the file into a fresh table gives back every value, including the text in UTF-8.
    TParameterTable back = TParameterTable::FromVocabulary();
    ASSERT_TRUE(ReadAnpassDat(dir / "ANPASS.DAT", back).Ok);
    for (int i = 0; i < 46; ++i)
        EXPECT_EQ(back.Row(i).Value, table.Row(i).Value);
}

TEST(AnpassDat, ReadLengths)
{
    struct Case {
        std::string bytes;
        bool ok;
    };
    // The same 45 lines with LF-only line ends must read the same as CRLF.
    std::string lfOnly = NumberedLines(45);
    std::erase(lfOnly, '\r');
    // Only the first MiB is read: a damaged file of endless bytes is a short file.
    const std::string tail(kAnpassMaxBytes, 'x');
    // The first line runs past the read limit and substr(4) drops "v1\r\n", so lines v2 to v45 lie
    // beyond the bytes read and the file counts as too short.
    const std::string longFirstLine = "v1" + tail + "\r\n" + NumberedLines(45).substr(4);
    // At least 45 lines are needed: a 46th line is ignored, while 44 lines or an empty file fail;
    // 45 lines followed by a megabyte of junk still succeed.
    for (const Case& c : {Case{NumberedLines(45), true}, Case{NumberedLines(46), true},
                          Case{lfOnly, true}, Case{NumberedLines(44), false}, Case{"", false},
                          Case{NumberedLines(45) + tail, true}, Case{longFirstLine, false}}) {
        TempFolder dir;
        WriteBytes(dir / "ANPASS.DAT", c.bytes);
        TParameterTable table = TParameterTable::FromVocabulary();
        const TFileResult res = ReadAnpassDat(dir / "ANPASS.DAT", table);
        EXPECT_EQ(res.Ok, c.ok) << c.bytes.size();
        // On failure no row is changed, checked at the first and the last parameter row.
        EXPECT_EQ(table.Row(1).Value, c.ok ? "v1" : "?");
        EXPECT_EQ(table.Row(45).Value, c.ok ? "v45" : "?");
        if (!c.ok) {
            EXPECT_FALSE(res.Error.empty());
        }
    }
    TempFolder empty;
    TParameterTable table = TParameterTable::FromVocabulary();
    // A missing file fails in the same way.
    EXPECT_FALSE(ReadAnpassDat(empty / "ANPASS.DAT", table).Ok);
}

// --- Kontfeedback.TXT --------------------------------------------------------------

TEST(Feedback, WrittenAsCodeAndErr3Lines)
{
    TempFolder dir;
    // The err3 text is given in UTF-8 and must be stored as Windows-1252; the file holds the code
    // line, then the text line, each ending in CRLF.
    ASSERT_TRUE(WriteFeedback(dir / "Kontfeedback.TXT", {-12, "Negativer AS-Wert zu gro\xC3\x9F"}).Ok);
    EXPECT_EQ(ReadBytes(dir / "Kontfeedback.TXT"), "-12\r\nNegativer AS-Wert zu gro\xDF\r\n");
    TFeedback back;
    // Reading it back turns the byte DF into UTF-8 again and parses the code as an integer.
    ASSERT_TRUE(ReadFeedback(dir / "Kontfeedback.TXT", back).Ok);
    EXPECT_EQ(back.Code, -12);
    EXPECT_EQ(back.Err3, "Negativer AS-Wert zu gro\xC3\x9F");
}

TEST(Feedback, ReadNeedsTwoLinesAndAnIntegerCode)
{
    struct Case {
        const char* bytes;
        bool ok;
        int code;
        const char* err3;
    };
    // A second line must exist but may be empty; the code must be a whole number, so "x" and "1.5"
    // fail; a trailing space in err3 is kept.
    for (const Case& c : {Case{"0\r\n?\r\n", true, 0, "?"}, Case{"-5\r\nFELD-LESE-ERR: r0, \r\n", true, -5, "FELD-LESE-ERR: r0, "},
                          Case{"0\r\n\r\n", true, 0, ""}, Case{"0\r\n", false, 0, ""},
                          Case{"", false, 0, ""}, Case{"x\r\n?\r\n", false, 0, ""},
                          Case{"1.5\r\n?\r\n", false, 0, ""}}) {
        TempFolder dir;
        WriteBytes(dir / "Kontfeedback.TXT", c.bytes);
        TFeedback back;
        const TFileResult res = ReadFeedback(dir / "Kontfeedback.TXT", back);
        EXPECT_EQ(res.Ok, c.ok) << c.bytes;
        if (c.ok) {
            EXPECT_EQ(back.Code, c.code);
            EXPECT_EQ(back.Err3, c.err3);
        } else {
            EXPECT_FALSE(res.Error.empty());
        }
    }
}

// --- LINSKONT.KON / LINSKONT.OK ------------------------------------------------------

TEST(Contour, FixedWidthLinesAndFlagAfterwards)
{
    TempFolder dir;
    // SaveContour writes LINSKONT.KON in the folder with one sag per line, ten characters wide
    // with six decimals (0.0006410 becomes "  0.000641"), and only then writes "OK" to
    // LINSKONT.OK.
    ASSERT_TRUE(SaveContour(dir.Path(), {0.0, 0.0006410, 1.5, -0.002}).Ok);
    EXPECT_EQ(ReadBytes(dir / "LINSKONT.KON"), "  0.000000\r\n  0.000641\r\n  1.500000\r\n -0.002000\r\n");
    EXPECT_EQ(ReadBytes(dir / "LINSKONT.OK"), "OK\r\n");
    std::vector<double> sags;
    ASSERT_TRUE(ReadContour(dir / "LINSKONT.KON", sags).Ok);
    EXPECT_EQ(sags.size(), 4u);
    EXPECT_DOUBLE_EQ(sags[2], 1.5);
}

TEST(Contour, NoFlagWhenTheContourCannotBeWritten)
{
    TempFolder dir;
    // A folder with the contour file's name, made non-empty by the next line so it cannot be
    // replaced, makes the write fail.
    std::filesystem::create_directory(dir / "LINSKONT.KON");  // blocks the file
    WriteBytes(dir / "LINSKONT.KON" / "keep", "x");
    const TFileResult res = SaveContour(dir.Path(), {0.0, 0.1});
    EXPECT_FALSE(res.Ok);
    EXPECT_FALSE(std::filesystem::exists(dir / "LINSKONT.OK"));
    // no temporary file left behind
    int files = 0;
    // Only regular files are counted; the blocking folder is a directory and does not count.
    for (const auto& entry : std::filesystem::directory_iterator(dir.Path()))
        files += entry.is_regular_file() ? 1 : 0;
    EXPECT_EQ(files, 0);
}

TEST(Contour, ReadRejectsMalformedLines)
{
    TempFolder dir;
    // The second line has a decimal comma, so the whole read fails.
    WriteBytes(dir / "LINSKONT.KON", "  0.000000\r\n  0,100000\r\n");
    std::vector<double> sags{9.0};
    EXPECT_FALSE(ReadContour(dir / "LINSKONT.KON", sags).Ok);
    // The vector keeps its earlier single element, so a failed read does not touch its output.
    EXPECT_EQ(sags.size(), 1u);
}

TEST(ContourFlag, CancelReplacesOk)
{
    TempFolder dir;
    ASSERT_TRUE(WriteContourFlag(dir / "LINSKONT.OK", kContourOk).Ok);
    // The second write replaces the file instead of appending to it.
    ASSERT_TRUE(WriteContourFlag(dir / "LINSKONT.OK", kContourCancel).Ok);
    std::string flag;
    ASSERT_TRUE(ReadContourFlag(dir / "LINSKONT.OK", flag).Ok);
    EXPECT_EQ(flag, "CANCEL");
    EXPECT_EQ(ReadBytes(dir / "LINSKONT.OK"), "CANCEL\r\n");
}

}  // namespace
}  // namespace kepo::contour

#include "contour_exchange/text_codec.h"

namespace kepo::contour {
namespace {

TEST(TextCodec, Windows1252)
{
    std::string all;
    // Every byte value from 1 to 255 goes through Cp1252ToUtf8 and back unchanged.
    for (int b = 1; b < 256; ++b)
        all += char(b);
    EXPECT_EQ(Utf8ToCp1252(Cp1252ToUtf8(all)), all);  // every byte survives the trip
    EXPECT_EQ(Cp1252ToUtf8("\x80\xDF"), "\xE2\x82\xAC\xC3\x9F");  // euro sign, sharp s
    EXPECT_EQ(Utf8ToCp1252("\xE2\x82\xAC"), "\x80");
    EXPECT_EQ(Utf8ToCp1252("\xE4\xB8\xAD"), "?");      // no Windows-1252 code
    EXPECT_EQ(Utf8ToCp1252("a\xFF" "b"), "a\xFF" "b");  // not UTF-8: kept as it is
    // Utf8Length counts characters, not bytes: "groß" is five bytes but four characters.
    EXPECT_EQ(Utf8Length("gro\xC3\x9F"), 4u);
    // Utf8Left takes four characters, so the two-byte sharp s stays whole and the trailing "e" is
    // dropped.
    EXPECT_EQ(Utf8Left("gro\xC3\x9F" "e", 4), "gro\xC3\x9F");
}

}  // namespace
}  // namespace kepo::contour
