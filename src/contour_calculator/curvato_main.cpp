// curvato: the contour calculator. Reads ANPASS.DAT from the working folder,
// writes LINSKONT.KON, LINSKONT.OK and Kontfeedback.TXT there and its log
// beside the program. Arguments are ignored; the exit code is always 0.
#include <filesystem>
#include <system_error>

#include "contour_calculator/pipeline.h"

namespace {

std::filesystem::path ProgramDir(const char* argv0)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (!ec && !self.empty())
        return self.parent_path();
    if (argv0 != nullptr && *argv0 != '\0') {
        const fs::path program = fs::absolute(fs::path(argv0), ec);
        if (!ec)
            return program.parent_path();
    }
    return fs::current_path(ec);
}

}  // namespace

int main(int argc, char** argv)
{
    try {
        std::error_code ec;
        kepo::contour::TCalcOptions options;
        options.ProgramDir = ProgramDir(argc > 0 ? argv[0] : nullptr);
        options.WorkDir = std::filesystem::current_path(ec);
        if (ec)
            options.WorkDir = ".";
        kepo::contour::RunCalculator(options);
    } catch (...) {
    }
    return 0;
}
