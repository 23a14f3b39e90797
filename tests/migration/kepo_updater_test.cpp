// The migration: from a previous SQLite installation and from a Jet file, into
// a new order database on SQLite and on PostgreSQL.
#include "migration/kepo_updater.h"

#include "jet_writer.h"
#include "migration/legacy_database.h"
#include "platform/locale_info.h"
#include "records_test_support.h"

#include <QDate>
#include <QDir>
#include <QProcess>
#include <QSqlQuery>
#include <QUuid>

#include <tuple>

namespace kepo {
namespace {

using Engine = TOrderDatabaseSettings::Engine;
// Which old database the backup holds: a SQLite order database, or a Jet .mdb built by
// WriteJetDatabase.
enum class Source { Sqlite, Jet };

// The old installation's order list: open, open and marked, done by fax.
const QStringList kOrderColumns = {"ImUser", "ImDate", "ClientId", "referenceName", "DELIVERYTYPE", "Aktiv",
                                   "orderItemStatus", "Bestellmedium", "generationDate", "Notice", "EyeSide",
                                   "Fitter", "CLTYPE", "BaseCurve", "Diameter", "Farbe"};
// Rows follow kOrderColumns position by position. Only the third has a generationDate. The second
// has null Diameter and Farbe, which the checks expect back as empty text.
const QList<QVariantList> kOldOrders = {
    {"anna", "01.12.2026 09:00:00", "Optik Berg", "Lisa M.", "BASIS", false, false, "", "", "it's urgent", "Rechts",
     "Anna", "VANTO", "7.80", "9.60", "blau"},
    {"anna", "02.12.2026 10:30:00", "Optik Berg", "Otto K.", "INDIV", true, false, "", "", "", "Links", "Bernd",
     "TELK", "7.65", QVariant(), QVariant()},
    {"bernd", "20.11.2026 16:15:00", "Optik Berg", "Jörg Ä.", "BASIS", true, true, "Fax", "21.11.2026", "", "Links",
     "Bernd", "ZU3", "8.10", "10.00", "grün"},
};
// Field order of the old client; kOldClient and every TClientData here follow it, so the seventh
// field is the fax and the eighth the phone.
const QStringList kClientColumns = {"clientName", "clientid", "street", "city", "isoCountryCode",
                                    "zip",        "fax",      "phone",  "responsemail"};
const QVariantList kOldClient = {"Optik Alt", "K-0001", "Altweg 1", "Basel", "CH", "4001", "061 1", "061 2", "alt@optik.ch"};
const QStringList kOldFitters = {"Anna", "Bernd"};

// gtest prints a test parameter through this overload, for example "PostgreSQL/mdb".
void PrintTo(const std::tuple<Engine, Source>& p, std::ostream* os)
{
    *os << (std::get<0>(p) == Engine::SQLite ? "SQLite" : "PostgreSQL") << '/'
        << (std::get<1>(p) == Source::Sqlite ? "sqlite" : "mdb");
}

// Runs once per engine and source pair. The run folder holds the new Kepo.ini and the backup (old
// KEPO.ini plus the old database). The prog folder holds the new database, which starts each test
// with one order and one fitter.
class MigrationTest : public ::testing::TestWithParam<std::tuple<Engine, Source>>, public test::RecordsFixture {
public:
    void SetUp() override
    {
        run = path("run");
        prog = path("prog");
        backup = run + "/KEPO/Backup/PRE-1207";
        ASSERT_TRUE(QDir().mkpath(backup));
        ASSERT_TRUE(QDir().mkpath(prog));
        // Id128 gives 32 hex digits without braces or dashes, and the "m_" prefix starts the name
        // with a letter. This gives each test its own PostgreSQL schema.
        schema = "m_" + QUuid::createUuid().toString(QUuid::Id128);
        WriteText(run + "/Kepo.ini", NewIniText());
        // This ini carries no country, so the migrated client keeps the old "CH".
        WriteText(backup + "/KEPO.ini",
                  "[CATALOG]\r\nName=Optik Neu\r\nclientID=K-0002\r\nresponseMail=neu@optik.de\r\nstreet=Neuweg 2\r\n"
                  "zip=79100\r\ncity=Freiburg\r\nphone=0761 1\r\nFax=0761 2\r\n");
        // The new installation already holds one order and one fitter.
        TOrderDatabase db;
        db.SetTemplateColumns(kTemplate);
        ASSERT_TRUE(db.ConnectOrderDatabase(NewSettings())) << db.LastError().toStdString();
        // The existing order becomes row 0 of Orderitems, ahead of the copied ones, and the fitter
        // Anna repeats a name from the old list.
        ASSERT_GT(db.InsertOrderItem("anna", "14.12.2026 08:00:00", "", "Neu 1", "BASIS"), 0);
        ASSERT_TRUE(db.InsertFitter("Anna"));
        db.Disconnect();
        WriteOldDatabase();
    }
    void TearDown() override
    {
        // Only PostgreSQL keeps state outside the folders given by path(), so only its schema is
        // dropped here.
        if (engine() == Engine::PostgreSQL) {
            TOrderDatabase db;
            if (db.ConnectOrderDatabase(NewSettings())) {
                QSqlQuery q(db.Database());
                // Keeps the notices that DROP SCHEMA … CASCADE raises for each dropped object out
                // of the test output.
                q.exec("SET client_min_messages TO warning");
                q.exec("DROP SCHEMA " + schema + " CASCADE");
            }
        }
    }
    Engine engine() const { return std::get<0>(GetParam()); }
    Source source() const { return std::get<1>(GetParam()); }
    // BrokenOldDatabase overwrites this path, and each failure case deletes it before the old
    // database is rewritten.
    QString oldFile() const { return backup + (source() == Source::Sqlite ? "/KepO.sqlite" : "/KepO.mdb"); }

