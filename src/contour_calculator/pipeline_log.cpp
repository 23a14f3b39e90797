/*
 * Keeps the run log's lines in memory as UTF-8 and mirrors them on disk as Windows-1252 lines
 * ended by CR LF. Open loads any existing lines. It records the file's size only when that size
 * equals the sum of the line lengths plus two bytes per line, so the log knows the file matches
 * its lines. Add then appends one entry while the file still has the recorded size, and otherwise
 * rewrites every line. FormatTimeStamp and FormatLine build each entry's text.
 */
#include "contour_calculator/pipeline_log.h"

#include <cstdio>
#include <fstream>
#include <system_error>

#include "contour_exchange/exchange_files.h"
#include "contour_exchange/text_codec.h"

namespace kepo::contour {

TCalcLog::TCalcLog() : m_clock([] { return std::time(nullptr); }) {}

bool TCalcLog::Open(const std::filesystem::path& file)
{
    m_file = file;
    m_lines.clear();
    m_error.clear();
    // Reset before anything else, so a log reopened on another file never appends by a size taken
    // from the old one.
    m_diskKnown = false;
    std::error_code ec;
    // A missing file is not an error: the log starts empty and the first Add writes the whole
    // file.
    if (!std::filesystem::exists(file, ec))
        return true;
    std::vector<std::string> raw;
    const TFileResult res = ReadRawLines(file, raw);
    if (!res.Ok) {
        m_error = res.Error;
        return false;
    }
    std::uintmax_t expected = 0;
    for (const std::string& line : raw) {
        // Each raw line counts its bytes plus two for CR LF, so lines of 10 and 20 bytes expect a
        // 34-byte file. LF-only endings or a last line without CR LF give another size;
        // m_diskKnown then stays false and the next Add rewrites the file.
        expected += line.size() + 2;
        m_lines.push_back(Cp1252ToUtf8(line));
    }
    // Every line ended by CR LF: new entries can be appended.
    const std::uintmax_t size = std::filesystem::file_size(file, ec);
    if (!ec && size == expected) {
        m_diskSize = size;
        m_diskKnown = true;
    }
    return true;
}

bool TCalcLog::Add(std::string_view title, std::string_view text)
{
    // The entry joins m_lines before any write, so after a failed write it still goes out with the
    // next full rewrite.
    m_lines.push_back(FormatLine(FormatTimeStamp(m_clock()), title, text));
    if (m_file.empty()) {
        m_error = "The log has no file name.";
        return false;
    }
    std::error_code ec;
    // Appending only while the file is still the size this log last left it. A file changed by
    // another writer differs in size and is rewritten from m_lines.
    if (m_diskKnown && std::filesystem::file_size(m_file, ec) == m_diskSize && !ec) {
        const std::string bytes = Utf8ToCp1252(m_lines.back()) + "\r\n";
        std::ofstream out(m_file, std::ios::binary | std::ios::app);
        out.write(bytes.data(), std::streamsize(bytes.size()));
        out.flush();
        if (out) {
            m_diskSize += bytes.size();
            m_error.clear();
            return true;
        }
    }
    // First entry, a changed file or a failed append: write the whole file.
    m_diskKnown = false;
    const TFileResult res = WriteTextLines(m_file, m_lines);
    m_error = res.Error;
    if (res.Ok) {
        // After a rewrite the size is read back from disk rather than computed, so the next append
        // check compares against the real file.
        m_diskSize = std::filesystem::file_size(m_file, ec);
        m_diskKnown = !ec;
    }
    return res.Ok;
}

std::string TCalcLog::FormatTimeStamp(std::time_t when)
{
    const std::tm* local = std::localtime(&when);
    // localtime gives null when the time cannot be converted; the zero stamp keeps the line format
    // intact.
    if (local == nullptr)
        return "00.00.0000 00:00:00";
    char buffer[96];
    std::snprintf(buffer, sizeof buffer, "%02d.%02d.%04d %02d:%02d:%02d", local->tm_mday,
                  local->tm_mon + 1, local->tm_year + 1900, local->tm_hour, local->tm_min,
                  local->tm_sec);
    return buffer;
}

std::string TCalcLog::FormatLine(std::string_view stamp, std::string_view title, std::string_view text)
{
    std::string line = "[";
    line += stamp;
    line += "]Information>";
    for (const char c : title) {
        line += c;
        // Title "a>b" becomes "a>>b", so the single '>' added after the loop stays the field
        // separator; the text itself is not escaped.
        if (c == '>')
            line += '>';
    }
    line += '>';
    line += text;
    return line;
}

}  // namespace kepo::contour
