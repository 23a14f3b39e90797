// Reading "KERARAD.DAT": line defaults, invalid numbers, stage codes,
// commission text, the "KERAMEM.MEM" copy and the show step.
#include "workspace/handover.h"

#include "platform/log.h"
#include "platform/prompter.h"

#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <functional>
#include <memory>

namespace kepo {
namespace {

// A complete hand-over of 27 lines (index 0 = line 1).
QList<QByteArray> FullLines()
{
    return {"7.80", "7.60", "8.10", "7.90", "8.20", "7.95", "DEU", "11.8", "3", "2-3",
            "0.5", "x", "x", "x", "12.5", "R", "0.45", "0.40", "0.50", "0.42",
            "40.1", "0.7", "X", "M\xC3\xBCller", "15031965", "15122026", "093000"};
}

class HandOverTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        ASSERT_TRUE(dir.isValid());
        // The log is written inside the temporary folder, so each test starts with an empty log
        // that it can count.
        log.SetFileName(dir.filePath("KEPO.LOG"));
        env.workingDir = dir.path();
        env.prompter = &prompter;
        env.log = &log;
        // With a comma as the separator, "7,80" must still be refused, which shows that the import
        // reads only a point.
        env.decimalSeparator = QLatin1Char(',');
    }

    void WriteBytes(const QByteArray& bytes)
    {
        QFile f(dir.filePath("KERARAD.DAT"));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The bytes are written exactly as given, and the file is closed when f goes out of scope.
        f.write(bytes);
    }
    void WriteLines(const QList<QByteArray>& lines)
    {
        QByteArray bytes;
        for (const QByteArray& l : lines)
            bytes += l + "\r\n";
        WriteBytes(bytes);
    }
    QByteArray ReadFile(const QString& name)
    {
        QFile f(dir.filePath(name));
        // The "<missing>" marker keeps a file that is absent apart from an empty one, which the
        // copy test expects for an empty hand-over.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray("<missing>");
    }

    QTemporaryDir dir;
    RecordingPrompter prompter;
    LogFile log;
    HandOverEnv env;
    TFittingState state;
};

TEST_F(HandOverTest, FullFileFillsEveryTarget)
{
    WriteLines(FullLines());
    ASSERT_TRUE(ImportHandOver(state, env));
    EXPECT_TRUE(prompter.entries().isEmpty());
    const double want[15] = {7.80, 7.60, 8.10, 7.90, 8.20, 7.95, 11.8, 0.5, 12.5, 40.1, 0.7,
                             0.45, 0.40, 0.50, 0.42};
    for (int i = 0; i < 15; ++i)
        EXPECT_DOUBLE_EQ(state.ra[std::size_t(i)], want[i]) << "ra[" << i << "]";
    EXPECT_EQ(state.sprache, "DEU");
    EXPECT_EQ(state.bildnr, 3);
    EXPECT_EQ(state.kerastr, "2-3");
    EXPECT_EQ(state.m.kerazahl, 6);
    EXPECT_EQ(state.auge, "R");
    EXPECT_EQ(state.anpstr, "X");
    EXPECT_EQ(state.kommi, "Mueller");
    EXPECT_EQ(state.gebdat, "15031965");
    EXPECT_EQ(state.anpdat, "15122026");
    EXPECT_EQ(state.anpzeit, "093000");
}

TEST_F(HandOverTest, ByteOrderMarkIsNotPartOfTheFirstRadius)
{
    QList<QByteArray> lines = FullLines();
    // A UTF-8 byte order mark before the first radius must be dropped, so 7.80 reads without the
    // radii message.
    lines[0] = "\xEF\xBB\xBF" + lines[0];
    WriteLines(lines);
    ASSERT_TRUE(ImportHandOver(state, env));
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_DOUBLE_EQ(state.ra[0], 7.80);
    EXPECT_EQ(state.kommi, "Mueller");
}

