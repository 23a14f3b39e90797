/*
 * Reads the host program's hand-over file into the fitting state and prepares the main window's
 * show step. ImportHandOver strips a UTF-8 byte-order mark, splits the bytes into lines and reads
 * each value from a fixed line position, using defaults for missing lines. It writes the lines
 * back as the copy file before reporting bad radii. RunHandOverShowStep runs the import,
 * normalises the axis, resets the contour and design flags, and decides from the stored fitting
 * string whether a new or a stored fitting starts.
 */
#include "workspace/handover.h"

#include "localization/texts.h"
#include "platform/log.h"
#include "platform/prompter.h"
#include "platform/text_file.h"

#include <QFile>
#include <QSaveFile>
#include <QStringDecoder>

#include <optional>

namespace kepo {

// The first character picks a pair of codes and the third character refines it. For example, "1-2"
// gives 4, while "1" or "1-3" gives 3. '(' gives 10, 'M' gives 1, 'B' gives 2, and an empty text
// or any other first character gives 0.
int KeratoconusStageCode(const QString& text)
{
    if (text.isEmpty())
        return 0;
    const QChar first = text[0];
    // A text shorter than three characters compares against a null QChar, which matches no digit,
    // so the lower code of the pair is chosen.
    const QChar third = text.size() >= 3 ? text[2] : QChar();
    switch (first.unicode()) {
    case u'(': return 10;
    case u'1': return third == QLatin1Char('2') ? 4 : 3;
    case u'2': return third == QLatin1Char('3') ? 6 : 5;
    case u'3': return third == QLatin1Char('4') ? 8 : 7;
    case u'4': return 9;
    case u'B': return 2;
    case u'M': return 1;
    default: return 0;
    }
}

QString ConvertCommissionText(const QByteArray& utf8Line)
{
    QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
    QString text = utf8.decode(utf8Line);
    // Any invalid UTF-8 in the line makes the whole line be decoded through FromAnsi instead.
    if (utf8.hasError())
        text = FromAnsi(utf8Line);
    // Through the ANSI code page: characters it lacks become '?'.
    const QString ansi = FromAnsi(ToAnsi(text));
    QString out;
    out.reserve(ansi.size() + 8);
    // Only the lowercase umlauts and 'ß' are replaced, so "Müller" becomes "Mueller" while 'Ä'
    // passes through unchanged.
    for (const QChar c : ansi) {
        switch (c.unicode()) {
        case u'ä': out += QStringLiteral("ae"); break;
        case u'ö': out += QStringLiteral("oe"); break;
        case u'ü': out += QStringLiteral("ue"); break;
        case u'ß': out += QStringLiteral("ss"); break;
        case u'¤': break;
        default: out += c; break;
        }
    }
    return out;
}

// A CR LF pair counts as one break: "a\r\nb" gives two lines, and "a\n\nb" gives three with an
// empty middle line. A trailing break adds no line because start then equals n, and empty input
// gives an empty list.
QList<QByteArray> SplitByteLines(const QByteArray& bytes)
{
    QList<QByteArray> lines;
    qsizetype start = 0;
    const qsizetype n = bytes.size();
    qsizetype i = 0;
    while (i < n) {
        const char c = bytes[i];
        if (c == '\r' || c == '\n') {
            lines.append(bytes.mid(start, i - start));
            // Only CR followed by LF is merged; LF followed by CR counts as two breaks and yields
            // an empty line.
            if (c == '\r' && i + 1 < n && bytes[i + 1] == '\n')
                ++i;
            start = ++i;
        } else {
            ++i;
        }
    }
    if (start < n)
        lines.append(bytes.mid(start));
    return lines;
}

namespace {

// Hand-over numbers use '.' whatever the locale.
std::optional<double> HandOverNumber(const QByteArray& line)
{
    // The bytes are decoded through the ANSI code page; a line that does not parse gives nullopt.
    return ParseDecimalText(FromAnsi(line), QLatin1Char('.'));
}

}  // namespace

bool ImportHandOver(TFittingState& state, const HandOverEnv& env)
{
    const QString path = env.filePath(kHandOverFile);
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        env.logEntry(kLogError, kHandOverFile + QStringLiteral(": ") + file.errorString());
        env.prompterOrDefault().error(Misc(kErrHandOverFileText, kErrHandOverFileKey));
        return false;
    }
    QByteArray bytes = file.readAll();
    // The read state is captured right after readAll, before the byte-order mark is removed and
    // the file is closed.
    const bool readOk = file.error() == QFileDevice::NoError;
    // A UTF-8 byte-order mark written by an editor is not part of line 1.
    if (bytes.startsWith("\xEF\xBB\xBF"))
        bytes.remove(0, 3);
    file.close();
    if (!readOk) {
        env.logEntry(kLogError, kHandOverFile + QStringLiteral(": ") + file.errorString());
        env.prompterOrDefault().error(Misc(kErrHandOverFileText, kErrHandOverFileKey));
        return false;
    }
    const QList<QByteArray> lines = SplitByteLines(bytes);
    // Line n (counted from 1), when the file has it.
    auto has = [&](int n) { return lines.size() >= n; };
    auto text = [&](int n) { return FromAnsi(lines[n - 1]).toStdString(); };
    auto numberOr = [&](int n, double fallback) {
        return has(n) ? HandOverNumber(lines[n - 1]).value_or(fallback) : fallback;
    };

