// kepo_order_server: the loopback stand-in for the maker's web server, for
// demos on one machine. Prints every call it receives and keeps each
// attachment in the folder given with --store.
//
//   kepo_order_server [--port N] [--answer true|false|error|fault|garbage|silent]
//                     [--news TEXT] [--version TEXT] [--store FOLDER]
#include "order_server/loopback_server.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include <cstdio>

using kepo::loopback::Answer;

// Parses the options, gives all three call keys the same answer, serves the news text under five
// language file names plus the version text, then listens and logs each call until the event loop
// ends. Exit code 2 means an unknown answer kind and 1 means the port could not be bound.
int main(int argc, char** argv)
{
    QCoreApplication app(argc, argv);
    QCommandLineParser args;
    args.setApplicationDescription(QStringLiteral("Loopback order and file server for demos"));
    args.addHelpOption();
    const QCommandLineOption port(QStringLiteral("port"), QStringLiteral("Port on 127.0.0.1 (default 8080)."),
                                  QStringLiteral("N"), QStringLiteral("8080"));
    const QCommandLineOption answer(QStringLiteral("answer"),
                                    QStringLiteral("Answer to every call: true, false, error, fault, garbage, silent."),
                                    QStringLiteral("kind"), QStringLiteral("true"));
    const QCommandLineOption news(QStringLiteral("news"), QStringLiteral("News text for /NEWS-DEU.txt."),
                                  QStringLiteral("text"), QStringLiteral("Willkommen beim Online-Bestellservice."));
    const QCommandLineOption version(QStringLiteral("version"), QStringLiteral("Text of /kepo.txt."),
                                     QStringLiteral("text"), QStringLiteral("1.0.0.0"));
    const QCommandLineOption store(QStringLiteral("store"), QStringLiteral("Folder for received attachments."),
                                   QStringLiteral("folder"), QStringLiteral("received"));
    args.addOptions({port, answer, news, version, store});
    // process() handles --help and malformed options itself and ends the program before anything
    // listens.
    args.process(app);

    // Only six Answer kinds can be chosen. Close has no word here, so "--answer close" fails the
    // check below with exit code 2.
    const QMap<QString, Answer> kinds{{"true", Answer::True},       {"false", Answer::False},
                                      {"error", Answer::HttpError}, {"fault", Answer::Fault},
                                      {"garbage", Answer::Garbage}, {"silent", Answer::Silent}};
    if (!kinds.contains(args.value(answer))) {
        std::fprintf(stderr, "unknown answer %s\n", qPrintable(args.value(answer)));
        return 2;
    }

    kepo::loopback::Server server;
    for (const QString& key : {QStringLiteral("IMorvaEOrder.UploadFile"), QStringLiteral("IMyWebService.UploadFile"),
                              QStringLiteral("IMyWebService.SendMail")})
        server.setAnswer(key, kinds.value(args.value(answer)));
    for (const QString& lang : {QStringLiteral("DEU"), QStringLiteral("DEA"), QStringLiteral("DES"),
                               QStringLiteral("ENU"), QStringLiteral("ENG")})
        server.setFile(QStringLiteral("/NEWS-") + lang + QStringLiteral(".txt"), args.value(news).toUtf8(),
                       "text/plain; charset=utf-8");
    server.setFile(QStringLiteral("/kepo.txt"), args.value(version).toUtf8(), "text/plain; charset=utf-8");
    // toUInt yields 0 for text that is not a number, and port 0 lets the server pick any free
    // port, so "--port abc" still listens. The cast truncates large values, so 70000 becomes 4464.
    if (!server.listen(quint16(args.value(port).toUInt()))) {
        std::fprintf(stderr, "cannot listen on 127.0.0.1:%s\n", qPrintable(args.value(port)));
        return 1;
    }
    const QDir folder(args.value(store));
    QDir().mkpath(folder.absolutePath());
    // This is set after listen so that url() carries the real port. UploadFile of the file service
    // returns this location when its answer is True.
    server.setUploadLocation(server.url().toString() + QStringLiteral("/uploads/"));
    // The lambda captures folder by reference. That is sound because app.exec() runs inside this
    // scope and the server only calls back while the loop runs.
    server.onCall = [&](const kepo::loopback::Call& call) {
        QTextStream out(stdout);
        out << QDateTime::currentDateTime().toString(Qt::ISODate) << "  " << call.key() << " on " << call.path << "\n";
        for (const auto& [name, value] : call.params)
            out << "    " << name << " = " << value << "\n";
        for (auto it = call.attachments.cbegin(); it != call.attachments.cend(); ++it) {
            // Each name joins a millisecond timestamp with the parameter name. Two attachments of
            // one call may share a stamp, but they still differ by key.
            const QString name = QStringLiteral("%1-%2.bin")
                                     .arg(QDateTime::currentDateTime().toString(QStringLiteral("yyyyMMdd-HHmmss-zzz")),
                                          it.key());
            QFile f(folder.filePath(name));
            if (f.open(QIODevice::WriteOnly))
                f.write(it.value());
            // This line is printed even when the open above failed and nothing was written.
            out << "    " << it.key() << ": " << it.value().size() << " bytes, kept as " << f.fileName() << "\n";
        }
        out.flush();
    };
    // fflush makes the line show at once when stdout is a pipe, before exec() blocks.
    std::printf("Serving on %s (set WebServer=%s in section PARAMETER of KEPO.INI)\n",
                qPrintable(server.url().toString()), qPrintable(server.url().toString()));
    std::fflush(stdout);
    return app.exec();
}
