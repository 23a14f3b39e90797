// Baseline for the curvato benchmark: reads ANPASS.DAT and writes output files
// of the same size as a curvato run (LINSKONT.KON with argv[1] sags,
// LINSKONT.OK, Kontfeedback.TXT, 15 log lines), computing nothing.
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "contour_exchange/exchange_files.h"

int main(int argc, char** argv)
{
    namespace c = kepo::contour;
    const std::size_t sags = argc > 1 ? std::size_t(std::strtoul(argv[1], nullptr, 10)) : 49;
    c::TParameterTable values = c::TParameterTable::FromVocabulary();
    c::ReadAnpassDat(c::kAnpassFile, values);
    c::SaveContour(".", std::vector<double>(sags, 0.123456));
    c::WriteFeedback(c::kFeedbackFile, {0, "?"});
    std::vector<std::string> log;
    c::ReadRawLines("CLCALCULATE.LOG", log);
    for (int i = 0; i < 15; ++i)
        log.push_back("[15.12.2026 05:00:00]Information>SYSTEM: >--------------------------------");
    c::WriteTextLines("CLCALCULATE.LOG", log);
    return 0;
}
