#include "workspace/contour_link.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <filesystem>

#include "contour_exchange/exchange_files.h"
#include "platform/process.h"

namespace kepo {

namespace {

std::filesystem::path ToPath(const QString& file)
{
#ifdef Q_OS_WIN
    return std::filesystem::path(file.toStdWString());
#else
    return std::filesystem::path(QFile::encodeName(file).toStdString());
#endif
}

std::string Utf8(const QString& text) { return text.toStdString(); }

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

int ContourLink::getValue(const QString& name, QString& value) const
{
    std::string text;
    const int code = m_table.GetText(Utf8(name), text);
    value = QString::fromStdString(text);
    return code;
}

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

bool StartCalculator(const QString& applicationDir, int& exitCode)
{
    return RunAndWait(CalculatorPath(applicationDir), exitCode);
}

bool ReadContourFeedback(const QString& folder, ContourFeedback& feedback, QString* error)
{
    const QString wanted = QStringLiteral("Kontfeedback.txt");
    const QDir dir(folder);
    QString file = dir.filePath(wanted);
    if (!QFileInfo::exists(file)) {
        // The calculator's spelling, or any other, on a case-sensitive system.
        const QStringList names = dir.entryList(QDir::Files);
        for (const QString& name : names)
            if (name.compare(wanted, Qt::CaseInsensitive) == 0) {
                file = dir.filePath(name);
                break;
            }
    }
    contour::TFeedback read;
    if (!Report(contour::ReadFeedback(ToPath(file), read), error))
        return false;
    feedback.code = read.Code;
    feedback.err3 = QString::fromStdString(read.Err3);
    return true;
}

QString PValueText(const QString& err3)
{
    return err3.startsWith(u'p') ? err3.mid(1) : err3;
}

ContourRunResult RunContour(ContourLink& link, const QString& applicationDir, bool softLensPage)
{
    ContourRunResult result;
    link.setValue(QStringLiteral("err3"), QStringLiteral("?"));
    if (!link.datenspeichern(QStringLiteral("ANPASS.DAT"), &result.error)) {
        result.stage = ContourRunResult::Stage::DataNotWritten;
        return result;
    }
    if (softLensPage) {
        result.stage = ContourRunResult::Stage::SoftLensPage;
        return result;
    }
    if (!StartCalculator(applicationDir, result.exitCode)) {
        result.stage = ContourRunResult::Stage::NotStarted;
        return result;
    }
    if (!ReadContourFeedback(applicationDir, result.feedback, &result.error)) {
        result.stage = ContourRunResult::Stage::FeedbackUnreadable;
        return result;
    }
    result.stage = ContourRunResult::Stage::Completed;
    return result;
}

}  // namespace kepo