TEST_F(HandOverTest, SixLinesGiveEveryDefault)
{
    WriteLines(FullLines().mid(0, 6));
    state.sprache = "keep";
    ASSERT_TRUE(ImportHandOver(state, env));
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_DOUBLE_EQ(state.ra[6], 12.1);
    EXPECT_EQ(state.bildnr, 0);
    EXPECT_DOUBLE_EQ(state.ra[7], -1.0);
    EXPECT_DOUBLE_EQ(state.ra[8], 0.0);
    EXPECT_EQ(state.auge, "-");
    for (int i = 11; i <= 14; ++i)
        EXPECT_DOUBLE_EQ(state.ra[std::size_t(i)], -11.0);
    EXPECT_DOUBLE_EQ(state.ra[9], -2.0);
    EXPECT_DOUBLE_EQ(state.ra[10], -1.0);
    EXPECT_EQ(state.anpstr, "X");
    EXPECT_EQ(state.kommi, "");
    EXPECT_EQ(state.gebdat, "01012999");
    EXPECT_EQ(state.anpdat, "01011999");
    EXPECT_EQ(state.anpzeit, "000000");
    EXPECT_EQ(state.sprache, "keep");   // line 7 missing: unchanged
    EXPECT_EQ(state.kerastr, "");
    EXPECT_EQ(state.m.kerazahl, 0);
}

// A file that ends just before line n: the target of line n takes its default.
struct MissingLineCase {
    int line;
    std::function<bool(const TFittingState&)> isDefault;
};

TEST_F(HandOverTest, EachMissingLineTakesItsDefault)
{
    const MissingLineCase cases[] = {
        {8, [](const TFittingState& s) { return s.ra[6] == 12.1; }},
        {9, [](const TFittingState& s) { return s.bildnr == 0; }},
        {11, [](const TFittingState& s) { return s.ra[7] == -1.0; }},
        {15, [](const TFittingState& s) { return s.ra[8] == 0.0; }},
        {16, [](const TFittingState& s) { return s.auge == "-"; }},
        {17, [](const TFittingState& s) { return s.ra[11] == -11.0; }},
        {18, [](const TFittingState& s) { return s.ra[12] == -11.0; }},
        {19, [](const TFittingState& s) { return s.ra[13] == -11.0; }},
        {20, [](const TFittingState& s) { return s.ra[14] == -11.0; }},
        {21, [](const TFittingState& s) { return s.ra[9] == -2.0; }},
        {22, [](const TFittingState& s) { return s.ra[10] == -1.0; }},
        {23, [](const TFittingState& s) { return s.anpstr == "X"; }},
        {24, [](const TFittingState& s) { return s.kommi.empty(); }},
        {25, [](const TFittingState& s) { return s.gebdat == "01012999"; }},
        {26, [](const TFittingState& s) { return s.anpdat == "01011999"; }},
        {27, [](const TFittingState& s) { return s.anpzeit == "000000"; }},
    };
    for (const auto& c : cases) {
        // Cutting the file to line − 1 lines makes line n the first missing one, while every
        // earlier line is present and valid.
        WriteLines(FullLines().mid(0, c.line - 1));
        TFittingState s;
        // Junk is set in every target first, so a test passes only if the default is written and
        // not merely left behind by the constructor.
        s.anpstr = "h#junk";
        s.kommi = "junk";
        s.gebdat = s.anpdat = s.anpzeit = s.auge = "junk";
        s.bildnr = 99;
        s.ra.fill(99.0);
        prompter.clear();
        ASSERT_TRUE(ImportHandOver(s, env));
        EXPECT_TRUE(c.isDefault(s)) << "line " << c.line;
        EXPECT_TRUE(prompter.entries().isEmpty()) << "line " << c.line;
    }
}

// A line that is present but empty is taken as it is; the defaults are for
// missing lines only (numbers excepted: an empty number is invalid).
TEST_F(HandOverTest, EmptyTextLinesAreTakenAsTheyAre)
{
    QList<QByteArray> lines = FullLines();
    for (int n : {7, 10, 16, 23, 24, 25, 26, 27})
        lines[n - 1] = "";
    WriteLines(lines);
    state.sprache = "junk";
    state.kerastr = "junk";
    // kerazahl is preset to 5 so that the empty stage is seen to set code 0, which matches "" → 0
    // in the stage table.
    state.m.kerazahl = 5;
    ASSERT_TRUE(ImportHandOver(state, env));
    EXPECT_TRUE(prompter.entries().isEmpty());
    EXPECT_EQ(state.sprache, "");
    EXPECT_EQ(state.kerastr, "");
    EXPECT_EQ(state.m.kerazahl, 0);
    EXPECT_EQ(state.auge, "");
    EXPECT_EQ(state.anpstr, "");
    EXPECT_EQ(state.kommi, "");
    EXPECT_EQ(state.gebdat, "");
    EXPECT_EQ(state.anpdat, "");
    EXPECT_EQ(state.anpzeit, "");
}