    TRadSatz& ra = state.ra;
    bool invalid = false;
    for (int i = 0; i < 6; ++i) {
        const auto v = has(i + 1) ? HandOverNumber(lines[i]) : std::nullopt;
        invalid = invalid || !v;
        ra[std::size_t(i)] = v.value_or(0.0);
    }
    if (has(7))
        state.sprache = text(7);
    if (has(8)) {
        const auto v = HandOverNumber(lines[7]);
        invalid = invalid || !v;
        ra[6] = v.value_or(0.0);
    } else {
        ra[6] = kDefaultIris;
    }
    if (ra[6] < 0.5)
        ra[6] = kDefaultIris;

    // The loaded lines, unchanged, each followed by CR LF. A file error ends
    // the import like an unreadable hand-over file.
    {
        // The copy holds exactly the split lines, each ending in CR LF. LF-only line ends are
        // therefore rewritten, a missing final break is added, and the byte-order mark is already
        // gone. QSaveFile replaces the target only on a successful commit.
        QByteArray copyBytes;
        copyBytes.reserve(bytes.size() + 2 * lines.size());
        for (const QByteArray& line : lines)
            copyBytes += line + "\r\n";
        QSaveFile copy(env.filePath(kHandOverCopyFile));
        const bool copied = copy.open(QIODevice::WriteOnly)
            && copy.write(copyBytes) == copyBytes.size() && copy.commit();
        if (!copied) {
            env.logEntry(kLogError, kHandOverCopyFile + QStringLiteral(": ") + copy.errorString());
            env.prompterOrDefault().error(Misc(kErrHandOverCopyText, kErrHandOverCopyKey));
            return false;
        }
    }

    // The radius message comes only after the copy is saved, and the import still returns true
    // with the zero values.
    if (invalid)
        env.prompterOrDefault().error(Misc(kErrRadiusText, kErrRadiusKey));

    state.bildnr = has(9) ? ParseIntegerText(FromAnsi(lines[8])).value_or(0) : 0;
    if (has(10)) {
        state.kerastr = text(10);
        state.m.kerazahl = KeratoconusStageCode(QString::fromStdString(state.kerastr));
    }
    ra[7] = numberOr(11, kDefaultExtra);
    ra[8] = numberOr(15, kDefaultAxis);
    state.auge = has(16) ? text(16) : std::string("-");
    for (int i = 0; i < 4; ++i)
        ra[std::size_t(11 + i)] = numberOr(17 + i, kDefaultEccentricity);
    ra[9] = numberOr(21, kDefaultToricityIndex);
    ra[10] = numberOr(22, kDefaultExtra);
    state.anpstr = has(23) ? text(23) : std::string("X");
    // Only the commission line goes through ConvertCommissionText; the other text lines are
    // decoded with FromAnsi as they stand.
    state.kommi = has(24) ? ConvertCommissionText(lines[23]).toStdString() : std::string();
    state.gebdat = has(25) ? text(25) : std::string("01012999");
    state.anpdat = has(26) ? text(26) : std::string("01011999");
    state.anpzeit = has(27) ? text(27) : std::string("000000");
    return true;
}

HandOverOutcome RunHandOverShowStep(TFittingState& state, TMultiCurveDesign& design,
                                    const HandOverEnv& env)
{
    if (!ImportHandOver(state, env))
        return HandOverOutcome::Unreadable;

    // The axis is normalised here, before design.axis and normlage take it.
    state.ra[8] = NormaliseAxis(state.ra[8]);
    design.axis = state.ra[8];
    state.normlage = FlatMeridianHorizontal(design);

    state.konturok = false;
    design.ovdi = 0.0;
    state.torisch = false;
    state.kcwahl = 0;
    for (int i = 0; i < 4; ++i)
        state.indic[std::size_t(i)] = 0;

    // An empty string gives '\0' and so becomes "X". first keeps the original letter even after
    // that reset.
    const char first = state.anpstr.empty() ? '\0' : state.anpstr.front();
    if (first != 'c' && first != 'h' && first != 'w')
        state.anpstr = "X";
    // Soft strings starting with 'w' are not test-parsed. Rigid strings are parsed into copies, so
    // a failed parse leaves state and design unchanged; the copies are discarded either way.
    if (state.anpstr != "X" && first != 'w') {
        // A stored rigid fitting that cannot be read starts a new fitting.
        TFittingState probe = state;
        TMultiCurveDesign probeDesign = design;
        const QString text = QString::fromStdString(state.anpstr);
        if (const auto error = ParseFittingString(text, probe, probeDesign, env.separatorOrDefault())) {
            env.logEntry(QStringLiteral("ADAPTORSTRING-0: "), text);
            ReportUnreadableFittingString(text, *error, env);
            state.anpstr = "X";
        }
    }
    if (state.anpstr == "X")
        return HandOverOutcome::NewFitting;

    // A stored string that survives sets altewerte, and a 'w' string also switches to soft mode
    // with change code 18.
    state.altewerte = true;
    if (first == 'w') {
        state.weich = true;
        state.aend = 18;
    }
    return HandOverOutcome::StoredFitting;
}

}  // namespace kepo
