/*
 * Connects the application to the contour calculator through files in a working folder.
 * ContourLink owns the parameter table: it is loaded from SYSDATOK.DEF, filled by the assembly and
 * written as ANPASS.DAT, and its lookups and file writers delegate to the contour exchange
 * functions, whose results Report turns into a bool plus readable text. RunContour runs one
 * calculation in a fixed order: reset err3, write the input, clear leftovers of an earlier run,
 * start the calculator and wait, read the feedback, then check the completion flag. It records how
 * far it got as a Stage, and DescribeContourRun turns that stage and the feedback into at most one
 * message.
 */
#include "workspace/contour_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include "contour_exchange/exchange_files.h"
#include "localization/texts.h"
#include "platform/process.h"

namespace kepo {

namespace {

// On Windows the path is built from the UTF-16 name. Elsewhere QFile::encodeName converts it to
// the local 8-bit file-name encoding, so non-ASCII folder names reach std::filesystem as the file
// system expects.
std::filesystem::path ToPath(const QString& file)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

std::string Utf8(const QString& text) { return text.toStdString(); }

// The error text is copied only on failure and only when the caller passed a target. On success
// *error stays untouched.
bool Report(const contour::TFileResult& res, QString* error)
{
    if (!res.Ok && error != nullptr)
        *error = QString::fromStdString(res.Error);
    return res.Ok;
}

}  // namespace

ContourLink::ContourLink() = default;

bool ContourLink::sysdatholen(const QString& file, QString* error)
{
    return Report(contour::ReadSysdatDef(ToPath(file), m_table), error);
}

QString ContourLink::vocabularyProblem() const
{
    return QString::fromStdString(contour::CheckVocabularyOrder(m_table));
}

bool ContourLink::datenspeichern(const QString& file, QString* error)
{
    return Report(contour::WriteAnpassDat(ToPath(file), m_table), error);
}

// The text is stored into value whatever the code. An unknown name therefore still yields the text
// GetText returned, together with kContourNoSuchName.
int ContourLink::getValue(const QString& name, QString& value) const
{
    std::string text;
    const int code = m_table.GetText(Utf8(name), text);
    value = QString::fromStdString(text);
    return code;
}

// The result code is dropped. Callers that must tell a "?" value from an unknown name use
// getValue.
QString ContourLink::value(const QString& name) const
{
    QString text;
    getValue(name, text);
    return text;
}

int ContourLink::setValue(const QString& name, const QString& text)
{
    return m_table.SetText(Utf8(name), Utf8(text));
}

int ContourLink::setNumber(const QString& name, double value)
{
    return m_table.SetNumber(Utf8(name), value);
}

void ContourLink::reset() { m_table.ResetValues(); }

bool ContourLink::kontursave(const std::vector<double>& sags, const QString& folder, QString* error)
{
    return Report(contour::SaveContour(ToPath(folder), sags), error);
}

bool ContourLink::konturabbr(const QString& folder, QString* error)
{
    return Report(contour::WriteContourFlag(ToPath(folder) / contour::kContourOkFile, contour::kContourCancel),
                  error);
}

// A separator is appended only when neither '/' nor the native one ends the folder, then the whole
// path is made native. For example, "C:/app" becomes "C:\app\Curvato.exe" on Windows.
QString CalculatorPath(const QString& applicationDir)
{
#ifdef Q_OS_WIN
    const QString name = QStringLiteral("Curvato.exe");
#else
    const QString name = QStringLiteral("curvato");
#endif
    QString dir = applicationDir;
    if (!dir.endsWith(u'/') && !dir.endsWith(QDir::separator()))
        dir += u'/';
    return QDir::toNativeSeparators(dir + name);
}

bool StartCalculator(const QString& applicationDir, int& exitCode, const QString& workingDir, int timeoutMs)
{
    return RunAndWait(CalculatorPath(applicationDir), exitCode, workingDir, timeoutMs);
}

namespace {

// Lists regular, hidden and system files and keeps each one whose name equals kFeedbackFileName
// ignoring case, in QDir's order. On a case-sensitive file system several spellings can exist side
// by side.
QStringList FeedbackSpellings(const QDir& dir)
{
    QStringList found;
    for (const QString& name : dir.entryList(QDir::Files | QDir::Hidden | QDir::System))
        if (name.compare(kFeedbackFileName, Qt::CaseInsensitive) == 0)
            found << name;
    return found;
}

}  // namespace

QString FindFeedbackFile(const QString& folder)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    // The exact spelling wins when it is a regular file. Otherwise the first case-insensitive
    // match is used.
    if (QFileInfo(dir.filePath(kFeedbackFileName)).isFile())
        return dir.filePath(kFeedbackFileName);
    const QStringList names = FeedbackSpellings(dir);
    return names.isEmpty() ? QString() : dir.filePath(names.first());
}

