// What the fitter would have seen during a headless run: every message box
// and question, with the text keys its text was made of.
#pragma once

#include "platform/prompter.h"

#include <QList>
#include <QPair>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

#include <functional>

namespace kepo::cli {

// Finds the text keys of a shown text: a text whose key text (placeholders
// %1.., %s, %d, %f as wildcards) matches it whole, else every key text
// (8 characters or more) that it contains, in the order they occur.
class TTextKeyIndex {
public:
    // Entries key=text; "*|*" in a text is a line break.
    void add(const QList<QPair<QString, QString>>& entries);
    QStringList keysOf(const QString& text) const;
    bool isEmpty() const { return m_entries.isEmpty(); }

private:
    struct Entry {
        QString key;
        QString text;                 // line breaks as "\n"
        QRegularExpression pattern;   // whole-text match
    };
    QList<Entry> m_entries;
};

// Records every message and answers questions: the keratoconus question
// (its text holds the text of key "EXtx4") with the kc answer, every other
// question with No.
class TKepoPrompter : public Prompter {
public:
    struct Message {
        Kind kind;
        QString text;
        bool answer = false;   // questions only
    };

    explicit TKepoPrompter(bool kcAnswer) : m_kcAnswer(kcAnswer) {}

    void inform(const QString& text, const QString& caption = QString()) override;
    void warn(const QString& text, const QString& caption = QString()) override;
    void error(const QString& text, const QString& caption = QString()) override;
    bool ask(const QString& text, const QString& caption = QString(), Kind icon = Kind::Question) override;

    const QList<Message>& messages() const { return m_messages; }
    // Texts shown with the text of key, in any kind.
    bool shown(const QString& germanText, const QString& key) const;

private:
    bool m_kcAnswer;
    QList<Message> m_messages;
};

QString KindName(Prompter::Kind kind);

}  // namespace kepo::cli
