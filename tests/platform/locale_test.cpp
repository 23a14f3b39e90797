/*
 * Tests the locale helpers. It maps QLocale values to three-letter Windows language codes and
 * back, and checks the language and decimal-separator overrides that take precedence over
 * environment variables. It also checks Windows-1252 conversion of strings and line files, and a
 * RecordingPrompter that answers from a script. The override and prompter tests change
 * process-wide state and clear what they set before they end.
 */
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "platform/text_file.h"

#include "test_support.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <cstdlib>

using namespace kepo;

namespace {

TEST(LanguageAbbreviation, WindowsNamesOfTheLocales)
{
    struct Case {
        const char* locale;
        const char* expected;
    };
    // A country without its own code falls back to the language's main code, as de_BE gives DEU,
    // and the C locale gives ENU.
    const Case cases[] = {
        {"de_DE", "DEU"}, {"de_AT", "DEA"}, {"de_CH", "DES"}, {"de_BE", "DEU"},
        {"en_US", "ENU"}, {"en_GB", "ENG"}, {"es_ES", "ESN"}, {"es_PE", "ESR"},
        {"es_MX", "ESM"}, {"pl_PL", "PLK"}, {"it_IT", "ITA"}, {"it_CH", "ITS"},
        {"fr_FR", "FRA"}, {"C", "ENU"},     {"fi_FI", "FIN"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(LanguageAbbreviation(QLocale(c.locale)), c.expected) << c.locale;
}

TEST(LanguageAbbreviation, BackToTheLocale)
{
    // Each code must map to a locale that maps back to the same code.
    for (const char* code : {"DEU", "DES", "ENG", "ENU", "ESN", "ITA", "PLK"}) {
        const auto locale = LocaleOfAbbreviation(code);
        ASSERT_TRUE(locale.has_value()) << code;
        EXPECT_EQ(LanguageAbbreviation(*locale), code);
    }
    // The lookup ignores case, and the locale found carries its own decimal point.
    EXPECT_EQ(LocaleOfAbbreviation("deu")->decimalPoint(), ",");
    EXPECT_EQ(LocaleOfAbbreviation("ENG")->decimalPoint(), ".");
    EXPECT_FALSE(LocaleOfAbbreviation("XYZ").has_value());
}

TEST(CurrentLanguage, SetterBeforeEnvironment)
{
    qputenv("KEPO_LANGUAGE", "plk");
    // With the override empty, the environment variable decides, and its lower-case value comes
    // back upper-cased.
    SetLanguageOverride("");
    EXPECT_EQ(CurrentLanguage(), "PLK");
    // A set override wins over the environment variable.
    SetLanguageOverride("esr");
    EXPECT_EQ(CurrentLanguage(), "ESR");
    SetLanguageOverride("");
    qunsetenv("KEPO_LANGUAGE");
    // With both cleared, the system locale decides, and a system C locale counts as en_US.
    EXPECT_EQ(CurrentLanguage(), LanguageAbbreviation(QLocale::system().language() == QLocale::C
                                                          ? QLocale("en_US")
                                                          : QLocale::system()));
}

TEST(DecimalSeparator, SetterBeforeEnvironment)
{
    qputenv("KEPO_DECIMAL_SEPARATOR", ",");
    // A null QChar clears the override, so the environment variable applies.
    SetDecimalSeparatorOverride(QChar());
    EXPECT_EQ(DecimalSeparator(), u',');
    SetDecimalSeparatorOverride(u'.');
    EXPECT_EQ(DecimalSeparator(), u'.');
    SetDecimalSeparatorOverride(QChar());
    qunsetenv("KEPO_DECIMAL_SEPARATOR");
}

TEST(AnsiText, Windows1252BothWays)
{
    const QString text = QString::fromUtf8("Grüße € „x“ – ™ Œ");
    const QByteArray bytes = ToAnsi(text);
    EXPECT_EQ(bytes, QByteArray("Gr\xFC\xDF" "e \x80 \x84x\x93 \x96 \x99 \x8C"));
    EXPECT_EQ(FromAnsi(bytes), text);
    // A character with no Windows-1252 byte becomes '?'.
    EXPECT_EQ(ToAnsi(QString::fromUtf8("Ω")), QByteArray("?"));
    // Every byte survives a read and a write.
    QByteArray all;
    // All 256 byte values, including ones Windows-1252 leaves undefined, must come back unchanged.
    for (int i = 0; i < 256; ++i)
        all.append(char(i));
    EXPECT_EQ(ToAnsi(FromAnsi(all)), all);
}

TEST(AnsiText, FilesAndLines)
{
    QTemporaryDir dir;
    const QString path = dir.filePath("t.txt");
    // Every line, the last one included, ends with CRLF.
    ASSERT_TRUE(WriteAnsiLines(path, {QString::fromUtf8("ä"), "", "b"}));
    EXPECT_EQ(kepo::test::readBytes(path), QByteArray("\xE4\r\n\r\nb\r\n"));
    QStringList lines;
    ASSERT_TRUE(ReadAnsiLines(path, lines));
    EXPECT_EQ(lines, QStringList({QString::fromUtf8("ä"), "", "b"}));
    QString error;
    // A failed read empties the list and fills the error text.
    EXPECT_FALSE(ReadAnsiLines(dir.filePath("missing"), lines, &error));
    EXPECT_TRUE(lines.isEmpty());
    EXPECT_FALSE(error.isEmpty());
    EXPECT_FALSE(WriteAnsiText(dir.filePath("no/such/dir.txt"), "x", &error));
    // CRLF, LF and CR alone all count as line breaks.
    EXPECT_EQ(SplitLines("a\r\nb\nc\rd"), QStringList({"a", "b", "c", "d"}));
    // A trailing break adds no empty line, so two breaks give one empty line.
    EXPECT_EQ(SplitLines("a\r\n\r\n"), QStringList({"a", ""}));
}

TEST(RecordingPrompter, RecordsAndAnswersFromTheScript)
{
    RecordingPrompter p;
    // Scripted answers are used in order; once they run out, the default answer applies.
    p.script({true, false});
    SetPrompter(&p);
    Prompter& current = CurrentPrompter();
    current.inform("i", "c");
    EXPECT_TRUE(current.ask("q1"));
    // The question keeps kind Question and records the requested icon separately, as entry 2
    // shows.
    EXPECT_FALSE(current.ask("q2", "", Prompter::Kind::Information));
    EXPECT_FALSE(current.ask("q3"));   // script used up: default answer No
    p.setDefaultAnswer(true);
    EXPECT_TRUE(current.ask("q4"));
    current.error("e");
    SetPrompter(nullptr);
    // With no prompter installed, the answer is No, and the recording prompter never sees
    // "silent".
    EXPECT_FALSE(CurrentPrompter().ask("silent"));
    EXPECT_EQ(p.texts(), QStringList({"i", "q1", "q2", "q3", "q4", "e"}));
    EXPECT_EQ(p.entries().at(0).caption, "c");
    EXPECT_EQ(p.entries().at(5).kind, Prompter::Kind::Error);
    EXPECT_EQ(p.entries().at(2).kind, Prompter::Kind::Question);
    EXPECT_EQ(p.entries().at(2).icon, Prompter::Kind::Information);
    EXPECT_FALSE(p.entries().at(2).answer);
    EXPECT_TRUE(p.entries().at(1).answer);
}

}  // namespace
