// The calculator's run log CLCALCULATE.LOG: one entry per line
//   "[" date and time "]" "Information" ">" title ">" text CR LF
// in Windows-1252, a ">" inside the title doubled. Existing entries are kept
// and the file holds all entries after every new one: the entry is appended
// while the file is as the log last left it, otherwise the whole file is
// replaced.
#pragma once

#include <cstdint>
#include <ctime>
#include <filesystem>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace kepo::contour {

inline constexpr std::string_view kCalcLogFile = "CLCALCULATE.LOG";
inline constexpr std::string_view kLogTitleSystem = "SYSTEM: ";
inline constexpr std::string_view kLogTitleError = "ERROR: ";

class TCalcLog {
public:
    TCalcLog();

    // Names the file and loads the entries it holds. False when an existing
    // file cannot be read.
    bool Open(const std::filesystem::path& file);

    // Adds an entry and writes the file; false when it could not be written
    // (the entry stays and goes out with the next one).
    bool Add(std::string_view title, std::string_view text);

    const std::vector<std::string>& Lines() const { return m_lines; }
    const std::string& LastError() const { return m_error; }

    // Time source of the stamps (tests set a fixed one).
    void SetClock(std::function<std::time_t()> clock) { m_clock = std::move(clock); }

    // "dd.mm.yyyy hh:mm:ss" in local time.
    static std::string FormatTimeStamp(std::time_t when);
    static std::string FormatLine(std::string_view stamp, std::string_view title, std::string_view text);

private:
    std::filesystem::path m_file;
    std::vector<std::string> m_lines;   // UTF-8
    std::string m_error;
    std::uintmax_t m_diskSize = 0;
    bool m_diskKnown = false;   // the file holds exactly m_lines (m_diskSize bytes)
    std::function<std::time_t()> m_clock;
};

}  // namespace kepo::contour
