// Source and program folders for the tests: KEPO_SOURCE_DIR / KEPO_BIN_DIR
// from the environment, else the folders known when the test was built.
#pragma once

#include <cstdlib>
#include <filesystem>

namespace kepo::contour::test {

inline std::filesystem::path SourceDir()
{
    if (const char* dir = std::getenv("KEPO_SOURCE_DIR"); dir != nullptr && *dir != '\0')
        return dir;
#ifdef KEPO_TEST_SOURCE_DIR
    return KEPO_TEST_SOURCE_DIR;
#else
    return ".";
#endif
}

inline std::filesystem::path BinDir()
{
    if (const char* dir = std::getenv("KEPO_BIN_DIR"); dir != nullptr && *dir != '\0')
        return dir;
#ifdef KEPO_TEST_BIN_DIR
    return KEPO_TEST_BIN_DIR;
#else
    return ".";
#endif
}

}  // namespace kepo::contour::test