    QString NewIniText() const
    {
        // The DATABASE entry names the same KEPO/DB folder that NewSettings uses below prog.
        QString text = "[PATH]\r\nDATABASE=KEPO\\DB\r\n[TEMPLATEID]\r\nR0=BaseCurve\r\nDG=Diameter\r\n";
        // With PostgreSQL the ini names the same host, database, user and fresh schema as
        // NewSettings.
        if (engine() == Engine::PostgreSQL)
            text += QString("[DATABASE]\r\nEngine=PostgreSQL\r\nHost=%1\r\nPort=5432\r\nDatabase=kepo\r\nUser=kepo\r\nSchema=%2\r\n")
                        .arg(KEPO_TEST_PG_DIR, schema);
        return text;
    }
    TOrderDatabaseSettings NewSettings() const
    {
        TOrderDatabaseSettings s;
        s.engine = engine();
        s.sqliteFile = prog + "/KEPO/DB/KepO.sqlite";
        // Runs on every call, so the SQLite folder exists before the first connect whatever the
        // engine.
        QDir().mkpath(prog + "/KEPO/DB");
        s.host = KEPO_TEST_PG_DIR;
        s.database = "kepo";
        s.user = "kepo";
        s.schema = schema;
        return s;
    }
    static void WriteText(const QString& file, const QString& text) { test::WriteAll(file, text.toLatin1()); }

