// kepo_host: a stand-in for the host program, for development and demos.
//
//   kepo_host --cornea toric                 hand over a demo cornea
//   kepo_host --r1 7.8 --r2 7.4 --axis 175   hand over values given here
//   kepo_host --file KERARAD.DAT             hand over a given file unchanged
//
// The hand-over goes into a fresh working folder (or --workdir), qorfit is
// started there and waited for, then the result files are reported. Without
// a display it says so (or, with --offscreen, renders the window after the
// proposal to a PNG).
#include "host/host_sim.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <QTextStream>

#include <cstdio>

#ifndef KEPO_HOST_CORNEAS_DIR
// With no folder given at build time, the second search folder is an empty string, which QDir
// treats as the current folder.
#define KEPO_HOST_CORNEAS_DIR ""
#endif

using namespace kepo::host;

namespace {

// Function-local statics: each stream is built on first use and shared by every later call.
QTextStream& Out()
{
    static QTextStream out(stdout);
    return out;
}

QTextStream& Err()
{
    static QTextStream err(stderr);
    return err;
}

bool ParseNumber(const QString& text, double& value)
{
    bool ok = false;
    value = text.trimmed().toDouble(&ok);
    return ok;
}

bool ParseFour(const QString& text, std::array<double, 4>& values)
{
    // Example: "8.05,7.95,8.1,8" gives four parts that must each parse. "8,7,8" has three parts
    // and is rejected before any value is touched.
    const QStringList parts = text.split(QLatin1Char(','));
    if (parts.size() != 4)
        return false;
    for (int i = 0; i < 4; ++i)
        if (!ParseNumber(parts[i], values[std::size_t(i)]))
            return false;
    return true;
}

}  // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QCoreApplication::setApplicationName(QStringLiteral("kepo_host"));

    QCommandLineParser parser;
    parser.setApplicationDescription(QStringLiteral(
        "Host simulator: writes KERARAD.DAT, runs qorfit in the working folder and reports "
        "LDATEN.TXT, LINSKONT.OK and LINSKONT.KON. Numbers use '.'."));
    parser.addHelpOption();
    const QCommandLineOption cornea(QStringLiteral("cornea"),
        QStringLiteral("Demo cornea (spherical, toric, oblate, keratoconus, orthok) or a file, copied unchanged."),
        QStringLiteral("name"));
    const QCommandLineOption file(QStringLiteral("file"), QStringLiteral("Hand-over file copied unchanged."),
                                  QStringLiteral("path"));
    const QCommandLineOption r1(QStringLiteral("r1"), QStringLiteral("Central radius 1, mm (line 1)."), QStringLiteral("mm"));
    const QCommandLineOption r2(QStringLiteral("r2"), QStringLiteral("Central radius 2, mm (line 2)."), QStringLiteral("mm"));
    const QCommandLineOption peripheral(QStringLiteral("peripheral"),
        QStringLiteral("Four peripheral radii a,b,c,d, mm (lines 3-6)."), QStringLiteral("list"));
    const QCommandLineOption iris(QStringLiteral("iris"), QStringLiteral("Iris diameter, mm (line 8)."), QStringLiteral("mm"));
    const QCommandLineOption axis(QStringLiteral("axis"), QStringLiteral("Axis of the flat meridian (line 15)."), QStringLiteral("degrees"));
    const QCommandLineOption eye(QStringLiteral("eye"), QStringLiteral("Eye, e.g. R or L (line 16)."), QStringLiteral("text"));
    const QCommandLineOption stage(QStringLiteral("stage"), QStringLiteral("Keratoconus stage text, e.g. 2-3 (line 10)."), QStringLiteral("text"));
    const QCommandLineOption image(QStringLiteral("image"), QStringLiteral("Image number (line 9)."), QStringLiteral("n"));
    const QCommandLineOption language(QStringLiteral("language"), QStringLiteral("Language tag (line 7)."), QStringLiteral("text"));
    const QCommandLineOption ecc(QStringLiteral("ecc"),
        QStringLiteral("Four eccentricities a,b,c,d (lines 17-20; -11 = not measured)."), QStringLiteral("list"));
    const QCommandLineOption toricity(QStringLiteral("toricity"), QStringLiteral("Corneal toricity index (line 21)."), QStringLiteral("value"));
    const QCommandLineOption commission(QStringLiteral("commission"), QStringLiteral("Commission / customer name (line 24)."), QStringLiteral("text"));
    const QCommandLineOption birth(QStringLiteral("birth"), QStringLiteral("Date of birth ddmmyyyy (line 25)."), QStringLiteral("text"));
    const QCommandLineOption date(QStringLiteral("date"), QStringLiteral("Fitting date ddmmyyyy (line 26; default today)."), QStringLiteral("text"));
    const QCommandLineOption time(QStringLiteral("time"), QStringLiteral("Fitting time hhmmss (line 27; default now)."), QStringLiteral("text"));
    const QCommandLineOption stored(QStringLiteral("stored"), QStringLiteral("Stored fitting string (line 23; default X)."), QStringLiteral("text"));
    const QCommandLineOption workdir(QStringLiteral("workdir"), QStringLiteral("Working folder (default: a fresh temporary folder)."), QStringLiteral("dir"));
    const QCommandLineOption qorfit(QStringLiteral("qorfit"), QStringLiteral("The fitting application (default: next to kepo_host)."), QStringLiteral("path"));
    const QCommandLineOption writeOnly(QStringLiteral("write-only"), QStringLiteral("Write the hand-over and stop."));
    const QCommandLineOption report(QStringLiteral("report"), QStringLiteral("Only report the result files of --workdir."));
    const QCommandLineOption cleanUp(QStringLiteral("clean"), QStringLiteral("Remove the temporary working folder at the end."));
    const QCommandLineOption offscreen(QStringLiteral("offscreen"),
        QStringLiteral("Without a display: render the window after the proposal to qorfit.png in the working folder "
                       "(kepo_snapshot) instead of running qorfit."));
    parser.addOptions({cornea, file, r1, r2, peripheral, iris, axis, eye, stage, image, language, ecc,
                       toricity, commission, birth, date, time, stored, workdir, qorfit, writeOnly, report,
                       cleanUp, offscreen});
    // process() handles --help and ends the program on unknown options before any file is touched.
    parser.process(app);

    // Exit codes: 1 for bad input or unreadable or unwritable files; 2 when qorfit or
    // kepo_snapshot cannot be found, started or finished cleanly; 3 when no display is available.
    auto fail = [](const QString& message, int code = 1) {
        Err() << "kepo_host: " << message << Qt::endl;
        return code;
    };

    // --report only reads the result files of an existing folder; nothing is written or started.
    if (parser.isSet(report)) {
        if (!parser.isSet(workdir))
            return fail(QStringLiteral("--report needs --workdir"));
        for (const QString& line : DescribeHostResult(ReadHostResult(parser.value(workdir))))
            Out() << line << Qt::endl;
        return 0;
    }

    // Hand-over.
    QByteArray bytes;
    // --file takes precedence over --cornea. Both go through FindCornea, so a bare name is also
    // looked up in the demo folders, with and without ".DAT".
    const QString given = parser.isSet(file) ? parser.value(file) : parser.value(cornea);
    if (!given.isEmpty()) {
        // Demo corneas are searched next to the executable first, then in the folder fixed at
        // build time.
        const QStringList folders = {QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("corneas")),
                                     QStringLiteral(KEPO_HOST_CORNEAS_DIR)};
        const QString path = FindCornea(given, folders);
        if (path.isEmpty())
            return fail(QStringLiteral("no hand-over file or demo cornea named ") + given);
        QFile in(path);
        if (!in.open(QIODevice::ReadOnly))
            return fail(QStringLiteral("cannot read ") + path + QStringLiteral(": ") + in.errorString());
        bytes = in.readAll();
        Out() << "Hand-over copied from " << path << Qt::endl;
        // A stored fitting string goes onto line 23 of the copied file; the
        // other values come from the file and are not taken from options.
        if (parser.isSet(stored)) {
            bytes = ReplaceHandOverLine(bytes, 23, parser.value(stored));
            Out() << "Stored fitting string (line 23): " << parser.value(stored) << Qt::endl;
        }
        QStringList ignored;
        // These options only shape a generated hand-over, so they are listed as ignored rather
        // than causing a failure. --stored is left out because it was applied above.
        for (const QCommandLineOption* o : {&r1, &r2, &peripheral, &iris, &axis, &eye, &stage, &image, &language,
                                            &ecc, &toricity, &commission, &birth, &date, &time})
            if (parser.isSet(*o)) ignored << QStringLiteral("--") + o->names().first();
        if (!ignored.isEmpty())
            Err() << "kepo_host: ignored with a hand-over file: " << ignored.join(QLatin1Char(' ')) << Qt::endl;
    } else {
        HandOverRequest request;
        bool ok = true;
        // A bad number is reported and only marks ok as false instead of returning, so each bad
        // option among these gets its own message before the exit further down.
        auto number = [&](const QCommandLineOption& option, double& target) {
            if (parser.isSet(option) && !ParseNumber(parser.value(option), target)) {
                Err() << "kepo_host: not a number for --" << option.names().first() << ": "
                      << parser.value(option) << Qt::endl;
                ok = false;
            }
        };
        number(r1, request.r1);
        number(r2, request.r2);
        number(iris, request.iris);
        number(axis, request.axis);
        number(toricity, request.toricity);
        // The list options stop at once with a usage message. The request defaults stay in place
        // when these options are not given.
        if (parser.isSet(peripheral) && !ParseFour(parser.value(peripheral), request.peripheral))
            return fail(QStringLiteral("--peripheral needs four numbers a,b,c,d"));
        if (parser.isSet(ecc) && !ParseFour(parser.value(ecc), request.eccentricity))
            return fail(QStringLiteral("--ecc needs four numbers a,b,c,d"));
        // The image number must be a whole number, so "1.5" is rejected with exit code 1.
        if (parser.isSet(image)) {
            request.image = parser.value(image).toInt(&ok);
            if (!ok)
                return fail(QStringLiteral("--image needs an integer"));
        }
        // Exit code 1 follows the number messages already printed.
        if (!ok)
            return 1;
        // Text options replace a default only when given. An explicit empty --date or --time still
        // means today or now, because HandOverBytes fills in empty values.
        auto text = [&](const QCommandLineOption& option, QString& target) {
            if (parser.isSet(option))
                target = parser.value(option);
        };
        text(eye, request.eye);
        text(stage, request.stage);
        text(language, request.language);
        text(commission, request.commission);
        text(birth, request.birthDate);
        text(date, request.fittingDate);
        text(time, request.fittingTime);
        text(stored, request.stored);
        bytes = HandOverBytes(request);
    }
    // Working folder.
    QString folder = parser.value(workdir);
    // The QTemporaryDir lives until main returns, so a folder with auto-removal is deleted only
    // after qorfit has ended and the results have been reported.
    std::unique_ptr<QTemporaryDir> temporary;
    if (folder.isEmpty()) {
        // QTemporaryDir replaces the XXXXXX part with random characters, giving each run a fresh
        // folder under the system temp folder.
        temporary = std::make_unique<QTemporaryDir>(QDir::temp().filePath(QStringLiteral("kepo_host_XXXXXX")));
        if (!temporary->isValid())
            return fail(QStringLiteral("cannot create a working folder: ") + temporary->errorString());
        // Without --clean the folder is kept, so its results can be read again later with --report
        // --workdir.
        temporary->setAutoRemove(parser.isSet(cleanUp));
        folder = temporary->path();
    } else if (!QDir().mkpath(folder)) {
        return fail(QStringLiteral("cannot create the working folder ") + folder);
    }

    QString error;
    // The hand-over is written before the display check, so both --write-only and a failed display
    // check leave KERARAD.DAT in the folder.
    if (!WriteHandOver(folder, bytes, &error))
        return fail(QStringLiteral("cannot write KERARAD.DAT: ") + error);
    Out() << "Working folder: " << folder << Qt::endl;
    if (parser.isSet(writeOnly))
        return 0;

    // Without a display qorfit cannot show its window (Qt would end it at
    // once); say so, or render the window after the proposal offscreen.
    if (!DisplayAvailable()) {
        if (!parser.isSet(offscreen))
            return fail(QStringLiteral("qorfit needs a display (DISPLAY or WAYLAND_DISPLAY is not set, or a "
                                       "windowless QT_QPA_PLATFORM is chosen). Run kepo_host on a desktop, or "
                                       "give --offscreen to render the window after the proposal to a PNG."),
                        3);
        // kepo_snapshot is taken from the folder of kepo_host. It gets the PNG path and --propose
        // as arguments and runs with the working folder as its current folder.
        const QString snapshot = QDir(QCoreApplication::applicationDirPath()).filePath(QStringLiteral("kepo_snapshot"));
        const QString png = QDir(folder).filePath(QStringLiteral("qorfit.png"));
        QProcess render;
        render.setProgram(snapshot);
        render.setArguments({png, QStringLiteral("--propose")});
        render.setWorkingDirectory(folder);
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        // The child gets the parent's environment with QT_QPA_PLATFORM forced to offscreen, so it
        // can draw without a display.
        env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
        render.setProcessEnvironment(env);
        // Only the error channel is forwarded to this terminal; the standard output of
        // kepo_snapshot stays with the QProcess and is not shown.
        render.setProcessChannelMode(QProcess::ForwardedErrorChannel);
        render.start();
        if (!render.waitForStarted(-1))
            return fail(QStringLiteral("cannot start ") + snapshot + QStringLiteral(": ") + render.errorString(), 2);
        // -1 waits without a time limit. A crash or a non-zero exit code counts as a failed
        // render, with exit code 2.
        render.waitForFinished(-1);
        if (render.exitStatus() != QProcess::NormalExit || render.exitCode() != 0)
            return fail(QStringLiteral("kepo_snapshot could not render the window"), 2);
        Out() << "No display: the window after the proposal is rendered to " << png << Qt::endl;
        // The offscreen path ends here: qorfit is not run and no result files are reported.
        return 0;
    }

    // Run the fitting application and wait for it.
    const QString program = parser.isSet(qorfit) ? parser.value(qorfit)
                                                 : FindQorfit(QCoreApplication::applicationDirPath());
    // --qorfit is used as given without checks; only the default lookup can come back empty.
    if (program.isEmpty())
        return fail(QStringLiteral("qorfit not found next to kepo_host; give --qorfit"), 2);
    // Results of an earlier run in the same folder would be taken for this one.
    for (const char* name : {"LDATEN.TXT", "LINSKONT.OK", "LINSKONT.KON"})
        QFile::remove(QDir(folder).filePath(QString::fromLatin1(name)));
    QProcess process;
    process.setProgram(program);
    process.setWorkingDirectory(folder);
    // ForwardedChannels passes qorfit's standard output and error straight to this terminal.
    process.setProcessChannelMode(QProcess::ForwardedChannels);
    Out() << "Starting " << program << Qt::endl;
    process.start();
    if (!process.waitForStarted(-1))
        return fail(QStringLiteral("cannot start ") + program + QStringLiteral(": ") + process.errorString(), 2);
    // This blocks with no time limit until qorfit ends.
    process.waitForFinished(-1);
    // The exit code is only reported. kepo_host still reads the results and returns 0 whatever
    // qorfit returned, even after a crash.
    Out() << "qorfit ended with exit code " << process.exitCode()
          << (process.exitStatus() == QProcess::CrashExit ? " (crashed)" : "") << Qt::endl;

    // Result files that were removed before the start and not written again by qorfit show as
    // (none).
    for (const QString& line : DescribeHostResult(ReadHostResult(folder)))
        Out() << line << Qt::endl;
    return 0;
}
