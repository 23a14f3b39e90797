// Whole curvato runs against a baseline program that only reads ANPASS.DAT
// and writes output files of the same size. Both as processes (what the
// fitting application pays per contour run) and in process (the pipeline
// without process start).
#include <benchmark/benchmark.h>

#include <QProcess>
#include <QString>

#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "contour_calculator/pipeline.h"
#include "contour_exchange/exchange_files.h"

namespace {

namespace fs = std::filesystem;
namespace c = kepo::contour;

// One benchmark input: a fixture file name under tests/data/contour, and the sag count given to
// the baseline program so that its LINSKONT.KON has as many lines as curvato writes for that
// fixture.
struct Lens {
    const char* fixture;
    int sags;   // lines curvato writes for it
};
// 0 spherical, 1 multi-curve with bevel, 2 quadrant (100 meridians)
const Lens kLenses[] = {{"spherical.DAT", 49}, {"multicurve_bevel.DAT", 49}, {"quadrant.DAT", 4900}};

// A temporary folder holding the fixture as ANPASS.DAT together with copies of both programs, so
// that each program can run from the folder it works in; the folder and everything in it are
// removed on destruction.
class Folder {
public:
    explicit Folder(const char* fixture)
    {
        std::random_device rd;
        // The random suffix keeps separate benchmark instances out of each other's folders;
        // fs::copy_file with default options throws if a target file already exists.
        m_path = fs::temp_directory_path() / ("kepo_curvato_bench_" + std::to_string(rd()));
        fs::create_directories(m_path);
        fs::copy_file(fs::path(KEPO_SOURCE_DIR) / "tests" / "data" / "contour" / fixture, m_path / "ANPASS.DAT");
        fs::copy_file(CURVATO_PATH, m_path / "curvato");
        fs::copy_file(MINIMAL_PATH, m_path / "minimal");
    }
    // Uses the error_code overloads so that a failed removal cannot throw out of the destructor.
    ~Folder()
    {
        std::error_code ec;
        fs::remove_all(m_path, ec);
    }
    const fs::path& Path() const { return m_path; }
    // Runs between timed iterations: the minimal program reads the existing CLCALCULATE.LOG and
    // appends 15 lines to it, so without this the log, and the cost of rewriting it, would grow
    // with each iteration.
    void DropLog() const
    {
        std::error_code ec;
        fs::remove(m_path / "CLCALCULATE.LOG", ec);
    }

private:
    fs::path m_path;
};

// Starts dir/program with a single argument and dir as working directory, then waits with no time
// limit (-1); neither a failed start nor the exit code is checked, so a failing run still counts
// as a timed iteration.
void RunProcess(const fs::path& dir, const char* program, const QString& argument)
{
    QProcess process;
    process.setProgram(QString::fromStdString((dir / program).string()));
    process.setArguments({argument});
    process.setWorkingDirectory(QString::fromStdString(dir.string()));
    process.start();
    process.waitForFinished(-1);
}

void BM_CurvatoProcess(benchmark::State& state)
{
    const Lens& lens = kLenses[state.range(0)];
    Folder dir(lens.fixture);
    for (auto _ : state) {
        // Process start, the whole calculation and process exit are all timed; only the log
        // removal is excluded.
        RunProcess(dir.Path(), "curvato", QString::fromStdString((dir.Path() / "curvato").string()));
        state.PauseTiming();
        dir.DropLog();
        state.ResumeTiming();
    }
    state.SetLabel(lens.fixture);
}

void BM_MinimalProcess(benchmark::State& state)
{
    const Lens& lens = kLenses[state.range(0)];
    Folder dir(lens.fixture);
    for (auto _ : state) {
        // The sag count makes the baseline write output of the same size as curvato for this
        // fixture.
        RunProcess(dir.Path(), "minimal", QString::number(lens.sags));
        state.PauseTiming();
        dir.DropLog();
        state.ResumeTiming();
    }
    state.SetLabel(lens.fixture);
}

// In process; existingLogLines > 0 starts every run with a log of that many
// earlier lines (the log is rewritten after every entry).
void CurvatoInProcess(benchmark::State& state, const char* fixture, std::size_t existingLogLines)
{
    // ProgramDir and WorkDir are both set to the one temporary folder, so the calculator reads
    // ANPASS.DAT from it and writes its results there.
    Folder dir(fixture);
    std::vector<std::string> old(existingLogLines,
                                 "[15.12.2026 05:00:00]Information>SYSTEM: >----------------------------------");
    c::TCalcOptions options;
    options.ProgramDir = dir.Path();
    options.WorkDir = dir.Path();
    for (auto _ : state) {
        state.PauseTiming();
        dir.DropLog();
        // The earlier log is rewritten while timing is paused, so each timed RunCalculator call
        // starts from a log of exactly existingLogLines lines.
        if (existingLogLines > 0)
            c::WriteTextLines(dir.Path() / "CLCALCULATE.LOG", old);
        state.ResumeTiming();
        c::RunCalculator(options);
    }
    state.SetLabel(fixture);
}

// Damaged or foreign ANPASS.DAT files (the fuzzing fixtures): each run must
// end in well under a second with a failure code.
const char* const kDamaged[] = {
    "fuzz/fault_empty_kon_ok_rb1e308.DAT", "fuzz/empty_kon_ok_quadrant_dg_negative.DAT",
    "fuzz/hang_orthok_toric_r0_2.1e7.DAT", "fuzz/hang_toric_oblate_bevel_dg4.2e7.DAT",
    "fuzz/truncated_kon_ok_rb_edge.DAT",   "fuzz/fault_after_full_kon_d0_0.DAT",
    "fuzz/ub_float_cast_orthok_r0_1e9.DAT", "fuzz/ub_float_cast_toric_dg1e9.DAT"};

// The index runs over the eight kDamaged entries; the result of RunCalculator is not checked, so
// only the time each run takes is measured.
void BM_CurvatoInProcessDamaged(benchmark::State& state) { CurvatoInProcess(state, kDamaged[state.range(0)], 0); }
void BM_CurvatoInProcess(benchmark::State& state) { CurvatoInProcess(state, kLenses[state.range(0)].fixture, 0); }
void BM_CurvatoInProcessLog15000(benchmark::State& state)
{
    // Registered only with Arg(0), so only the spherical fixture runs with a 15 000-line log.
    CurvatoInProcess(state, kLenses[state.range(0)].fixture, 15000);
}

// Repeats the minimal program's steps in process, but writes a fresh 15-line log instead of
// appending to the existing one, and builds the parameter table anew in each iteration.
void BM_MinimalInProcess(benchmark::State& state)
{
    const Lens& lens = kLenses[state.range(0)];
    Folder dir(lens.fixture);
    const std::vector<double> sags(std::size_t(lens.sags), 0.123456);
    const std::vector<std::string> log(15, "[15.12.2026 05:00:00]Information>SYSTEM: >------------------");
    for (auto _ : state) {
        c::TParameterTable values = c::TParameterTable::FromVocabulary();
        c::ReadAnpassDat(dir.Path() / "ANPASS.DAT", values);
        c::SaveContour(dir.Path(), sags);
        c::WriteFeedback(dir.Path() / "Kontfeedback.TXT", {0, "?"});
        c::WriteTextLines(dir.Path() / "CLCALCULATE.LOG", log);
    }
    state.SetLabel(lens.fixture);
}

// DenseRange(0, 2) covers the three kLenses entries; process runs are reported in milliseconds,
// in-process runs in microseconds.
BENCHMARK(BM_CurvatoProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_MinimalProcess)->DenseRange(0, 2)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_CurvatoInProcess)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_MinimalInProcess)->DenseRange(0, 2)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_CurvatoInProcessLog15000)->Arg(0)->Unit(benchmark::kMicrosecond);
// 0..7 indexes the eight entries of kDamaged.
BENCHMARK(BM_CurvatoInProcessDamaged)->DenseRange(0, 7)->Unit(benchmark::kMicrosecond);

}  // namespace
