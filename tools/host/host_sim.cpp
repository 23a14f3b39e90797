/*
 * Builds the 27-line hand-over file that a host writes for qorfit, stores it in a working folder,
 * and reads back the three result files qorfit leaves there. HandOverBytes turns a HandOverRequest
 * into bytes, and ReplaceHandOverLine patches one line of existing bytes. WriteHandOver stores
 * either result as KERARAD.DAT. After qorfit has ended, ReadHostResult collects the results and
 * DescribeHostResult turns them into one report line per file. FindQorfit and FindCornea locate
 * the program and the demo input, and DisplayAvailable tells whether a windowed program can run.
 */
#include "host/host_sim.h"

#include "platform/text_file.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QSaveFile>

namespace kepo::host {

QString HandOverNumber(double value)
{
    // The 'g' format with 10 significant digits drops trailing zeros, so 7.80 becomes "7.8" and
    // -11.0 becomes "-11".
    return QString::number(value, 'g', 10);   // locale-independent: '.' separator
}

QByteArray HandOverBytes(const HandOverRequest& request)
{
    const QDateTime now = QDateTime::currentDateTime();
    QStringList lines;
    lines << HandOverNumber(request.r1) << HandOverNumber(request.r2);
    for (double r : request.peripheral)
        lines << HandOverNumber(r);
    lines << request.language << HandOverNumber(request.iris) << QString::number(request.image) << request.stage
          << HandOverNumber(request.extra1) << QStringLiteral("0") << QStringLiteral("0")
          << QStringLiteral("0") << HandOverNumber(request.axis) << request.eye;
    for (double e : request.eccentricity)
        lines << HandOverNumber(e);
    lines << HandOverNumber(request.toricity) << HandOverNumber(request.extra2) << request.stored;
    QByteArray bytes;
    for (const QString& line : lines)
        bytes += ToAnsi(line) + "\r\n";
    // The commission is the only line written as UTF-8; every other line goes through ToAnsi.
    bytes += request.commission.toUtf8() + "\r\n";   // line 24
    // Date and time both come from the single now value read at the start, so when both default
    // they describe the same moment.
    const QString date = request.fittingDate.isEmpty() ? now.toString(QStringLiteral("ddMMyyyy")) : request.fittingDate;
    const QString time = request.fittingTime.isEmpty() ? now.toString(QStringLiteral("hhmmss")) : request.fittingTime;
    for (const QString& line : {request.birthDate, date, time})
        bytes += ToAnsi(line) + "\r\n";
    return bytes;
}

QByteArray ReplaceHandOverLine(const QByteArray& bytes, int number, const QString& text)
{
    QList<QByteArray> lines = bytes.split('\n');
    // A final newline leaves an empty last piece after the split. It is dropped before padding and
    // restored afterwards, so a file that ended with a break still does.
    const bool finalBreak = bytes.endsWith('\n');
    if (finalBreak) lines.removeLast();
    // Added lines copy the line end of the first line: CR when the first line ends in CR or the
    // file is empty, nothing otherwise.
    const QByteArray cr = lines.isEmpty() || lines.first().endsWith('\r') ? QByteArrayLiteral("\r") : QByteArray();
    while (lines.size() < number) lines.append(cr);
    // Example: "a\r\nb\r\n" with number 4 splits into a\r and b\r, pads with two "\r" lines,
    // replaces the fourth, and rejoins to "a\r\nb\r\n\r\ntext\r\n".
    lines[number - 1] = ToAnsi(text) + cr;
    QByteArray out = lines.join('\n');
    if (finalBreak) out += '\n';
    return out;
}

bool DisplayAvailable()
{
#if defined(Q_OS_WIN) || defined(Q_OS_MACOS)
    return true;
#else
    // Any platform name starting with one of these, such as "minimalegl", counts as windowless
    // even when a display variable is set.
    const QString platform = qEnvironmentVariable("QT_QPA_PLATFORM");
    for (const char* windowless : {"offscreen", "minimal", "vnc"})
        if (platform.startsWith(QLatin1String(windowless))) return false;
    return !qEnvironmentVariable("DISPLAY").isEmpty() || !qEnvironmentVariable("WAYLAND_DISPLAY").isEmpty();
#endif
}

bool WriteHandOver(const QString& folder, const QByteArray& bytes, QString* error)
{
    // QSaveFile writes to a temporary file and replaces KERARAD.DAT only on commit, so a failed or
    // short write leaves any earlier file in place.
    QSaveFile file(QDir(folder).filePath(QStringLiteral("KERARAD.DAT")));
    if (file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size() && file.commit())
        return true;
    if (error)
        *error = file.errorString();
    return false;
}

namespace {

// Nullopt means the file is missing or unreadable. An empty file yields an empty list, which
// callers turn into an empty but present value.
std::optional<QStringList> Lines(const QString& path)
{
    if (!QFileInfo::exists(path))
        return std::nullopt;
    QStringList lines;
    if (!ReadAnsiLines(path, lines))
        return std::nullopt;
    return lines;
}

}  // namespace

HostResult ReadHostResult(const QString& folder)
{
    const QDir dir(folder);
    HostResult result;
    // value(0) gives an empty string for an empty file, so the field is set whenever the file
    // exists.
    if (const auto lines = Lines(dir.filePath(QStringLiteral("LDATEN.TXT"))))
        result.fittingString = lines->value(0);
    if (const auto lines = Lines(dir.filePath(QStringLiteral("LINSKONT.OK"))))
        result.okText = lines->value(0).trimmed();
    if (const auto lines = Lines(dir.filePath(QStringLiteral("LINSKONT.KON")))) {
        // contourValues is set, possibly to 0, whenever the file exists. Blank lines count neither
        // as values nor as bad lines.
        int values = 0;
        for (const QString& line : *lines) {
            if (line.trimmed().isEmpty())
                continue;
            bool ok = false;
            line.trimmed().toDouble(&ok);   // "C" number format
            if (ok)
                ++values;
            else
                ++result.contourBadLines;
        }
        result.contourValues = values;
    }
    return result;
}

QStringList DescribeHostResult(const HostResult& result)
{
    QStringList out;
    out << (result.fittingString ? QStringLiteral("LDATEN.TXT:   ") + *result.fittingString
                                 : QStringLiteral("LDATEN.TXT:   (none)"));
    out << (result.okText ? QStringLiteral("LINSKONT.OK:  ") + *result.okText
                          : QStringLiteral("LINSKONT.OK:  (none)"));
    // This tests whether the optional is engaged, so an existing file with no numbers still
    // reports "0 contour values".
    if (result.contourValues) {
        QString line = QStringLiteral("LINSKONT.KON: %1 contour values").arg(*result.contourValues);
        if (result.contourBadLines > 0)
            line += QStringLiteral(", %1 lines that are no number").arg(result.contourBadLines);
        out << line;
    } else {
        out << QStringLiteral("LINSKONT.KON: (none)");
    }
    return out;
}

QString FindQorfit(const QString& programFolder)
{
    // The bare name is tried first. A candidate must be a regular file with the executable
    // permission.
    for (const QString& name : {QStringLiteral("qorfit"), QStringLiteral("qorfit.exe")}) {
        const QFileInfo info(QDir(programFolder).filePath(name));
        if (info.isFile() && info.isExecutable())
            return info.absoluteFilePath();
    }
    return QString();
}

QString FindCornea(const QString& nameOrPath, const QStringList& folders)
{
    // A name that is a file relative to the current folder wins over every search folder.
    if (QFileInfo(nameOrPath).isFile())
        return QFileInfo(nameOrPath).absoluteFilePath();
    for (const QString& folder : folders) {
        const QDir dir(folder);
        // Each folder is tried with the plain name and then with ".DAT" added before moving on, so
        // "toric" finds toric.DAT in the first folder that has either name.
        for (const QString& name : {nameOrPath, nameOrPath + QStringLiteral(".DAT")}) {
            if (QFileInfo(dir.filePath(name)).isFile())
                return QFileInfo(dir.filePath(name)).absoluteFilePath();
        }
    }
    return QString();
}

}  // namespace kepo::host