// One line replaced by text: the value read and whether the radii message shows.
struct LineCase {
    int line;
    QByteArray text;
    std::function<double(const TFittingState&)> value;
    double expected;
    bool message;
};

TEST_F(HandOverTest, NumbersOnEachLine)
{
    // ra(i) returns a reader for ra[i], so a case can name its target by index.
    auto ra = [](int i) { return [i](const TFittingState& s) { return s.ra[std::size_t(i)]; }; };
    // An invalid radius becomes 0.0 and shows the message. For the iris, "11,5" gives the default
    // 12.1 with the message, "0.3" gives 12.1 silently and "0.5" is taken. Leading spaces, a plus
    // sign, an exponent, a bare leading or trailing point and a minus sign are all accepted. Other
    // lines fall back to their defaults without a message.
    const LineCase cases[] = {
        // Radii and iris: invalid numbers show the message once, value 0.
        {1, "7,80", ra(0), 0.0, true},
        {2, "abc", ra(1), 0.0, true},
        {3, "7,80", ra(2), 0.0, true},
        {4, "", ra(3), 0.0, true},
        {5, "8.2.1", ra(4), 0.0, true},
        {6, "7.9x", ra(5), 0.0, true},
        {8, "11,5", ra(6), 12.1, true},
        {8, "0.3", ra(6), 12.1, false},
        {8, "0.5", ra(6), 0.5, false},
        // Accepted forms.
        {1, "  7.85", ra(0), 7.85, false},
        {1, "+7.85", ra(0), 7.85, false},
        {1, "785e-2", ra(0), 7.85, false},
        {2, "7.5E0", ra(1), 7.5, false},
        {3, "-8.1", ra(2), -8.1, false},
        {4, ".5", ra(3), 0.5, false},
        {5, "8.", ra(4), 8.0, false},
        // Other lines: an invalid number takes the default, no message.
        {9, "x", [](const TFittingState& s) { return double(s.bildnr); }, 0.0, false},
        {9, " 12", [](const TFittingState& s) { return double(s.bildnr); }, 12.0, false},
        {11, "1,5", ra(7), -1.0, false},
        {15, "12,5", ra(8), 0.0, false},
        {15, " 170.25", ra(8), 170.25, false},
        {17, "?", ra(11), -11.0, false},
        {18, "0,4", ra(12), -11.0, false},
        {19, "-", ra(13), -11.0, false},
        {20, "n", ra(14), -11.0, false},
        {21, "40,1", ra(9), -2.0, false},
        {22, "x", ra(10), -1.0, false},
    };
    for (const LineCase& c : cases) {
        QList<QByteArray> lines = FullLines();
        lines[c.line - 1] = c.text;
        WriteLines(lines);
        TFittingState s;
        prompter.clear();
        ASSERT_TRUE(ImportHandOver(s, env));
        EXPECT_DOUBLE_EQ(c.value(s), c.expected) << "line " << c.line << " \"" << c.text.constData() << "\"";
        // ASSERT stops the case here so that entries()[0] is never read when no message was
        // recorded.
        ASSERT_EQ(prompter.entries().size(), c.message ? 1 : 0) << "line " << c.line << " \"" << c.text.constData() << "\"";
        if (c.message) {
            EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
            EXPECT_EQ(prompter.entries()[0].text, "Fehler bei den Radien!");
        }
    }
}

TEST_F(HandOverTest, SeveralInvalidRadiiShowTheMessageOnce)
{
    QList<QByteArray> lines = FullLines();
    // Two radii and the iris are invalid, yet one message must cover them all.
    lines[0] = "7,8";
    lines[3] = "7,9";
    lines[7] = "x";
    WriteLines(lines);
    ASSERT_TRUE(ImportHandOver(state, env));
    EXPECT_EQ(prompter.texts(), QStringList{"Fehler bei den Radien!"});
    EXPECT_DOUBLE_EQ(state.ra[1], 7.60);   // the valid ones are read
    EXPECT_EQ(state.anpdat, "15122026");   // the import goes on
}

TEST_F(HandOverTest, FewerThanSixLinesReportTheRadii)
{
    // Three lines are fewer than the six radii: the message shows, the missing radius ra[3] is 0.0
    // and the iris takes its default of 12.1.
    WriteLines({"7.80", "7.60", "8.10"});
    ASSERT_TRUE(ImportHandOver(state, env));
    EXPECT_EQ(prompter.texts(), QStringList{"Fehler bei den Radien!"});
    EXPECT_DOUBLE_EQ(state.ra[2], 8.10);
    EXPECT_DOUBLE_EQ(state.ra[3], 0.0);
    EXPECT_DOUBLE_EQ(state.ra[6], 12.1);
}