    void WriteOldDatabase()
    {
        if (source() == Source::Sqlite) {
            TOrderDatabaseSettings s;
            s.sqliteFile = backup + "/KepO.sqlite";
            TOrderDatabase old;
            // The old Orderitems gets an extra Farbe column, so the migration meets a column the
            // new table lacks.
            old.SetTemplateColumns(kTemplate + QStringList{"Farbe"});   // a column the new installation lacks
            ASSERT_TRUE(old.ConnectOrderDatabase(s)) << old.LastError().toStdString();
            QSqlQuery q(old.Database());
            // Placeholders are bound by position, so each row of kOldOrders has to follow
            // kOrderColumns.
            ASSERT_TRUE(q.prepare(QString("INSERT INTO Orderitems (%1) VALUES (%2)")
                                      .arg(kOrderColumns.join(", "), QStringList(kOrderColumns.size(), "?").join(", "))));
            for (const QVariantList& row : kOldOrders) {
                for (int i = 0; i < row.size(); ++i)
                    q.bindValue(i, row[i]);
                ASSERT_TRUE(q.exec());
            }
            TClientData c{kOldClient[0].toString(), kOldClient[1].toString(), kOldClient[2].toString(),
                          kOldClient[3].toString(), kOldClient[4].toString(), kOldClient[5].toString(),
                          kOldClient[6].toString(), kOldClient[7].toString(), kOldClient[8].toString()};
            ASSERT_TRUE(old.SaveClientData(c));
            for (const QString& f : kOldFitters)
                ASSERT_TRUE(old.InsertFitter(f));
            return;
        }
        using K = test::TJetColumn::Kind;
        // The Jet table puts an ID column first, so an old value at index c sits at index c + 1 in
        // each Jet row.
        test::TJetTable orders{"Orderitems", {{"ID", K::Long}}, {}};
        for (const QString& c : kOrderColumns)
            orders.columns.append({c, c == "Aktiv" || c == "orderItemStatus" ? K::Bool : c == "generationDate" ? K::Date : K::Text});
        for (int r = 0; r < kOldOrders.size(); ++r) {
            QVariantList row = QVariantList{r + 1} + kOldOrders[r];
            const QString day = row[1 + kOrderColumns.indexOf("generationDate")].toString();
            // "21.11.2026" becomes QDate(2026, 11, 21). The empty strings of the first two orders
            // become null dates.
            row[1 + kOrderColumns.indexOf("generationDate")] = day.isEmpty() ? QVariant() : QVariant(QDate::fromString(day, "dd.MM.yyyy"));
            orders.rows.append(row);
        }
        test::TJetTable client{"client", {}, {kOldClient}};
        for (const QString& c : kClientColumns)
            client.columns.append({c, K::Text});
        test::TJetTable fitters{"anpassd", {{"ID", K::Long}, {"Anpasser", K::Text}}, {}};
        for (int r = 0; r < kOldFitters.size(); ++r)
            fitters.rows.append({r + 1, kOldFitters[r]});
        ASSERT_TRUE(test::WriteJetDatabase(backup + "/KepO.mdb", {orders, client, fitters}));
    }

    // Every row of the tables the migration writes, as text.
    QStringList Dump()
    {
        TOrderDatabase db;
        db.SetTemplateColumns(kTemplate);
        EXPECT_TRUE(db.ConnectOrderDatabase(NewSettings())) << db.LastError().toStdString();
        QStringList lines;
        for (const QString& table : QStringList{"Orderitems", "client", "anpassd"}) {
            // Each line reads "table: column=value|…", so two dumps are equal only when every row,
            // its order and every value match.
            const TTable& t = db.Gridrefresh(table);
            for (int r = 0; r < t.size(); ++r) {
                QStringList cells;
                for (int c = 0; c < t.columns.size(); ++c)
                    cells << t.columns[c] + "=" + t.value(r, c).toString();
                lines << table + ": " + cells.join('|');
            }
        }
        return lines;
    }
    TKepoUpdater Updater() const { return TKepoUpdater({run, prog}); }
    bool Logged(const TKepoUpdater& u, const QString& titleAndText) const
    {
        // Matches when any log line contains the text, so a title with the start of its text is
        // enough.
        return !u.Log().Lines().filter(titleAndText).isEmpty();
    }

