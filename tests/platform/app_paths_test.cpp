/*
 * Checks the platform layer's path and version helpers: the upper-cased first folder of a program
 * path, the ini file name next to a folder, the mapping of language codes for the order side, and
 * the version text built from the version parts. The last test ties the compiled-in version to the
 * build configuration macros.
 */
#include "platform/app_paths.h"
#include "platform/version.h"

#include "version_config.h"

#include <gtest/gtest.h>

using namespace kepo;

namespace {

TEST(ParentApp, FirstFolderOfTheProgramPathUpperCased)
{
    struct Case {
        const char* path;
        const char* expected;
    };
    // Both slash kinds and doubled separators are accepted. A program directly in a root, or with
    // no folder at all, gives an empty name. Upper-casing follows Qt's full rules, so the sharp s
    // becomes two letters.
    const Case cases[] = {
        {"C:\\Fit\\Lens\\qorfit.exe", "FIT"},
        {"C:\\X\\Y\\prog.exe", "X"},
        {"C:\\qorfit.exe", ""},              // program in a drive root
        {"C:/Fit/qorfit.exe", "FIT"},
        {"d:\\Kepo\\qorfit.exe", "KEPO"},
        {"/opt/kepo/bin/qorfit", "OPT"},
        {"/qorfit", ""},
        {"qorfit", ""},
        {"", ""},
        {"C:\\\\Doppelt\\\\qorfit.exe", "DOPPELT"},
        {"C:\\straße\\qorfit.exe", "STRASSE"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(ParentAppOf(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}

TEST(IniFileName, NextToTheProgram)
{
    // A slash is added only when the folder has no trailing separator of either kind. Without an
    // argument, the name still ends in /KEPO.INI.
    EXPECT_EQ(getinifilename("C:\\Fit"), "C:\\Fit/KEPO.INI");
    EXPECT_EQ(getinifilename("C:\\Fit\\"), "C:\\Fit\\KEPO.INI");
    EXPECT_EQ(getinifilename("/opt/kepo"), "/opt/kepo/KEPO.INI");
    EXPECT_EQ(getinifilename("/opt/kepo/"), "/opt/kepo/KEPO.INI");
    EXPECT_TRUE(getinifilename().endsWith("/KEPO.INI"));
}

TEST(CCTransformer, OrderSideLanguageCodes)
{
    struct Case {
        const char* in;
        const char* out;
    };
    // Only exact upper-case codes are mapped. ESR and ESP become ESN; ESN, ENG, ITA, PLK and DEU
    // stay; everything else, including lower case and empty, becomes DEU.
    const Case cases[] = {
        {"ESN", "ESN"}, {"ESR", "ESN"}, {"ESP", "ESN"}, {"ENG", "ENG"}, {"ITA", "ITA"},
        {"PLK", "PLK"}, {"DEU", "DEU"}, {"DES", "DEU"}, {"ENU", "DEU"}, {"FRA", "DEU"},
        {"", "DEU"},    {"esn", "DEU"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(CCTransformer(c.in), c.out) << c.in;
}

TEST(VersionText, NumbersAndFlags)
{
    struct Case {
        VersionInfo info;
        const char* expected;
    };
    // After present come the four numbers, then the debug, beta, private and special flags. The
    // flags add their words in that fixed order, and with present false only NoVersionInfo is
    // given.
    const Case cases[] = {
        {{true, 2, 1, 0, 37, false, true, false, false}, "2.1.0.37 beta"},
        {{true, 1, 0, 0, 0, false, false, false, false}, "1.0.0.0"},
        {{true, 3, 4, 5, 6, true, true, true, true}, "3.4.5.6 debug beta private special"},
        {{true, 3, 4, 5, 6, true, false, false, true}, "3.4.5.6 debug special"},
        {{true, 0, 0, 0, 0, false, false, true, false}, "0.0.0.0 private"},
        {{false, 2, 1, 0, 37, true, true, true, true}, "NoVersionInfo"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(FormatVersionText(c.info), c.expected);
}

TEST(VersionText, CompiledInFromTheProjectVersion)
{
    const VersionInfo v = ProgramVersion();
    EXPECT_TRUE(v.present);
    EXPECT_EQ(v.major, KEPO_VERSION_MAJOR);
    EXPECT_EQ(v.minor, KEPO_VERSION_MINOR);
    EXPECT_EQ(v.release, KEPO_VERSION_PATCH);
    // The version text starts with the project's version string followed by a dot, with the fourth
    // number coming after it.
    EXPECT_TRUE(GetVersionText().startsWith(QStringLiteral(KEPO_VERSION_STRING) + '.'));
}

}  // namespace
