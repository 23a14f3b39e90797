// Readers and writers of the files exchanged between the fitting application
// and the contour calculator. Texts in memory are UTF-8; the files are
// Windows-1252 text with CR LF line ends. Every file is written whole into a
// temporary file beside it and then renamed over the old one.
#pragma once

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

#include "contour_exchange/parameter_table.h"

namespace kepo::contour {

inline constexpr std::string_view kSysdatDefFile = "SYSDATOK.DEF";
inline constexpr std::string_view kAnpassFile = "ANPASS.DAT";
inline constexpr std::string_view kFeedbackFile = "Kontfeedback.TXT";
inline constexpr std::string_view kContourFile = "LINSKONT.KON";
inline constexpr std::string_view kContourOkFile = "LINSKONT.OK";
inline constexpr std::string_view kContourOk = "OK";
inline constexpr std::string_view kContourCancel = "CANCEL";

// Characters of a SYSDATOK.DEF line that count.
inline constexpr std::size_t kSysdatLineWidth = 40;

struct TFileResult {
    bool Ok = true;
    std::string Error;   // readable reason when not Ok
};

// --- Plain text files ------------------------------------------------------

// The lines of a file as bytes; CR LF, LF and CR end a line and a line end at
// the very end adds no empty line.
TFileResult ReadRawLines(const std::filesystem::path& file, std::vector<std::string>& lines);
// The first maxLines lines of a file, split as above, from at most its first
// maxBytes bytes (a line the byte limit cuts counts as a line).
TFileResult ReadLeadingLines(const std::filesystem::path& file, std::size_t maxLines, std::size_t maxBytes,
                             std::vector<std::string>& lines);
// Replaces file atomically with bytes.
TFileResult WriteFileAtomic(const std::filesystem::path& file, std::string_view bytes);
// UTF-8 lines, each ended by CR LF, written as Windows-1252.
TFileResult WriteTextLines(const std::filesystem::path& file, const std::vector<std::string>& lines);

// --- SYSDATOK.DEF -----------------------------------------------------------

// One line: its first 40 characters, three fields each ended by a comma; a
// field without its comma is empty, and so are the fields after it.
TParameterRow ParseSysdatLine(std::string_view rawLine);
// Line k into row k, then every value "?". The table is unchanged on failure.
TFileResult ReadSysdatDef(const std::filesystem::path& file, TParameterTable& table);
// Empty when rows 1..45 hold the vocabulary in order, else a readable reason.
std::string CheckVocabularyOrder(const TParameterTable& table);

// --- ANPASS.DAT ---------------------------------------------------------------

// Line k = value of parameter row k, for every parameter row.
TFileResult WriteAnpassDat(const std::filesystem::path& file, const TParameterTable& table);
// Bytes of ANPASS.DAT that are read: the file of a real lens holds a few
// hundred, so a damaged or foreign file costs no more than this.
inline constexpr std::size_t kAnpassMaxBytes = std::size_t(1) << 20;
// Lines 1..45 into rows 1..45. Fewer than 45 lines within kAnpassMaxBytes (or
// no file) is a failure and leaves the table unchanged; further lines and
// bytes are not read.
TFileResult ReadAnpassDat(const std::filesystem::path& file, TParameterTable& table);

// --- Kontfeedback.TXT ---------------------------------------------------------

struct TFeedback {
    int Code = 0;
    std::string Err3;
};
// Line 1 the code, line 2 err3 ("?" for no error text).
TFileResult WriteFeedback(const std::filesystem::path& file, const TFeedback& feedback);
// Both lines must be there and line 1 must be an integer.
TFileResult ReadFeedback(const std::filesystem::path& file, TFeedback& feedback);

// --- LINSKONT.KON / LINSKONT.OK ----------------------------------------------

// One sag per line, width 10 with 6 decimals.
TFileResult WriteContour(const std::filesystem::path& file, const std::vector<double>& sags);
TFileResult ReadContour(const std::filesystem::path& file, std::vector<double>& sags);
// One line: "OK" or "CANCEL".
TFileResult WriteContourFlag(const std::filesystem::path& file, std::string_view flag);
TFileResult ReadContourFlag(const std::filesystem::path& file, std::string& flag);

// LINSKONT.KON in folder, and LINSKONT.OK with "OK" once the contour file is
// complete. When the contour cannot be written the flag is left alone.
TFileResult SaveContour(const std::filesystem::path& folder, const std::vector<double>& sags);

}  // namespace kepo::contour
