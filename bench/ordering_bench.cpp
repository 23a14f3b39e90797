// The order sheet of the main window with 100 000 open orders: from the
// "Bestellliste" button to the first painted rows, and scrolling page by
// page, on SQLite and (when run-bench.sh started one, KEPO_BENCH_PGHOST) on
// PostgreSQL.
#include "platform/ini_file.h"
#include "platform/locale_info.h"
#include "platform/prompter.h"
#include "records/order_database.h"
#include "workspace/ui/main_window.h"
#include "workspace/ui/nav_bar.h"
#include "workspace/ui/order_sheets.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QScrollBar>
#include <QSqlQuery>
#include <QStackedWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <memory>

using namespace kepo;

namespace {

// Used both to fill the database and to check the row count of the listed model.
constexpr int kRows = 100000;
// Open indexes a two-element array with this value, so the engine enum values passed as arguments
// must be 0 and 1.
constexpr int kSQLite = int(TOrderDatabaseSettings::Engine::SQLite);

// Creates a single QApplication on first use and never deletes it; argc and argv are static
// because Qt requires them to stay valid for the whole life of the QApplication, and the offscreen
// platform must be chosen before it is constructed.
QApplication& App()
{
    static int argc = 1;
    static char name[] = "bench_ordering";
    static char* argv[] = {name, nullptr};
    static QApplication* app = [] {
        qputenv("QT_QPA_PLATFORM", "offscreen");
        return new QApplication(argc, argv);
    }();
    return *app;
}

// Returns an empty array if the file cannot be opened, in which case an empty KEPO.INI is written.
QByteArray ReadFile(const QString& path)
{
    QFile f(path);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// A program folder with 100 000 open orders and the main window on it.
struct Sheet {
    QTemporaryDir dir;
    // Unique per Sheet, so repeated runs against one PostgreSQL server never share tables; the
    // destructor drops it.
    QString schema = "bench_" + QUuid::createUuid().toString(QUuid::Id128);
    RecordingPrompter prompter;
    std::unique_ptr<TFormLT> form;
    TOrderSheets* sheets = nullptr;
    QString error;

    // On failure returns early with form left null, which makes Open skip the benchmark; error
    // holds the reason where one is known.
    explicit Sheet(bool postgres)
    {
        App();
        SetPrompter(&prompter);
        SetLanguageOverride("DEU");
        QDir(dir.path()).mkdir("DATA");
        QByteArray ini = ReadFile(QStringLiteral(KEPO_SOURCE_DIR "/resources/KEPO.INI"));
        if (postgres) {
            const QString host = qEnvironmentVariable("KEPO_BENCH_PGHOST");
            if (host.isEmpty()) {
                error = "no PostgreSQL server (run through bench/run-bench.sh)";
                return;
            }
            // The leading \n matches Engine=SQLite only at the start of a line; if the template
            // has no such line, the replace changes nothing and the database stays SQLite.
            ini.replace("\nEngine=SQLite", "\nEngine=PostgreSQL\r\nHost=" + host.toLatin1() +
                                               "\r\nPort=5432\r\nDatabase=kepo\r\nUser=kepo\r\nSchema=" + schema.toLatin1());
        }
        QFile out(dir.filePath("KEPO.INI"));
        // This failure sets no error, so Open reports "window not created".
        if (!out.open(QIODevice::WriteOnly) || out.write(ini) != ini.size()) return;
        out.close();
        QFile::copy(QStringLiteral(KEPO_SOURCE_DIR "/resources/SYSDATOK.DEF"), dir.filePath("SYSDATOK.DEF"));
        QFile::copy(QStringLiteral(KEPO_SOURCE_DIR "/resources/demo/KERARAD.DAT"), dir.filePath("KERARAD.DAT"));
        {
            // db is destroyed at the end of this block, before the window is built and opens the
            // database itself.
            IniFile settings(dir.filePath("KEPO.INI"));
            TOrderDatabase db;
            db.SetTemplateColumns(TOrderDatabase::TemplateColumnsFromIni(settings));
            if (!db.ConnectOrderDatabase(TOrderDatabaseSettings::FromIni(settings, dir.filePath("DATA") + '/'))) {
                error = db.LastError();
                return;
            }
            QSqlDatabase sql = db.Database();
            // All 100 000 inserts and column updates run inside one transaction, committed after
            // the loop.
            sql.transaction();
            for (int i = 0; i < kRows; ++i) {
                const qint64 id = db.InsertOrderItem("anna", "15.12.2026 10:00", "Optik Berg",
                                                     QStringLiteral("Kommission %1").arg(i), "BASIS");
                if (id < 0 || !db.SetOrderItemColumns(id, {{"CLTYPE", "VANTO"}, {"CLGEOM", "RT"}, {"EyeSide", "Rechts"},
                                                           {"Fitter", "Anna Berger"}, {"BaseCurve", "7,80"}})) {
                    error = db.LastError();
                    return;
                }
            }
            sql.commit();
        }
        TShellOptions options;
        options.programFolder = dir.path();
        options.workingFolder = dir.path();
        options.screenWidth = 1920;
        form = std::make_unique<TFormLT>(options);
        form->resize(1280, 800);
        form->show();
        form->OutlookBar->setLocked(false);
        // Looked up after show(); Open treats a null result as a failed setup.
        sheets = form->findChild<TOrderSheets*>();
    }
    ~Sheet()
    {
        // Only PostgreSQL needs cleanup here, since the SQLite file goes away with the temporary
        // folder; client_min_messages hides the notices that DROP ... CASCADE prints.
        if (form && form->OrderDatabase().Engine() == TOrderDatabaseSettings::Engine::PostgreSQL) {
            QSqlQuery q(form->OrderDatabase().Database());
            q.exec("SET client_min_messages TO warning");
            q.exec("DROP SCHEMA " + schema + " CASCADE");
        }
        // The window is destroyed before the prompter is unregistered.
        form.reset();
        SetPrompter(nullptr);
    }
};

Sheet* Open(benchmark::State& state)
{
    // Builds each engine's 100 000-row setup once per process, so both order-sheet benchmarks
    // share it; a failed Sheet is kept as well, so later calls skip again without retrying.
    static std::unique_ptr<Sheet> sheets[2];
    const int engine = int(state.range(0));
    if (!sheets[engine]) sheets[engine] = std::make_unique<Sheet>(engine != kSQLite);
    Sheet* s = sheets[engine].get();
    if (!s->form || !s->sheets) {
        state.SkipWithError(s->error.isEmpty() ? "window not created" : qPrintable(s->error));
        return nullptr;
    }
    return s;
}

// "Bestellliste" from a family page: the open orders listed and the first
// rows painted.
void BM_OrderSheet_ShowOpenOrders100k(benchmark::State& state)
{
    Sheet* s = Open(state);
    if (!s) return;
    for (auto _ : state) {
        state.PauseTiming();
        // Switching to a family page is untimed, so each timed iteration covers only the
        // "Bestellliste" click and painting the grid.
        s->form->OutlookBarPages0ButtonsClick(0);
        state.ResumeTiming();
        s->form->OutlookBarPages1Buttons0Click();
        const QPixmap painted = s->sheets->OrderGrid->viewport()->grab();
        benchmark::DoNotOptimize(painted);
        if (s->sheets->OrderModel->rowCount() != kRows) state.SkipWithError("rows missing");
    }
}

// One page down in the grid and the newly visible rows painted.
void BM_OrderSheet_ScrollPage100k(benchmark::State& state)
{
    Sheet* s = Open(state);
    if (!s) return;
    // The list is opened once, untimed; when the bar reaches its maximum it is reset to the top,
    // so every timed step is a real page move.
    s->form->OutlookBarPages1Buttons0Click();
    QScrollBar* bar = s->sheets->OrderGrid->verticalScrollBar();
    for (auto _ : state) {
        if (bar->value() >= bar->maximum()) bar->setValue(0);
        bar->triggerAction(QAbstractSlider::SliderPageStepAdd);
        const QPixmap painted = s->sheets->OrderGrid->viewport()->grab();
        benchmark::DoNotOptimize(painted);
    }
}

constexpr int kPostgreSQL = int(TOrderDatabaseSettings::Engine::PostgreSQL);

BENCHMARK(BM_OrderSheet_ShowOpenOrders100k)->ArgName("engine")->Arg(kSQLite)->Arg(kPostgreSQL)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderSheet_ScrollPage100k)->ArgName("engine")->Arg(kSQLite)->Arg(kPostgreSQL)->Unit(benchmark::kMillisecond);

}  // namespace

// Provides main for this benchmark program; the QApplication is created lazily by App.
BENCHMARK_MAIN();