TEST_F(HandOverTest, StageTextSetsTheStageCode)
{
    QList<QByteArray> lines = FullLines();
    lines[9] = "1-2";
    WriteLines(lines);
    ASSERT_TRUE(ImportHandOver(state, env));
    EXPECT_EQ(state.kerastr, "1-2");
    EXPECT_EQ(state.m.kerazahl, 4);
}

TEST_F(HandOverTest, LineBreaksOfEveryKindAndAnsiText)
{
    // LF, CR and CR LF mixed; line 16 in Windows-1252; no final line break.
    WriteBytes("7.8\n7.6\r8.1\r\n7.9\n8.2\n7.95\nDEU\n11.8\n0\n\n-1\n\n\n\n90\nLinks \xE4\n");
    ASSERT_TRUE(ImportHandOver(state, env));
    EXPECT_DOUBLE_EQ(state.ra[2], 8.1);
    EXPECT_DOUBLE_EQ(state.ra[8], 90.0);
    EXPECT_EQ(state.auge, "Links \xC3\xA4");   // internal text is UTF-8
    EXPECT_EQ(state.kerastr, "");
    EXPECT_EQ(state.anpstr, "X");
}

// The copy holds the loaded lines, each followed by CR LF, whatever line
// breaks the host used; the bytes of each line are kept (line 24 stays UTF-8).
TEST_F(HandOverTest, CopyHoldsTheLoadedLinesAndReplacesAnOlderOne)
{
    const struct {
        const char* name;
        QByteArray handOver;
        QByteArray copy;
    } cases[] = {
        {"CR LF with a final break", "7.8\r\n7.6\r\n", "7.8\r\n7.6\r\n"},
        {"no final break", "7.8\r\n7.6", "7.8\r\n7.6\r\n"},
        {"LF and CR", "7.8\n7.6\r8.1\n", "7.8\r\n7.6\r\n8.1\r\n"},
        {"empty lines kept", "7.8\r\n\r\n\n\r\nX\r\n", "7.8\r\n\r\n\r\n\r\nX\r\n"},
        {"bytes unchanged", "\xE4\xF6\xFC \x81\r\nS\xC3\xB6hne", "\xE4\xF6\xFC \x81\r\nS\xC3\xB6hne\r\n"},
        {"empty file", "", ""},
    };
    // Before each case an older copy of 4000 bytes is written, longer than any new copy, so bytes
    // left over from an old file that was not replaced would show in the comparison.
    for (const auto& c : cases) {
        QFile old(dir.filePath("KERAMEM.MEM"));
        ASSERT_TRUE(old.open(QIODevice::WriteOnly));
        old.write(QByteArray(4000, 'o'));
        old.close();
        WriteBytes(c.handOver);
        TFittingState s;
        ASSERT_TRUE(ImportHandOver(s, env)) << c.name;
        EXPECT_EQ(ReadFile("KERAMEM.MEM"), c.copy) << c.name;
    }
}

// A copy that cannot be written ends the import: the file error is told and
// logged, the radii message and the later lines are not reached.
TEST_F(HandOverTest, UnwritableCopyEndsTheImport)
{
    QList<QByteArray> lines = FullLines();
    lines[0] = "7,80";   // would show the radii message
    WriteLines(lines);
    // A folder named like the copy stops the file from being opened for writing.
    ASSERT_TRUE(QDir(dir.path()).mkdir("KERAMEM.MEM"));   // a folder in its place
    state.anpdat = "keep";
    EXPECT_FALSE(ImportHandOver(state, env));
    EXPECT_EQ(prompter.texts(), QStringList{kErrHandOverCopyText});
    ASSERT_GE(log.Count(), 1);
    EXPECT_TRUE(log.Lines().last().contains("ERROR: "));
    // The first lines, the radii and the language are read before the copy is written, while the
    // dates after it keep their old values.
    EXPECT_DOUBLE_EQ(state.ra[1], 7.60);   // read before the copy
    EXPECT_EQ(state.sprache, "DEU");
    EXPECT_EQ(state.anpdat, "keep");      // not reached
    TFittingState s;
    TMultiCurveDesign d;
    // torisch is set first because the show step would otherwise clear it, as the axis test shows;
    // finding it still true shows the step stopped at the failed import.
    s.torisch = true;
    EXPECT_EQ(RunHandOverShowStep(s, d, env), HandOverOutcome::Unreadable);
    EXPECT_TRUE(s.torisch);                // the rest of the show step is skipped
}

