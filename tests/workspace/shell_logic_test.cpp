/*
 * Tests the shell's pure decision functions without a window: the per-locale language file and
 * feature flags, the screen-width scaling bands, the narrow-screen font height, the aend values
 * that show the stored-values message, folder joining, and the fixed log and status texts. Each
 * test calls one function with literal inputs and compares its return value, so the tests share no
 * state.
 */
#include "workspace/shell_logic.h"

#include <gtest/gtest.h>

namespace kepo {
namespace {

// One row per locale code: the expected language file name, each TLanguageSetup flag in the
// table's column order, and the navigation buttons to remove.
struct LanguageRow {
    const char* locale;
    const char* file;
    bool online, transfer, acl, telkFirst, wallpaper, porlenHintHidden, orderListDisabled, softTrimmed, zuKcTrimmed;
    QStringList removed;
};

class LanguageTable : public ::testing::TestWithParam<LanguageRow> {};

TEST_P(LanguageTable, DecidesFileAndFeatures)
{
    const LanguageRow& r = GetParam();
    const TLanguageSetup s = LanguageSetupFor(r.locale);
    EXPECT_EQ(s.languageFile, QString(r.file));
    EXPECT_EQ(s.OnLineOrder, r.online);
    EXPECT_EQ(s.FileTransfer, r.transfer);
    EXPECT_EQ(s.ACLCalculate, r.acl);
    EXPECT_EQ(s.TelkFirst, r.telkFirst);
    EXPECT_EQ(s.showSollantaWallpaper, r.wallpaper);
    EXPECT_EQ(s.hidePorlenHint, r.porlenHintHidden);
    EXPECT_EQ(s.disableOrderListButton, r.orderListDisabled);
    EXPECT_EQ(s.removeSoftTypesVastraPelto, r.softTrimmed);
    EXPECT_EQ(s.hideFirstZuKcTypes, r.zuKcTrimmed);
    // The whole list is compared, order included. Both Spanish codes remove two buttons, Polish
    // removes one, and the other locales remove none.
    EXPECT_EQ(s.removedNavButtons, r.removed);
}

//                         file        online transfer acl  telk  wallp hint  order soft  zukc
INSTANTIATE_TEST_SUITE_P(Locales, LanguageTable, ::testing::Values(
    LanguageRow{"DEU", "",         true,  true,  true,  false, true,  false, false, false, false, {}},
    LanguageRow{"DEA", "",         true,  true,  true,  false, true,  false, false, false, false, {}},
    LanguageRow{"DES", "",         true,  true,  true,  false, true,  false, false, false, false, {}},
    LanguageRow{"ENU", "",         false, true,  true,  false, false, false, false, false, false, {}},
    LanguageRow{"ENG", "English",  false, false, true,  false, false, false, true,  false, false, {}},
    LanguageRow{"PLK", "Polish",   false, false, false, false, false, true,  false, false, false, {"SOLLANTA"}},
    LanguageRow{"ESN", "Spanish",  false, false, false, true,  false, true,  false, true,  true,  {"SOLLANTA", "VANTO"}},
    LanguageRow{"ESP", "Spanish",  false, false, false, true,  false, true,  false, true,  true,  {"SOLLANTA", "VANTO"}},
    LanguageRow{"ESR", "Peruvian", false, false, true,  false, false, true,  false, false, false, {}},
    LanguageRow{"ITA", "Italian",  false, false, true,  false, false, true,  false, false, false, {}},
    LanguageRow{"FRA", "",         false, true,  true,  false, false, false, false, false, false, {}}),
    [](const auto& info) { return std::string(info.param.locale); });

// 69 is the same height the window test expects for ESN once only two soft types remain.
TEST(LanguageTable, SpanishSoftListShrinksTo69)
{
    EXPECT_EQ(LanguageSetupFor("ESN").softTypeListHeight, 69);
}

// Widths up to 800 and above 1280 get no scaling, 801–1024 get 80 percent and 1025–1280 get 85.
// The pairs 800/801, 1024/1025 and 1280/1281 pin both edges of each band.
TEST(ScreenScale, Thresholds)
{
    struct Row { int width; int percent; };   // percent 0 = no scaling
    for (const Row r : {Row{640, 0}, Row{800, 0}, Row{801, 80}, Row{1024, 80}, Row{1025, 85},
                        Row{1280, 85}, Row{1281, 0}, Row{1920, 0}}) {
        const auto s = ScreenScaleFor(r.width);
        if (r.percent == 0) {
            EXPECT_FALSE(s.has_value()) << r.width;
        } else {
            ASSERT_TRUE(s.has_value()) << r.width;
            EXPECT_EQ(s->percent, r.percent) << r.width;
            // windowWidth echoes the screen width given in.
            EXPECT_EQ(s->windowWidth, r.width);
        }
    }
}

TEST(ScreenScale, NarrowScreenSetsPageFontHeight)
{
    // 999 gets pixel height 12 and 1000 gets none, so the bound lies between them.
    EXPECT_EQ(PageFontHeightFor(999), 12);
    EXPECT_FALSE(PageFontHeightFor(1000).has_value());
}

TEST(ActivationMessage, OnlyForResumedValues)
{
    // 17 and 20 pin both neighbours of the two values that show the message.
    for (int aend : {0, 2, 3, 16, 17, 20}) EXPECT_FALSE(ShowsStoredValuesMessage(aend)) << aend;
    EXPECT_TRUE(ShowsStoredValuesMessage(18));
    EXPECT_TRUE(ShowsStoredValuesMessage(19));
}

TEST(Paths, SettingsFoldersJoinTheProgramFolder)
{
    // Leading and trailing backslashes of the subfolder are dropped, and the result ends in a
    // slash. An empty subfolder gives the program folder itself.
    EXPECT_EQ(ProgramSubFolder("/opt/kepo", "\\DATA"), "/opt/kepo/DATA/");
    EXPECT_EQ(ProgramSubFolder("/opt/kepo/", "DATA\\"), "/opt/kepo/DATA/");
    EXPECT_EQ(ProgramSubFolder("/opt/kepo", ""), "/opt/kepo/");
    EXPECT_EQ(FittingRecordFileName("/opt/kepo", "\\DATA"), "/opt/kepo/DATA/KEPODB.XML");
    // An empty database folder gives an empty record name, not a file in the program folder.
    EXPECT_EQ(FittingRecordFileName("/opt/kepo", ""), "");
}

TEST(Texts, LogLinesAndStatusPanels)
{
    // The banners differ in padding: START has 37 dashes before and 55 after, CLOSE has 36 and 59.
    EXPECT_EQ(StartLogText(), QString(37, '-') + " START " + QString(55, '-'));
    EXPECT_EQ(CloseLogText(), QString(36, '-') + " CLOSE " + QString(59, '-'));
    EXPECT_EQ(LanguageLogText("DEU"), "CurrentLanguage DEU");
    EXPECT_EQ(ParentAppPanelText("FIT"), "ParentApp: FIT");
    EXPECT_EQ(VersionPanelText("1.0.0.0", "15.12.2026"), "Version: 1.0.0.0  15.12.2026     ");
    // The variant swaps 0,3 for 0,2 and keeps the rest of the text.
    EXPECT_EQ(MinDifferenceVariant("r-Differenz mind. 0,3 mm ! "), "r-Differenz mind. 0,2 mm ! ");
}

}  // namespace
}  // namespace kepo
