/*
 * Maps texts shown during a headless run back to their text keys and records what a prompter would
 * have shown. TTextKeyIndex turns each key text into an anchored expression in which placeholders
 * match anything. keysOf tries those whole matches first and falls back to a substring search.
 * TKepoPrompter appends every inform, warn, error and ask to one list. It answers only the
 * question that carries the EXtx4 text with the configured answer, and shown later searches that
 * list.
 */
#include "cli/kepo_messages.h"

#include "localization/texts.h"

namespace kepo::cli {

namespace {

QString Normalised(QString text)
{
    // "*|*" is the stored line-break marker; turning it and both CR forms into "\n" lets a shown
    // text and a key text compare alike.
    text.replace(QStringLiteral("*|*"), QStringLiteral("\n"));
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

const QRegularExpression& Placeholder()
{
    static const QRegularExpression re(QStringLiteral("%(?:[1-9]|s|d|f|\\.\\d+f)"));
    return re;
}

}  // namespace

void TTextKeyIndex::add(const QList<QPair<QString, QString>>& entries)
{
    for (const auto& [key, raw] : entries) {
        const QString text = Normalised(raw);
        // Blank key texts are skipped because they carry nothing to match by.
        if (text.trimmed().isEmpty())
            continue;
        QString pattern;
        qsizetype from = 0;
        for (auto it = Placeholder().globalMatch(text); it.hasNext();) {
            const auto m = it.next();
            // Literal runs are escaped and each placeholder becomes a lazy wildcard: "Lens %1 of
            // %2" becomes escaped "Lens ", then .*?, then escaped " of ", then .*?, anchored to
            // the whole text.
            pattern += QRegularExpression::escape(text.mid(from, m.capturedStart() - from)) + QStringLiteral(".*?");
            from = m.capturedEnd();
        }
        pattern += QRegularExpression::escape(text.mid(from));
        m_entries.append({key, text,
                          QRegularExpression(QRegularExpression::anchoredPattern(pattern),
                                             QRegularExpression::DotMatchesEverythingOption)});
    }
}

QStringList TTextKeyIndex::keysOf(const QString& shown) const
{
    const QString text = Normalised(shown);
    // The first whole match wins, so when patterns overlap the entry added earliest decides, and a
    // hit returns exactly one key.
    for (const Entry& e : m_entries)
        if (e.pattern.match(text).hasMatch())
            return {e.key};
    QList<QPair<qsizetype, QString>> found;
    for (const Entry& e : m_entries) {
        // In the fallback for composed texts, only key texts of at least 8 characters without
        // placeholders are searched, so short words do not match inside other texts.
        if (e.text.size() < 8 || Placeholder().match(e.text).hasMatch())
            continue;
        const qsizetype at = text.indexOf(e.text);
        if (at >= 0)
            found.append({at, e.key});
    }
    // The stable sort by position keeps add order for key texts found at the same offset; the loop
    // after it drops repeated keys.
    std::stable_sort(found.begin(), found.end(), [](const auto& a, const auto& b) { return a.first < b.first; });
    QStringList keys;
    for (const auto& f : found)
        if (!keys.contains(f.second))
            keys << f.second;
    return keys;
}

void TKepoPrompter::inform(const QString& text, const QString&) { m_messages.append({Kind::Information, text}); }
void TKepoPrompter::warn(const QString& text, const QString&) { m_messages.append({Kind::Warning, text}); }
void TKepoPrompter::error(const QString& text, const QString&) { m_messages.append({Kind::Error, text}); }

bool TKepoPrompter::ask(const QString& text, const QString&, Kind)
{
    const QString kcText = Misc(QStringLiteral("KC-Anpassung betätigen"), QStringLiteral("EXtx4"));
    // An empty EXtx4 text would be contained in every question, so it counts as no match and the
    // answer is false.
    const bool answer = !kcText.isEmpty() && text.contains(kcText) ? m_kcAnswer : false;
    m_messages.append({Kind::Question, text, answer});
    return answer;
}

bool TKepoPrompter::shown(const QString& germanText, const QString& key) const
{
    const QString wanted = Misc(germanText, key);
    for (const Message& m : m_messages)
        if (m.text.contains(wanted))
            return true;
    return false;
}

QString KindName(Prompter::Kind kind)
{
    switch (kind) {
    case Prompter::Kind::Information: return QStringLiteral("information");
    case Prompter::Kind::Warning: return QStringLiteral("warning");
    case Prompter::Kind::Error: return QStringLiteral("error");
    case Prompter::Kind::Question: return QStringLiteral("question");
    }
    return {};
}

}  // namespace kepo::cli
