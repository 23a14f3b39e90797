// libFuzzer target: one input is one ANPASS.DAT. Each run goes through the
// whole curvato pipeline (reader, stages, numerics, result files, log) in a
// private folder and checks what the host would read afterwards:
//  - Kontfeedback.TXT is always there, with an integer code;
//  - code 0 or more: LINSKONT.KON holds finite sags, one profile or 25 or
//    100 meridians of as many samples as the heights 0, 0.1, ... up to
//    dg/2 + 0.1, and LINSKONT.OK says "OK";
//  - a negative code: neither file, and err3 carries a message;
//  - a contour stage that ended in a fault ("SURFACE FAILED") is a failure.
// A broken rule aborts, so the fuzzer keeps the input. Hangs are caught with
// -timeout, sanitizer findings by the instrumentation. Half of the mutations
// replace one value line by a number (near real lens values, at the limits
// or absurd), so the numerics get as much attention as the reader.
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <random>
#include <string>
#include <system_error>
#include <vector>

#include <unistd.h>

#include "contour_calculator/pipeline.h"
#include "contour_exchange/exchange_files.h"

namespace {

namespace fs = std::filesystem;
namespace c = kepo::contour;

const fs::path& Folder()
{
    static const fs::path folder = [] {
        std::error_code ec;
        fs::path base = fs::exists("/dev/shm", ec) ? fs::path("/dev/shm") : fs::temp_directory_path();
        fs::path dir = base / ("kepo_fuzz_anpass_" + std::to_string(::getpid()));
        fs::create_directories(dir);
        return dir;
    }();
    return folder;
}

[[noreturn]] void Broken(const char* rule)
{
    std::fprintf(stderr, "fuzz_anpass: %s\n", rule);
    std::abort();
}

// Samples of one profile for the dg of the file: heights 0, 0.1, ... (0.1
// added repeatedly) up to dg/2 + 0.1, dg taken as read - 0.001.
std::size_t ProfileSamples(const fs::path& anpass)
{
    c::TParameterTable values = c::TParameterTable::FromVocabulary();
    double dg = 0.0;
    if (!c::ReadAnpassDat(anpass, values).Ok || values.GetNumber("dg", dg) != c::kFound)
        Broken("a contour without a readable dg");
    const double limit = (dg - 0.001) / 2.0 + 0.1;
    std::size_t n = 0;
    for (double y = 0.0; y <= limit && n < 2001; y += 0.1)
        ++n;
    return n;
}

bool LogSays(const fs::path& log, const std::string& text)
{
    std::vector<std::string> lines;
    if (!c::ReadRawLines(log, lines).Ok)
        Broken("no readable log");
    for (const std::string& line : lines)
        if (line.size() >= text.size() && line.compare(line.size() - text.size(), text.size(), text) == 0)
            return true;
    return false;
}

std::string SomeNumber(std::minstd_rand& rng)
{
    static const char* const kExtremes[] = {"0", "-0", "1e-300", "-1e-300", "1e308", "-1e308", "130", "130.001",
                                            "15.01", "0.001", "1", "-1", "2.5", "90", "180", "360", "1e9", "-1e9"};
    char text[64];
    switch (rng() % 4) {
    case 0: return kExtremes[rng() % (sizeof kExtremes / sizeof *kExtremes)];
    case 1: std::snprintf(text, sizeof text, "%.3f", double(rng() % 40001) / 1000.0 - 20.0); break;  // -20 .. 20
    case 2: std::snprintf(text, sizeof text, "%.3f", double(rng() % 2001) / 1000.0 - 1.0); break;   // -1 .. 1
    default: std::snprintf(text, sizeof text, "%.6g", std::ldexp(double(rng() % 1000) / 999.0, int(rng() % 80) - 40));
    }
    return text;
}

}  // namespace

extern "C" std::size_t LLVMFuzzerMutate(std::uint8_t* data, std::size_t size, std::size_t maxSize);

extern "C" std::size_t LLVMFuzzerCustomMutator(std::uint8_t* data, std::size_t size, std::size_t maxSize,
                                               unsigned int seed)
{
    std::minstd_rand rng(seed);
    if (rng() % 2 == 0)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::vector<std::string> lines;
    std::string line;
    for (std::size_t i = 0; i < size; ++i) {
        if (data[i] == '\n') {
            lines.push_back(line);
            line.clear();
        } else if (data[i] != '\r') {
            line += char(data[i]);
        }
    }
    if (!line.empty())
        lines.push_back(line);
    if (lines.size() < 45)
        lines.resize(45, "?");
    lines[rng() % 45] = SomeNumber(rng);
    std::string out;
    for (const std::string& l : lines)
        out += l + "\r\n";
    if (out.size() > maxSize)
        return LLVMFuzzerMutate(data, size, maxSize);
    std::memcpy(data, out.data(), out.size());
    return out.size();
}

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const fs::path& dir = Folder();
    std::error_code ec;
    for (const char* name : {"ANPASS.DAT", "LINSKONT.KON", "LINSKONT.OK", "Kontfeedback.TXT", "CLCALCULATE.LOG"})
        fs::remove(dir / name, ec);
    if (!c::WriteFileAtomic(dir / "ANPASS.DAT", std::string(reinterpret_cast<const char*>(data), size)).Ok)
        return 0;

    c::TCalcOptions options;
    options.ProgramDir = dir;
    options.WorkDir = dir;
    options.Clock = [] { return std::time_t(1700000000); };
    if (c::RunCalculator(options) != 0)
        Broken("exit code not 0");

    c::TFeedback feedback;
    if (!c::ReadFeedback(dir / "Kontfeedback.TXT", feedback).Ok)
        Broken("no readable Kontfeedback.TXT");
    const bool kon = fs::exists(dir / "LINSKONT.KON");
    const bool ok = fs::exists(dir / "LINSKONT.OK");
    if (feedback.Code >= 0) {
        std::vector<double> sags;
        if (!kon || !c::ReadContour(dir / "LINSKONT.KON", sags).Ok || sags.empty())
            Broken("success without a contour");
        for (const double sag : sags)
            if (!std::isfinite(sag))
                Broken("a sag that is not a number");
        const std::size_t n = ProfileSamples(dir / "ANPASS.DAT");
        if (sags.size() != n && sags.size() != 25 * n && sags.size() != 100 * n)
            Broken("a contour cut short or too long");
        if (LogSays(dir / "CLCALCULATE.LOG", "SURFACE FAILED"))
            Broken("success after a fault in the contour stage");
        std::string flag;
        if (!ok || !c::ReadContourFlag(dir / "LINSKONT.OK", flag).Ok || flag != "OK")
            Broken("success without \"OK\"");
    } else {
        if (kon || ok)
            Broken("contour files written for a failure");
        if (feedback.Err3 == "?" || feedback.Err3.empty())
            Broken("failure without a message");
    }
    return 0;
}
