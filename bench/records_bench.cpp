// Fitting-record store: Search and Append at 1 000, 10 000 and 100 000
// records (both should cost the same at every size). Order database:
// inserting 100 000 order rows and listing the open orders, on SQLite and,
// when run-bench.sh started one (KEPO_BENCH_PGHOST), on PostgreSQL.
#include "records/kepo_dm.h"
#include "records/order_database.h"

#include <QCoreApplication>
#include <QDir>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QUuid>

#include <benchmark/benchmark.h>

#include <map>
#include <memory>
#include <random>

namespace {

using namespace kepo;

// The kunde field makes each record distinct by i; kommission repeats every 97 records, anpzeit
// every 60, and auge alternates between OD and OS.
QStringList RecordData(int i)
{
    return {QStringLiteral("kunde=Kunde Nummer %1").arg(i), QStringLiteral("kommission=K%1").arg(i % 97),
            "gebdat=01.02.1960", "anpdat=03.04.2020", QStringLiteral("anpzeit=10:%1").arg(i % 60),
            i % 2 ? "auge=OD" : "auge=OS", "typ=VANTO", "utyp=MAC", "mat=FSA 100",
            "r0=7,80", "eps=0,45", "dg=9,60", "sph=-3,25", "cyl=-0,75", "bev=0", "br_sph=-3,00", "br_cyl=-0,50"};
}

// A store file with n records, kept per size for the whole run.
struct StoreFile {
    // Builds the store by appending n records and then closes it, so the file on disk is complete
    // before any benchmark reads it.
    QTemporaryDir dir;
    QString file;
    explicit StoreFile(int n)
    {
        file = dir.filePath("KEPODB.XML");
        TKepoDM1 dm;
        dm.setDataBaseName(file);
        for (int i = 0; i < n; ++i)
            dm.Append(RecordData(i), 10);
        dm.Close();
    }
};

// One store per size, built on first request and kept until exit, so Search and Append at the same
// size share one build.
StoreFile& Store(int n)
{
    static std::map<int, std::unique_ptr<StoreFile>> stores;
    auto& s = stores[n];
    if (!s) s = std::make_unique<StoreFile>(n);
    return *s;
}

void BM_KepoDM1_Search(benchmark::State& state)
{
    const int n = int(state.range(0));
    TKepoDM1 dm;
    dm.setDataBaseName(Store(n).file);
    // Done before timing, so the first timed Search does not pay for loading the file.
    dm.Search({});   // loads the file
    // The fixed seed makes every run query the same 256 records; random() % n always picks an
    // existing record, so an empty key means a lookup failed.
    std::mt19937 random(7);
    std::vector<QStringList> lists;
    for (int i = 0; i < 256; ++i)
        lists.push_back(RecordData(int(random() % n)));
    int k = 0;
    for (auto _ : state) {
        // k++ & 255 cycles through the 256 prepared lists, e.g. the 257th iteration queries
        // lists[0] again.
        const QString key = dm.Search(lists[k++ & 255]);
        if (key.isEmpty()) state.SkipWithError("record not found");
        benchmark::DoNotOptimize(key);
    }
}

// Works on a copy, so the appended records never reach the shared file that Search uses at the
// same size.
void BM_KepoDM1_Append(benchmark::State& state)
{
    const int n = int(state.range(0));
    QTemporaryDir dir;
    const QString file = dir.filePath("KEPODB.XML");
    QFile::copy(Store(n).file, file);
    TKepoDM1 dm;
    dm.setDataBaseName(file);
    dm.Search({});
    // Numbering starts at n, so each appended record has a kunde number not yet present in the
    // store.
    int i = n;
    for (auto _ : state) {
        if (dm.Append(RecordData(i++), 10) != 0) state.SkipWithError("append failed");
    }
}   // folding the journal in on Close is not measured

BENCHMARK(BM_KepoDM1_Search)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);
BENCHMARK(BM_KepoDM1_Append)->Arg(1000)->Arg(10000)->Arg(100000)->Unit(benchmark::kMicrosecond);

// ---------------------------------------------------------------------------

constexpr int kOrderRows = 100000;

