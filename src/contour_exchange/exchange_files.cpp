/*
 * Reads and writes the exchange files as byte lines and Windows-1252 text. Every reader goes
 * through SplitRawLines, either over the whole file (ReadRawLines) or over a byte-capped start of
 * it (ReadLeadingLines). Every writer builds the whole file in memory and hands it to
 * WriteFileAtomic, which writes a temporary file beside the target and renames it over the target.
 * Text fields are converted with Cp1252ToUtf8 on the way in and Utf8ToCp1252 on the way out, and
 * numbers use the value_text parsers and formatters. Readers fill their output only after every
 * check has passed, so a failed read leaves the caller's table, feedback or sags as they were.
 */
#include "contour_exchange/exchange_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <fstream>
#include <iterator>
#include <optional>
#include <system_error>

#include "contour_exchange/text_codec.h"
#include "contour_exchange/value_text.h"

namespace kepo::contour {

namespace fs = std::filesystem;

namespace {

// u8string gives char8_t text, so its bytes are copied into a std::string that can be joined with
// the message texts.
std::string PathText(const fs::path& file)
{
    const std::u8string u8 = file.u8string();
    return std::string(u8.begin(), u8.end());
}

TFileResult Failure(std::string text) { return TFileResult{false, std::move(text)}; }

// The temporary name is the target path plus a suffix from the steady clock and a process-wide
// counter, so two writes in one process differ by the counter even within one clock tick; it stays
// in the target's directory for the rename.
fs::path TemporaryBeside(const fs::path& file)
{
    static std::atomic<unsigned> counter{0};
    const auto stamp = std::chrono::steady_clock::now().time_since_epoch().count();
    fs::path temp = file;
    temp += ".~" + std::to_string(stamp % 1000000007) + "_" + std::to_string(counter++) + ".tmp";
    return temp;
}

}  // namespace

namespace {

// Example: "a\r\nb\n\nc" gives "a", "b", "" and "c". A CR directly followed by LF is one line end,
// an empty line between two ends is kept, and empty input gives no lines.
void SplitRawLines(const std::string& bytes, std::vector<std::string>& lines)
{
    lines.clear();
    std::string line;
    for (std::size_t i = 0; i < bytes.size(); ++i) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.push_back(std::move(line));
            line.clear();
            if (c == '\r' && i + 1 < bytes.size() && bytes[i + 1] == '\n')
                ++i;
        } else {
            line += c;
        }
    }
    // Only a non-empty tail is added, which is why a line end at the very end adds no empty line.
    if (!line.empty())
        lines.push_back(std::move(line));
}

}  // namespace

TFileResult ReadRawLines(const fs::path& file, std::vector<std::string>& lines)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Failure("Cannot open file \"" + PathText(file) + "\".");
    // Reads to end of file in one go; reaching the end sets failbit but not badbit, so only a real
    // read error is reported below.
    const std::string bytes{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    if (in.bad())
        return Failure("Cannot read file \"" + PathText(file) + "\".");
    SplitRawLines(bytes, lines);
    return {};
}

TFileResult ReadLeadingLines(const fs::path& file, std::size_t maxLines, std::size_t maxBytes,
                             std::vector<std::string>& lines)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        return Failure("Cannot open file \"" + PathText(file) + "\".");
    std::string bytes;
    char block[4096];
    // Reads in blocks of at most 4096 bytes and never asks for more than the bytes left under
    // maxBytes; a read that returns 0 bytes means end of file. Example: a 300-byte file with a 1
    // MiB cap takes one read of 300 bytes and stops at the next read of 0.
    while (bytes.size() < maxBytes) {
        in.read(block, std::streamsize(std::min(sizeof block, maxBytes - bytes.size())));
        const auto got = std::size_t(in.gcount());
        if (got == 0)
            break;
        bytes.append(block, got);
    }
    if (in.bad())
        return Failure("Cannot read file \"" + PathText(file) + "\".");
    SplitRawLines(bytes, lines);
    // Lines beyond maxLines have already been read and split; they are only dropped here.
    if (lines.size() > maxLines)
        lines.resize(maxLines);
    return {};
}

