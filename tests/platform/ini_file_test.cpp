#include <gtest/gtest.h>
#include "platform/ini_file.h"
TEST(IniFileSmoke, MissingFileGivesDefault) { kepo::IniFile f(QStringLiteral("/nonexistent/KEPO.INI")); EXPECT_EQ(f.ReadInteger("A","B",7), 7); }