// A fresh order database per object: an SQLite file in its own temporary folder, or a uniquely
// named PostgreSQL schema; ok stays false when PostgreSQL has no host or the connection fails.
struct OrderDb {
    QTemporaryDir dir;
    QString schema = "bench_" + QUuid::createUuid().toString(QUuid::Id128);
    TOrderDatabase db;
    bool ok = false;
    explicit OrderDb(TOrderDatabaseSettings::Engine engine)
    {
        TOrderDatabaseSettings s;
        s.engine = engine;
        s.sqliteFile = dir.filePath("KepO.sqlite");
        s.host = qEnvironmentVariable("KEPO_BENCH_PGHOST");
        s.port = 5432;
        s.database = "kepo";
        s.user = "kepo";
        s.schema = schema;
        // Returns before connecting, so no connection to a missing server is attempted and ok
        // stays false.
        if (engine == TOrderDatabaseSettings::Engine::PostgreSQL && s.host.isEmpty()) return;
        db.SetTemplateColumns({"BaseCurve", "Diameter", "Power", "Material"});
        ok = db.ConnectOrderDatabase(s);
    }
    ~OrderDb()
    {
        if (ok && db.Engine() == TOrderDatabaseSettings::Engine::PostgreSQL) {
            QSqlQuery q(db.Database());
            q.exec("SET client_min_messages TO warning");
            q.exec("DROP SCHEMA " + schema + " CASCADE");
        }
    }
    // All rows go into one transaction; the loop stops at the first failed row and returns false
    // without committing.
    bool Fill(int rows)
    {
        QSqlDatabase sql = db.Database();
        sql.transaction();
        for (int i = 0; i < rows; ++i) {
            const qint64 id = db.InsertOrderItem("anna", "15.12.2026 10:00:00", "Optik Berg",
                                                 QStringLiteral("Kommission %1").arg(i), "BASIS");
            if (id < 0 || !db.SetOrderItemColumns(id, {{"CLTYPE", "VANTO"}, {"CLGEOM", "MAC"}, {"BaseCurve", "7,80"},
                                                       {"Diameter", "9,60"}, {"Power", "-3,25"}, {"EyeSide", "Rechts"}}))
                return false;
        }
        return sql.commit();
    }
};

// Tells a missing server apart from a database that was configured but could not be reached.
void SkipWithoutServer(benchmark::State& state, const OrderDb& o)
{
    state.SkipWithError(o.db.Engine() == TOrderDatabaseSettings::Engine::PostgreSQL && qEnvironmentVariableIsEmpty("KEPO_BENCH_PGHOST")
                            ? "no PostgreSQL server (run through bench/run-bench.sh)"
                            : "database not reachable");
}

// Creating and destroying the database, including dropping the PostgreSQL schema, are paused, so
// only Fill is timed.
void BM_OrderDb_Insert100k(benchmark::State& state)
{
    const auto engine = TOrderDatabaseSettings::Engine(state.range(0));
    for (auto _ : state) {
        state.PauseTiming();
        auto o = std::make_unique<OrderDb>(engine);
        if (!o->ok) {
            SkipWithoutServer(state, *o);
            return;
        }
        state.ResumeTiming();
        if (!o->Fill(kOrderRows)) state.SkipWithError("insert failed");
        state.PauseTiming();
        o.reset();
        state.ResumeTiming();
    }
    // Reports throughput as rows inserted per second.
    state.SetItemsProcessed(state.iterations() * kOrderRows);
}

void BM_OrderDb_ShowOpenOrders100k(benchmark::State& state)
{
    const auto engine = TOrderDatabaseSettings::Engine(state.range(0));
    // The database is filled once, untimed; every iteration then lists the same 100 000 open rows.
    OrderDb o(engine);
    if (!o.ok) {
        SkipWithoutServer(state, o);
        return;
    }
    if (!o.Fill(kOrderRows)) {
        state.SkipWithError("insert failed");
        return;
    }
    // Ready: the list in its order and the rows of the first screen read.
    for (auto _ : state) {
        const TTable& t = o.db.ShowOrderList("orderItemStatus", "false");
        // The list counts only if it holds every row and row 39 has a referenceName, which forces
        // reading rows rather than just counting them.
        if (t.size() != kOrderRows || t.text(39, "referenceName").isEmpty()) state.SkipWithError("rows missing");
    }
}

constexpr int kSQLite = int(TOrderDatabaseSettings::Engine::SQLite);
constexpr int kPostgreSQL = int(TOrderDatabaseSettings::Engine::PostgreSQL);

// Iterations(1), because each iteration inserts 100 000 rows into a new database.
BENCHMARK(BM_OrderDb_Insert100k)->ArgName("engine")->Arg(kSQLite)->Arg(kPostgreSQL)->Iterations(1)->Unit(benchmark::kMillisecond);
BENCHMARK(BM_OrderDb_ShowOpenOrders100k)->ArgName("engine")->Arg(kSQLite)->Arg(kPostgreSQL)->Unit(benchmark::kMillisecond);

}  // namespace

int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);   // the SQL drivers are plug-ins
    // Runs after the QCoreApplication is constructed, so the SQL drivers are available to every
    // benchmark.
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