TFileResult WriteFileAtomic(const fs::path& file, std::string_view bytes)
{
    const fs::path temp = TemporaryBeside(file);
    {
        // The stream lives in its own block, so it is closed before the rename below.
        std::ofstream out(temp, std::ios::binary | std::ios::trunc);
        if (!out)
            return Failure("Cannot create file \"" + PathText(file) + "\".");
        out.write(bytes.data(), std::streamsize(bytes.size()));
        // flush pushes the buffered bytes out so that a write failure shows in the stream state;
        // on failure the temporary file is removed and the target is not touched.
        out.flush();
        if (!out) {
            out.close();
            std::error_code ignored;
            fs::remove(temp, ignored);
            return Failure("Cannot write file \"" + PathText(file) + "\".");
        }
    }
    std::error_code ec;
    // The target is replaced only after the temporary file has been written in full; if the rename
    // fails, the temporary file is removed.
    fs::rename(temp, file, ec);
    if (ec) {
        std::error_code ignored;
        fs::remove(temp, ignored);
        return Failure("Cannot replace file \"" + PathText(file) + "\": " + ec.message());
    }
    return {};
}

TFileResult WriteTextLines(const fs::path& file, const std::vector<std::string>& lines)
{
    std::string bytes;
    for (const std::string& line : lines) {
        // Each line is converted on its own, and CR LF follows every line, the last included.
        bytes += Utf8ToCp1252(line);
        bytes += "\r\n";
    }
    return WriteFileAtomic(file, bytes);
}

// --- SYSDATOK.DEF -------------------------------------------------------------

TParameterRow ParseSysdatLine(std::string_view rawLine)
{
    // Only the first kSysdatLineWidth bytes are looked at, so a comma beyond them ends no field.
    // Example: "1,Name" gives Nr "1" and an empty Name and Value, because the lambda leaves rest
    // unchanged when it finds no comma, so every later field finds none either. Text after the
    // third comma is ignored.
    std::string_view rest = rawLine.substr(0, kSysdatLineWidth);
    auto field = [&rest]() {
        const std::size_t comma = rest.find(',');
        if (comma == std::string_view::npos)
            return std::string();
        std::string text = Cp1252ToUtf8(rest.substr(0, comma));
        rest.remove_prefix(comma + 1);
        return text;
    };
    TParameterRow row;
    row.Nr = field();
    row.Name = field();
    row.Value = field();
    return row;
}

TFileResult ReadSysdatDef(const fs::path& file, TParameterTable& table)
{
    std::vector<std::string> lines;
    if (TFileResult res = ReadRawLines(file, lines); !res.Ok)
        return res;
    std::vector<TParameterRow> rows;
    // Line k becomes row k because SetParameterRows puts the header at row 0; empty lines become
    // rows with empty fields and are not skipped.
    rows.reserve(lines.size());
    for (const std::string& line : lines)
        rows.push_back(ParseSysdatLine(line));
    table.SetParameterRows(std::move(rows));
    // ResetValues runs after the rows are set, so any third field read from the file is
    // overwritten.
    table.ResetValues();
    return {};
}

std::string CheckVocabularyOrder(const TParameterTable& table)
{
    // RowCount includes the header, hence the minus one. Tables with more rows pass, and only the
    // first kParameterCount names are compared.
    if (table.RowCount() - 1 < kParameterCount)
        return "The parameter list holds " + std::to_string(table.RowCount() - 1) + " of " +
               std::to_string(kParameterCount) + " names.";
    for (int i = 0; i < kParameterCount; ++i) {
        const std::string& name = table.Row(i + 1).Name;
        if (name != kParameterNames[std::size_t(i)])
            return "Parameter " + std::to_string(i + 1) + " is \"" + name + "\" instead of \"" +
                   std::string(kParameterNames[std::size_t(i)]) + "\".";
    }
    return {};
}

// --- ANPASS.DAT -----------------------------------------------------------------

TFileResult WriteAnpassDat(const fs::path& file, const TParameterTable& table)
{
    std::vector<std::string> lines;
    // Starts at 1 so the header row is not written; the file holds only values, so the reader
    // matches lines to rows by position alone.
    for (int i = 1; i < table.RowCount(); ++i)
        lines.push_back(table.Row(i).Value);
    return WriteTextLines(file, lines);
}