bool ReadContourFeedback(const QString& folder, ContourFeedback& feedback, QString* error)
{
    QString file = FindFeedbackFile(folder);
    // With no match, the exact name is still passed on, so ReadFeedback reports the missing file
    // in its own error text.
    if (file.isEmpty())
        file = QDir(folder.isEmpty() ? QStringLiteral(".") : folder).filePath(kFeedbackFileName);
    contour::TFeedback read;
    if (!Report(contour::ReadFeedback(ToPath(file), read), error))
        return false;
    feedback.code = read.Code;
    feedback.err3 = QString::fromStdString(read.Err3);
    return true;
}

bool RemovePreviousRunFiles(const QString& folder, QString* error)
{
    const QDir dir(folder.isEmpty() ? QStringLiteral(".") : folder);
    QStringList names = FeedbackSpellings(dir);
    // LINSKONT.OK is added by its exact name. Only the feedback file is searched in every
    // spelling.
    names << QString::fromLatin1(contour::kContourOkFile.data(), qsizetype(contour::kContourOkFile.size()));
    for (const QString& name : names) {
        const QString path = dir.filePath(name);
        // QFileInfo::exists follows links and is false for a dangling one, so isSymLink keeps such
        // a link on the list to remove.
        if (!QFileInfo::exists(path) && !QFileInfo(path).isSymLink())
            continue;
        // Stops at the first file that cannot be removed. Files already removed by then stay
        // removed.
        if (!QFile::remove(path)) {
            if (error != nullptr)
                *error = QStringLiteral("%1: the file of an earlier run cannot be removed.")
                             .arg(QDir::toNativeSeparators(path));
            return false;
        }
    }
    return true;
}

QString PValueText(const QString& err3)
{
    // "p1.20" gives "1.20". Any other text, including "?", comes back unchanged.
    return err3.startsWith(u'p') ? err3.mid(1) : err3;
}

// The checks run in order. A negative code reports even when err3 is "?". "?" or blank means
// silence. With pValueWanted, a "p…" text is the value and not a message, so code 0 with "p0.4"
// gives false then and true otherwise.
bool FeedbackReportsError(const ContourFeedback& feedback, bool pValueWanted)
{
    if (feedback.code < 0)
        return true;
    if (feedback.err3 == QStringLiteral("?") || feedback.err3.trimmed().isEmpty())
        return false;
    return !(pValueWanted && feedback.err3.startsWith(u'p'));
}

