// Version text of the running program, compiled in from the build's version.
#pragma once

#include <QString>

namespace kepo {

struct VersionInfo {
    bool present = false;      // false gives "NoVersionInfo"
    int major = 0;
    int minor = 0;
    int release = 0;
    int build = 0;
    bool debug = false;
    bool preRelease = false;
    bool privateBuild = false;
    bool specialBuild = false;
};

// The compiled-in version: KEPO_VERSION_MAJOR/MINOR/PATCH, build number
// KEPO_VERSION_BUILD (0 unless defined); flags: debug when NDEBUG is not
// defined, KEPO_VERSION_PRERELEASE, KEPO_VERSION_PRIVATE, KEPO_VERSION_SPECIAL.
VersionInfo ProgramVersion();

// "major.minor.release.build" then " debug", " beta", " private", " special"
// for the flags set; "NoVersionInfo" when !info.present.
QString FormatVersionText(const VersionInfo& info);
QString GetVersionText();

// Date of the program file in the user locale's short date format.
QString ProgramFileDateText();

}  // namespace kepo