TFileResult ReadAnpassDat(const fs::path& file, TParameterTable& table)
{
    std::vector<std::string> lines;
    if (TFileResult res = ReadLeadingLines(file, kParameterCount, kAnpassMaxBytes, lines); !res.Ok)
        return res;
    if (lines.size() < std::size_t(kParameterCount))
        return Failure("File \"" + PathText(file) + "\" has " + std::to_string(lines.size()) +
                       " lines instead of " + std::to_string(kParameterCount) + ".");
    // Copies the current parameter rows without the header, keeping Nr and Name, and replaces only
    // their values. If the table has fewer parameter rows than kParameterCount, the extra file
    // lines are ignored.
    std::vector<TParameterRow> rows(table.Rows().begin() + 1, table.Rows().end());
    for (std::size_t i = 0; i < rows.size() && i < std::size_t(kParameterCount); ++i)
        rows[i].Value = Cp1252ToUtf8(lines[i]);
    table.SetParameterRows(std::move(rows));
    return {};
}

// --- Kontfeedback.TXT -------------------------------------------------------------

TFileResult WriteFeedback(const fs::path& file, const TFeedback& feedback)
{
    // The code is written as a plain decimal integer, which ParseInteger in ReadFeedback accepts
    // again.
    return WriteTextLines(file, {std::to_string(feedback.Code), feedback.Err3});
}

TFileResult ReadFeedback(const fs::path& file, TFeedback& feedback)
{
    std::vector<std::string> lines;
    if (TFileResult res = ReadRawLines(file, lines); !res.Ok)
        return res;
    if (lines.size() < 2)
        return Failure("File \"" + PathText(file) + "\" lacks the result code or the message line.");
    // The code line is parsed as raw bytes, and only the message line is converted from
    // Windows-1252; lines after the second are ignored.
    const std::optional<int> code = ParseInteger(lines[0]);
    if (!code)
        return Failure("\"" + Cp1252ToUtf8(lines[0]) + "\" is not a valid integer value (file \"" +
                       PathText(file) + "\").");
    feedback.Code = *code;
    feedback.Err3 = Cp1252ToUtf8(lines[1]);
    return {};
}

// --- LINSKONT.KON / LINSKONT.OK ---------------------------------------------------

TFileResult WriteContour(const fs::path& file, const std::vector<double>& sags)
{
    std::string bytes;
    // Twelve bytes per value are the ten-character field plus CR LF; FormatContourValue can return
    // wider text, and the string then grows.
    bytes.reserve(sags.size() * 12);
    for (const double sag : sags) {
        bytes += FormatContourValue(sag);
        bytes += "\r\n";
    }
    return WriteFileAtomic(file, bytes);
}

TFileResult ReadContour(const fs::path& file, std::vector<double>& sags)
{
    std::vector<std::string> lines;
    if (TFileResult res = ReadRawLines(file, lines); !res.Ok)
        return res;
    std::vector<double> values;
    values.reserve(lines.size());
    // Every line must parse, blank ones included. The first bad line stops the read with its
    // 1-based number and leaves sags unchanged, while an empty file gives empty sags and success.
    for (std::size_t i = 0; i < lines.size(); ++i) {
        const std::optional<double> value = ParseNumber(lines[i]);
        if (!value)
            return Failure("Line " + std::to_string(i + 1) + " of \"" + PathText(file) +
                           "\" is not a number.");
        values.push_back(*value);
    }
    sags = std::move(values);
    return {};
}

TFileResult WriteContourFlag(const fs::path& file, std::string_view flag)
{
    return WriteTextLines(file, {std::string(flag)});
}

TFileResult ReadContourFlag(const fs::path& file, std::string& flag)
{
    std::vector<std::string> lines;
    if (TFileResult res = ReadRawLines(file, lines); !res.Ok)
        return res;
    // An empty file gives an empty flag, not a failure; lines after the first are ignored.
    flag = lines.empty() ? std::string() : Cp1252ToUtf8(lines[0]);
    return {};
}

TFileResult SaveContour(const fs::path& folder, const std::vector<double>& sags)
{
    // Writing the flag first could leave "OK" beside an old or missing contour file.
    if (TFileResult res = WriteContour(folder / kContourFile, sags); !res.Ok)
        return res;
    return WriteContourFlag(folder / kContourOkFile, kContourOk);
}

}  // namespace kepo::contour