    const QStringList kTemplate = {"BaseCurve", "Diameter"};
    QString run, prog, backup, schema;
};

TEST_P(MigrationTest, CarriesOrdersMasterDataAndFittersOver)
{
    TKepoUpdater u = Updater();
    ASSERT_EQ(u.Run(), TKepoUpdater::Result::Done) << u.Log().Lines().join('\n').toStdString();
    // A successful run shows no message box.
    EXPECT_TRUE(prompter.entries().isEmpty());
    for (const QString& line : QStringList{"SYSTEM: >Programm gestartet", "SYSTEM: >KEPO.INI im Programmverzeichnis ist vorhanden",
                                "SYSTEM: >Alle relevanten Daten wurden ausgelesen!"})
        EXPECT_TRUE(Logged(u, line)) << line.toStdString();
    EXPECT_TRUE(QFileInfo::exists(prog + "/KEPOUpDate.LOG"));
    // Counts only the three old orders, not the one already there.
    EXPECT_EQ(u.CopiedOrders(), 3);

    TOrderDatabase db;
    db.SetTemplateColumns(kTemplate);
    ASSERT_TRUE(db.ConnectOrderDatabase(NewSettings()));
    const TTable& t = db.Gridrefresh("Orderitems");
    ASSERT_EQ(t.size(), 4);
    QSet<qint64> ids;
    for (int r = 0; r < t.size(); ++r)
        ids.insert(t.value(r, "ID").toLongLong());
    // No two orders share an ID, whatever IDs the source rows carried.
    EXPECT_EQ(ids.size(), 4);
    // The existing order stays first, so old order r appears at row r + 1.
    EXPECT_EQ(t.text(0, "referenceName"), "Neu 1");
    for (int r = 0; r < kOldOrders.size(); ++r) {
        SCOPED_TRACE(r);
        for (int c = 0; c < kOrderColumns.size(); ++c) {
            const QString& column = kOrderColumns[c];
            if (column == "Aktiv") EXPECT_FALSE(t.value(r + 1, column).toBool());   // marks cleared
            else if (column == "orderItemStatus") EXPECT_EQ(t.value(r + 1, column).toBool(), kOldOrders[r][c].toBool());
            else if (column == "generationDate" && source() == Source::Jet && !kOldOrders[r][c].toString().isEmpty())
                EXPECT_EQ(t.text(r + 1, column), ShortDateText(QDate::fromString(kOldOrders[r][c].toString(), "dd.MM.yyyy")));
            else EXPECT_EQ(t.text(r + 1, column), kOldOrders[r][c].toString()) << column.toStdString();
        }
    }
    ASSERT_EQ(db.LoadClientData(), 0);
    // Name, ID, street, city, zip, fax, phone and mail come from the backup KEPO.ini, with
    // Fax=0761 2 in the seventh field and phone=0761 1 in the eighth. CH survives from the old
    // client because the ini gives no country.
    const TClientData expected{"Optik Neu", "K-0002", "Neuweg 2", "Freiburg", "CH", "79100", "0761 2", "0761 1",
                               "neu@optik.de"};
    EXPECT_EQ(db.Client(), expected);
    EXPECT_EQ(db.Gridrefresh("client").size(), 1);
    // Anna, already in the new database, is not added twice.
    EXPECT_EQ(db.FitterNames(), (QStringList{"Anna", "Bernd"}));
}

TEST_P(MigrationTest, OldClientRowArrivesUnchangedWithoutPracticeName)
{
    // An empty Name in [CATALOG] means the old client row is taken as it is rather than replaced
    // by the ini's data.
    WriteText(backup + "/KEPO.ini", "[CATALOG]\r\nName=\r\n");
    TKepoUpdater u = Updater();
    ASSERT_EQ(u.Run(), TKepoUpdater::Result::Done);
    TOrderDatabase db;
    db.SetTemplateColumns(kTemplate);
    ASSERT_TRUE(db.ConnectOrderDatabase(NewSettings()));
    db.LoadClientData();
    const TClientData old{"Optik Alt", "K-0001", "Altweg 1", "Basel", "CH", "4001", "061 1", "061 2", "alt@optik.ch"};
    EXPECT_EQ(db.Client(), old);
}

TEST_P(MigrationTest, SecondRunAddsNothing)
{
    ASSERT_EQ(Updater().Run(), TKepoUpdater::Result::Done);
    const QStringList after = Dump();
    TKepoUpdater u = Updater();
    // The second run recognises the earlier copy, copies nothing, and leaves every row as the
    // first run left it.
    EXPECT_EQ(u.Run(), TKepoUpdater::Result::AlreadyCarriedOver);
    EXPECT_EQ(u.CopiedOrders(), 0);
    EXPECT_EQ(Dump(), after);
    EXPECT_TRUE(Logged(u, "bereits übernommen"));
}

struct FailureCase {
    const char* name;
    // Runs after Updater() has built the updater and before Run.
    std::function<void(MigrationTest&, TKepoUpdater&)> arrange;
    TKepoUpdater::Result result;
    // Matched as a substring of any log line.
    QString logLine;   // title ">" text, or a part of it
    bool message;      // an error box is shown
};

class MigrationFailureTest : public MigrationTest {};

const FailureCase kFailures[] = {
    {"MissingBackupFolder",
     [](MigrationTest& t, TKepoUpdater&) { QDir(t.run + "/KEPO").removeRecursively(); },
     TKepoUpdater::Result::NoBackupSettings, "ERROR: >KEPO.INI ist nicht im Backupverzeichnis vorhanden", false},
    {"BrokenOldDatabase",
     [](MigrationTest& t, TKepoUpdater&) {
         // 31 bytes × 200 = 6200 bytes of text, written under whichever old database name the
         // source uses.
         test::WriteAll(t.oldFile(), QByteArray("this is no database, just text\n").repeated(200));
     },
     TKepoUpdater::Result::OldDatabaseBroken, "ERROR: >Alte Bestelldatenbank nicht lesbar", true},
    {"FailureInTheMiddleOfTheOrders",
     [](MigrationTest&, TKepoUpdater& u) { u.InjectFailure = [](const QString& table, int row) { return table == "Orderitems" && row == 1; }; },
     TKepoUpdater::Result::CopyFailed, "ERROR: >Datenübernahme abgebrochen", true},
    {"FailureAtTheLastFitter",
     [](MigrationTest&, TKepoUpdater& u) { u.InjectFailure = [](const QString& table, int row) { return table == "anpassd" && row == 1; }; },
     TKepoUpdater::Result::CopyFailed, "ERROR: >Datenübernahme abgebrochen", true},
};

TEST_P(MigrationTest, FailuresLeaveTheNewDatabaseUnchanged)
{
    // Every failure case has to leave exactly this dump.
    const QStringList before = Dump();
    for (const FailureCase& c : kFailures) {
        SCOPED_TRACE(c.name);
        prompter.clear();
        TKepoUpdater u = Updater();
        c.arrange(*this, u);
        EXPECT_EQ(u.Run(), c.result);
        EXPECT_TRUE(Logged(u, c.logLine)) << u.Log().Lines().join('\n').toStdString();
        EXPECT_EQ(prompter.entries().size(), c.message ? 1 : 0);
        // Stops the test indexing an empty list when no box appeared, since the size check above
        // does not end the test.
        if (c.message && !prompter.entries().isEmpty()) {
            EXPECT_EQ(prompter.entries()[0].kind, Prompter::Kind::Error);
            EXPECT_EQ(prompter.entries()[0].caption, "KEPO Updater");
        }
        EXPECT_EQ(Dump(), before);
        // Put the backup back for the next case.
        QDir().mkpath(backup);
        WriteText(backup + "/KEPO.ini", "[CATALOG]\r\nName=Optik Neu\r\n");
        QFile::remove(oldFile());
        WriteOldDatabase();
    }
}

// Four instances. The lambda builds names such as SQLite_FromMdb, because gtest allows only
// letters, digits and underscores in them.
INSTANTIATE_TEST_SUITE_P(EnginesAndSources, MigrationTest,
                         ::testing::Combine(::testing::Values(Engine::SQLite, Engine::PostgreSQL),
                                            ::testing::Values(Source::Sqlite, Source::Jet)),
                         [](const auto& info) {
                             return std::string(std::get<0>(info.param) == Engine::SQLite ? "SQLite" : "PostgreSQL") +
                                    (std::get<1>(info.param) == Source::Sqlite ? "_FromSqlite" : "_FromMdb");
                         });

// Without the new settings file: the message and log line, the copy into the
// default database next to the program, no master data.
TEST(MigrationWithoutNewSettings, CopiesButWritesNoMasterData)
{
    // Only the backup exists; the run folder has no Kepo.ini, so neither an engine nor a DATABASE
    // entry is given.
    test::RecordsFixture f;
    const QString run = f.path("run"), prog = f.path("prog"), backup = run + "/KEPO/Backup/PRE-1207";
    QDir().mkpath(backup);
    QDir().mkpath(prog);
    test::WriteAll(backup + "/KEPO.ini", "[CATALOG]\r\nName=Optik Neu\r\n");
    TKepoUpdater u({run, prog});
    EXPECT_EQ(u.Run(), TKepoUpdater::Result::Done);
    ASSERT_EQ(f.prompter.entries().size(), 1);
    // Compared exactly, including the trailing space.
    EXPECT_EQ(f.prompter.entries()[0].text, "Es konnte keine KEPO.INI im Programmverzeichnis gefunden werden ");
    EXPECT_FALSE(u.Log().Lines().filter("ERROR: >KEPO.INI ist nicht im Programmverzeichnis vorhanden").isEmpty());
    TOrderDatabase db;
    TOrderDatabaseSettings s;
    // The default database is KepO.sqlite directly in prog, not in KEPO/DB.
    s.sqliteFile = prog + "/KepO.sqlite";
    ASSERT_TRUE(db.ConnectOrderDatabase(s));
    // Expects 3 here, where the tests whose master data are written expect 0.
    EXPECT_EQ(db.LoadClientData(), 3);
}

// The program itself, copied into a program folder of its own and started in
// the installer's folder: Jet backup in, SQLite order database and log out.
TEST(KepoupdaterProgram, RunsInItsFolders)
{
    test::RecordsFixture f;
    const QString run = f.path("run"), prog = f.path("prog"), backup = run + "/KEPO/Backup/PRE-1207";
    ASSERT_TRUE(QDir().mkpath(backup));
    ASSERT_TRUE(QDir().mkpath(prog));
    ASSERT_TRUE(QFile::copy(KEPO_UPDATER, prog + "/kepoupdater"));
    // Owner read, write and execute, so the copied program can be started.
    QFile(prog + "/kepoupdater").setPermissions(QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::WriteOwner);
    test::WriteAll(run + "/KEPO.INI", "[PATH]\r\nDATABASE=KEPO\\DB\r\n");
    test::WriteAll(backup + "/kepo.ini", "[CATALOG]\r\nName=Optik Neu\r\nclientID=K-2\r\n");
    using K = test::TJetColumn::Kind;
    test::TJetTable orders{"Orderitems", {{"ID", K::Long}, {"referenceName", K::Text}, {"orderItemStatus", K::Bool}},
                           {{1, "Lisa", false}, {2, "Otto", true}}};
    // Only name and country. The country "AT" comes from this table while the name comes from the
    // backup ini.
    test::TJetTable client{"client", {{"clientName", K::Text}, {"isoCountryCode", K::Text}}, {{"Optik Alt", "AT"}}};
    ASSERT_TRUE(test::WriteJetDatabase(backup + "/KepO.mdb", {orders, client}));

    QProcess p;
    p.setWorkingDirectory(run);
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    // The offscreen platform lets the program start without a display.
    env.insert("QT_QPA_PLATFORM", "offscreen");
    p.setProcessEnvironment(env);
    p.start(prog + "/kepoupdater", {});
    // Waits up to 30 seconds.
    ASSERT_TRUE(p.waitForFinished(30000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();

    const QByteArray log = test::ReadAll(prog + "/KEPOUpDate.LOG");
    // Each log line is "Information>" plus title and text, ending in CRLF. "2 Bestellungen" only
    // has to appear somewhere in the log.
    for (const char* line : {"Information>SYSTEM: >Programm gestartet\r\n", "Information>SYSTEM: >KEPO.INI im Programmverzeichnis ist vorhanden\r\n",
                             "Information>SYSTEM: >Alle relevanten Daten wurden ausgelesen!\r\n", "2 Bestellungen"})
        EXPECT_TRUE(log.contains(line)) << line << "\n" << log.toStdString();
    TOrderDatabase db;
    TOrderDatabaseSettings s;
    s.sqliteFile = prog + "/KEPO/DB/KepO.sqlite";
    ASSERT_TRUE(db.ConnectOrderDatabase(s));
    const TTable& t = db.Gridrefresh("Orderitems");
    ASSERT_EQ(t.size(), 2);
    // Row 1 is Otto's order, whose yes/no value was true.
    EXPECT_EQ(t.text(1, "referenceName"), "Otto");
    EXPECT_TRUE(t.value(1, "orderItemStatus").toBool());
    ASSERT_EQ(db.LoadClientData(), 0);
    EXPECT_EQ(db.Client().clientName, "Optik Neu");
    EXPECT_EQ(db.Client().isoCountryCode, "AT");
}

TEST(LegacyDatabase, MissingTablesAndFilesAreErrors)
{
    test::RecordsFixture f;
    TLegacyDatabase old;
    QString error;
    // A file that does not exist fails and leaves a message.
    EXPECT_FALSE(ReadLegacyDatabase(f.path("none.mdb"), old, error));
    EXPECT_FALSE(error.isEmpty());
    TOrderDatabaseSettings s;
    s.sqliteFile = f.path("KepO.sqlite");
    {
        // The block ends db's scope before ReadLegacyDatabase opens the same file.
        TOrderDatabase db;
        ASSERT_TRUE(db.ConnectOrderDatabase(s));
        QSqlQuery(db.Database()).exec("DROP TABLE client");
    }
    // Clears the first message so the check below sees only the new one.
    error.clear();
    EXPECT_FALSE(ReadLegacyDatabase(s.sqliteFile, old, error));
    EXPECT_TRUE(error.contains("client")) << error.toStdString();
}

}  // namespace
}  // namespace kepo
