// The loopback server, a client on it and an order database in memory.
#pragma once

#include "order_exchange/online_order.h"
#include "order_exchange/web_client.h"
#include "order_server/loopback_server.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "test_support.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QThread>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>

namespace kepo::test {

// Runs the event loop until done() holds or ms have passed; done() at the end.
inline bool WaitFor(const std::function<bool()>& done, int ms = 3000)
{
    // The condition is checked once more after the loop, so the caller learns whether it held even
    // when time ran out.
    QElapsedTimer clock;
    clock.start();
    while (!done() && clock.elapsed() < ms) {
        // Events are processed for up to 20 ms per round, then a short sleep follows. This lets
        // replies from the loopback server be delivered while the loop spins.
        QCoreApplication::processEvents(QEventLoop::AllEvents, 20);
        QThread::msleep(2);
    }
    return done();
}

// Table Orderitems and the first client row, as the online order sees them.
class FakeOrderRows : public IOrderRows {
public:
    // A row is offered for sending only while it is both open and marked; marking it sent clears
    // both.
    struct Row {
        TOrderRow row;
        bool open = true;
        bool marked = true;
        QString medium;
    };
    TClientData client{"Augenoptik Müller", "4711", "Hauptstraße 5", "München", "DE", "80331",
                       "089 124", "089 123", "info@mueller-optik.de"};
    QList<Row> rows;
    int failingMarks = 0;   // the next n MarkOrdersSent calls fail
    // Counts every MarkOrdersSent call, the failing ones included.
    int markCalls = 0;

    // Each row starts with ID, Aktiv and orderItemStatus columns ahead of the given ones; Aktiv is
    // 1 or 0, following marked.
    void add(const QString& id, const QList<QPair<QString, QString>>& columns, bool marked = true)
    {
        Row r;
        r.row.id = id;
        r.row.columns = {{"ID", id}, {"Aktiv", marked ? "1" : "0"}, {"orderItemStatus", "0"}};
        r.row.columns += columns;
        r.marked = marked;
        rows.append(r);
    }
    Row* find(const QString& id)
    {
        for (Row& r : rows)
            if (r.row.id == id)
                return &r;
        return nullptr;
    }

    bool ReadClient(TClientData& c) override
    {
        c = client;
        return true;
    }
    // Always succeeds and returns copies of the open and marked rows in insertion order.
    bool MarkedOpenRows(QList<TOrderRow>& out) override
    {
        out.clear();
        for (const Row& r : rows)
            if (r.open && r.marked)
                out.append(r.row);
        return true;
    }
    // A failing call changes no row. A row that already has a medium is left alone, so marking it
    // twice keeps the first medium. Unknown ids are skipped.
    bool MarkOrdersSent(const QStringList& ids, const QString& medium) override
    {
        ++markCalls;
        if (failingMarks > 0) {
            --failingMarks;
            return false;
        }
        for (const QString& id : ids)
            if (Row* r = find(id); r && r->medium.isEmpty()) {
                r->medium = medium;
                r->open = false;
                r->marked = false;
            }
        return true;
    }
};

class WebFixture : public ::testing::Test {
protected:
    // Qt allows a single QCoreApplication, so one is created as a function-local static, and only
    // when none exists yet. It then lives for the whole process.
    static void SetUpTestSuite()
    {
        if (!QCoreApplication::instance()) {
            static int argc = 1;
            static char name[] = "order_exchange_web_tests";
            static char* argv[] = {name, nullptr};
            static QCoreApplication app(argc, argv);
        }
    }
    // The server listens first so its address can go into the settings before the client is built
    // from them. The log goes into the temporary folder, and the recording prompter is installed
    // for the test.
    void SetUp() override
    {
        ASSERT_TRUE(server.listen());
        settings.server = server.url();
        settings.timeoutMs = 1500;
        web = std::make_unique<TWebClient>(settings);
        log.SetFileName(dir.filePath("KEPO.LOG"));
        SetPrompter(&prompter);
    }
    // Uninstalls the prompter so the global does not keep pointing at this fixture's member after
    // the fixture is destroyed.
    void TearDown() override { SetPrompter(nullptr); }
    // Tests that change settings call this so that a new client is built from the changed values.
    void remakeClient()
    {
        web = std::make_unique<TWebClient>(settings);
    }
    // Log entries without their time stamps.
    QStringList logTexts() const
    {
        QStringList out;
        for (const QString& l : log.Lines())
            out << l.mid(l.indexOf(QStringLiteral("Information>")) + 12);
        return out;
    }

    // Declared before the log, which writes its file inside this folder; members are destroyed in
    // reverse order, so the log goes first.
    QTemporaryDir dir;
    loopback::Server server;
    TWebSettings settings;
    std::unique_ptr<TWebClient> web;
    RecordingPrompter prompter;
    LogFile log;
};

}  // namespace kepo::test