TEST_F(HandOverTest, MissingFileIsReportedAndNothingIsWritten)
{
    // With no hand-over file the import fails with one error naming the file and a logged ERROR
    // line, and no copy is written.
    EXPECT_FALSE(ImportHandOver(state, env));
    ASSERT_EQ(prompter.entries().size(), 1);
    EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
    EXPECT_TRUE(prompter.entries()[0].text.contains("KERARAD.DAT"));
    EXPECT_FALSE(QFile::exists(dir.filePath("KERAMEM.MEM")));
    ASSERT_GE(log.Count(), 1);
    EXPECT_TRUE(log.Lines().last().contains("ERROR: "));
    // The design created by make_unique lives until the end of this full expression, long enough
    // for the call.
    EXPECT_EQ(RunHandOverShowStep(state, *std::make_unique<TMultiCurveDesign>(), env),
              HandOverOutcome::Unreadable);
}

TEST(KeratoconusStageCodeTest, Table)
{
    const struct {
        const char* text;
        int code;
    } cases[] = {
        {"(1)", 10}, {"(", 10}, {"1-2", 4}, {"12", 3}, {"1", 3}, {"1 3", 3}, {"2-3", 6},
        {"2", 5},   {"2-4", 5}, {"3-4", 8}, {"3", 7},  {"3-3", 7}, {"4", 9}, {"4-5", 9},
        {"B", 2},   {"Beginnend", 2}, {"M", 1}, {"Mild", 1}, {"V", 0}, {"Verdacht", 0},
        {"", 0},    {" 1-2", 0}, {"m", 0}, {"5", 0},
    };
    for (const auto& c : cases)
        EXPECT_EQ(KeratoconusStageCode(QString::fromUtf8(c.text)), c.code) << "\"" << c.text << "\"";
}

TEST(CommissionTextTest, Table)
{
    const struct {
        QByteArray line;
        // Lowercase umlauts and ß are spelled out while capitals are kept. "¤" is dropped, other
        // characters of the code page stay, and characters outside it become '?'. Input that is
        // not valid UTF-8 is read as Windows-1252, and spaces are kept.
        const char* expected;   // UTF-8
    } cases[] = {
        {"M\xC3\xBCller & S\xC3\xB6hne", "Mueller & Soehne"},
        {"Stra\xC3\x9F" "e", "Strasse"},
        {"\xC3\xA4\xC3\xB6\xC3\xBC\xC3\x9F", "aeoeuess"},
        {"\xC3\x84rzte \xC3\x96hler \xC3\x9C" "bel", "\xC3\x84rzte \xC3\x96hler \xC3\x9C" "bel"},
        {"A\xC2\xA4" "B\xC2\xA4", "AB"},
        {"Zo\xC3\xAB \xE2\x82\xAC" "5", "Zo\xC3\xAB \xE2\x82\xAC" "5"},   // in the code page: kept
        {"\xC5\x81ukasz", "?ukasz"},                                      // not in it: '?'
        {"M\xFCller", "Mueller"},   // not UTF-8: taken as Windows-1252
        {"", ""},
        {"  Meier, Hans  ", "  Meier, Hans  "},
    };
    for (const auto& c : cases)
        EXPECT_EQ(ConvertCommissionText(c.line).toUtf8(), QByteArray(c.expected)) << c.line.toHex().constData();
}

// ---------------------------------------------------------------- show step

