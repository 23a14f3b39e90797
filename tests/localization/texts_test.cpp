#include <gtest/gtest.h>
#include "localization/texts.h"
TEST(MiscSmoke, NoFileGivesGerman) { kepo::SetCurrentLanguageFile(nullptr); EXPECT_EQ(kepo::Misc("Hallo","_t_x"), QStringLiteral("Hallo")); }