ContourRunResult RunContour(ContourLink& link, const QString& applicationDir, const ContourRunOptions& options)
{
    ContourRunResult result;
    const QDir work(options.workingDir.isEmpty() ? QStringLiteral(".") : options.workingDir);
    // err3 is set to "?" before the table is written, so an err3 left from an earlier run does not
    // go into the new input.
    link.setValue(QStringLiteral("err3"), QStringLiteral("?"));
    if (!link.datenspeichern(work.filePath(QStringLiteral("ANPASS.DAT")), &result.error)) {
        result.stage = ContourRunResult::Stage::DataNotWritten;
        return result;
    }
    if (options.softLensPage) {
        result.stage = ContourRunResult::Stage::SoftLensPage;
        return result;
    }
    // Leftovers are removed before the start so a stale feedback file or "OK" cannot pass as this
    // run's result. A file that stays is reported as DataNotWritten.
    if (!RemovePreviousRunFiles(work.path(), &result.error)) {
        result.stage = ContourRunResult::Stage::DataNotWritten;
        return result;
    }
    if (!StartCalculator(applicationDir, result.exitCode, work.path(), options.timeoutMs)) {
        // Only kRunTimedOut in exitCode separates a timeout from a failed start.
        result.stage = result.exitCode == kRunTimedOut ? ContourRunResult::Stage::TimedOut
                                                       : ContourRunResult::Stage::NotStarted;
        return result;
    }
    if (!ReadContourFeedback(work.path(), result.feedback, &result.error)) {
        result.stage = ContourRunResult::Stage::FeedbackUnreadable;
        return result;
    }
    // The run counts as Completed once the feedback is readable, whatever its code says. The flag
    // below decides whether a contour exists.
    result.stage = ContourRunResult::Stage::Completed;
    const QString okFile = work.filePath(
        QString::fromLatin1(contour::kContourOkFile.data(), qsizetype(contour::kContourOkFile.size())));
    std::string flag;
    // contourSaved is true only when the flag file reads and equals kContourOk. An unreadable flag
    // counts as not saved and leaves result.error empty.
    result.contourSaved = contour::ReadContourFlag(ToPath(okFile), flag).Ok && flag == contour::kContourOk;
    return result;
}

bool ContourRunFailed(const ContourRunResult& result)
{
    // Only a Completed run can count as failed here. Runs that stopped at an earlier stage give
    // false.
    return result.stage == ContourRunResult::Stage::Completed &&
           (result.feedback.code < 0 || !result.contourSaved);
}

ContourRunResult RunContour(ContourLink& link, const QString& applicationDir, bool softLensPage)
{
    ContourRunOptions options;
    options.softLensPage = softLensPage;
    return RunContour(link, applicationDir, options);
}

ContourRunMessage DescribeContourRun(const ContourRunResult& result, const QString& calculatorPath,
                                     bool pValueWanted)
{
    using Stage = ContourRunResult::Stage;
    // Each message pairs a key with the text Misc gives for it. ContourRunMessage::arg fills the
    // next %n placeholder.
    auto message = [](const QString& text, const QString& key, bool error) {
        return ContourRunMessage{key, Misc(text, key), error};
    };
    switch (result.stage) {
    case Stage::DataNotWritten:
        return message(kErrContourDataText, kErrContourDataKey, true).arg(result.error);
    case Stage::SoftLensPage:
        return {};
    case Stage::NotStarted:
        return message(kErrContourNotStartedText, kErrContourNotStartedKey, true)
            .arg(QDir::toNativeSeparators(calculatorPath))
            .arg(QString::number(result.exitCode));
    case Stage::TimedOut:
        // The text shows the standard limit in whole seconds: 60000 / 1000 = 60.
        return message(kErrContourTimeoutText, kErrContourTimeoutKey, true)
            .arg(QString::number(kCalculatorTimeLimitMs / 1000));
    case Stage::FeedbackUnreadable:
        return message(kErrContourFeedbackText, kErrContourFeedbackKey, true).arg(result.error);
    case Stage::Completed:
        break;
    }
    // A "?" err3 is shown as empty text. Any other err3 is trimmed.
    const QString err3 = result.feedback.err3 == QStringLiteral("?") ? QString() : result.feedback.err3.trimmed();
    // The negative code is checked before the flag, so a failed calculation reports its code even
    // when no "OK" exists. A usable contour with text in err3 becomes a note with error false.
    if (result.feedback.code < 0)
        return message(kErrContourFailedText, kErrContourFailedKey, true)
            .arg(QString::number(result.feedback.code))
            .arg(err3);
    if (!result.contourSaved)
        return message(kErrContourNotSavedText, kErrContourNotSavedKey, true);
    if (!FeedbackReportsError(result.feedback, pValueWanted))
        return {};
    return message(kTextContourNoteText, kTextContourNoteKey, false).arg(err3);
}

}  // namespace kepo