TEST_F(HandOverTest, ShowStepNormalisesTheAxisAndComputesTheOrientation)
{
    // The axis table pairs each input with its normalised value and orientation; for example, 45.3
    // becomes 45.6 while 45.005 stays as it is, and 135.0 becomes 134.0 while 135.2 becomes 135.6.
    const struct {
        const char* axis;
        double normalised;
        bool normlage;
    } cases[] = {
        {"44.7", 44.0, true}, {"45.3", 45.6, false}, {"45.005", 45.005, false},
        {"134.5", 134.0, false}, {"135.0", 134.0, false}, {"135.2", 135.6, true},
        {"10", 10.0, true},   {"90", 90.0, false}, {"315.3", 315.6, true},
    };
    for (const auto& c : cases) {
        QList<QByteArray> lines = FullLines();
        lines[14] = c.axis;
        WriteLines(lines);
        TFittingState s;
        TMultiCurveDesign d;
        // Every preset is nonzero, so the expectations below show that the show step resets ovdi,
        // torisch, konturok, kcwahl and indic for a new fitting.
        d.ovdi = 1.5;
        s.indic = {2, 3, 1, 1, 1, 0};
        s.torisch = true;
        s.kcwahl = 2;
        s.konturok = true;
        EXPECT_EQ(RunHandOverShowStep(s, d, env), HandOverOutcome::NewFitting);
        EXPECT_DOUBLE_EQ(s.ra[8], c.normalised) << c.axis;
        // The design takes the same normalised axis as ra[8].
        EXPECT_DOUBLE_EQ(d.axis, c.normalised) << c.axis;
        EXPECT_EQ(s.normlage, c.normlage) << c.axis;
        EXPECT_EQ(d.ovdi, 0.0);
        EXPECT_FALSE(s.torisch);
        EXPECT_FALSE(s.konturok);
        EXPECT_EQ(s.kcwahl, 0);
        EXPECT_EQ(s.indic, (TIndic{0, 0, 0, 0, 1, 0}));
    }
}

TEST_F(HandOverTest, ShowStepChecksTheStoredString)
{
    const QByteArray rigid = "h#a#9,6#-0,4#7,85#8,60#9,40#10,50#7,8#8,6#9,2#0,00#0,00#f#f#f#f#f#f#14#f#"
                             "0,00#0,00#-0,35#0#0#0#0000#1000#10#";
    const struct {
        QByteArray line23;
        HandOverOutcome outcome;
        const char* anpstr;
        bool weich;
        int aend;
        int messages;
    } cases[] = {
        {"X", HandOverOutcome::NewFitting, "X", false, 0, 0},
        {"", HandOverOutcome::NewFitting, "X", false, 0, 0},
        {"x#a#1", HandOverOutcome::NewFitting, "X", false, 0, 0},
        {"H#a#", HandOverOutcome::NewFitting, "X", false, 0, 0},
        {rigid, HandOverOutcome::StoredFitting, rigid.constData(), false, 0, 0},
        {"c" + rigid.mid(1), HandOverOutcome::StoredFitting, ("c" + rigid.mid(1)).constData(), false, 0, 0},
        {"w#8#1#8,60#14,20#8,00# B#0#", HandOverOutcome::StoredFitting, "w#8#1#8,60#14,20#8,00# B#0#", true, 18, 0},
        {"w#7#", HandOverOutcome::StoredFitting, "w#7#", true, 18, 0},
        // A rigid string that cannot be read: told, logged, new fitting.
        {"h#a#9,6#", HandOverOutcome::NewFitting, "X", false, 0, 1},
        {"h#a#9,6#x" + rigid.mid(10), HandOverOutcome::NewFitting, "X", false, 0, 1},
    };
    for (const auto& c : cases) {
        QList<QByteArray> lines = FullLines();
        lines[22] = c.line23;
        WriteLines(lines);
        TFittingState s;
        TMultiCurveDesign d;
        prompter.clear();
        // The count is taken before the call, so only the log lines added by this case are
        // checked.
        const int logBefore = log.Count();
        EXPECT_EQ(RunHandOverShowStep(s, d, env), c.outcome) << c.line23.constData();
        EXPECT_EQ(s.anpstr, c.anpstr) << c.line23.constData();
        EXPECT_EQ(s.altewerte, c.outcome == HandOverOutcome::StoredFitting) << c.line23.constData();
        EXPECT_EQ(s.weich, c.weich) << c.line23.constData();
        EXPECT_EQ(s.aend, c.aend) << c.line23.constData();
        EXPECT_EQ(s.seite, kNoFamily) << c.line23.constData();   // read later by the fitting start
        ASSERT_EQ(prompter.entries().size(), c.messages) << c.line23.constData();
        if (c.messages) {
            EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
            EXPECT_EQ(prompter.entries()[0].text, kErrStoredFittingText);
            ASSERT_EQ(log.Count(), logBefore + 2);
            EXPECT_TRUE(log.Lines()[logBefore].endsWith(">ADAPTORSTRING-0: >" + QString::fromLatin1(c.line23)));
            EXPECT_TRUE(log.Lines().last().contains("ERROR: "));
            EXPECT_TRUE(log.Lines().last().contains(QString::fromLatin1(c.line23)));
        }
    }
}

}  // namespace
}  // namespace kepo
