// Message boxes and Yes/No questions. Logic talks to the user only through
// this interface; windows install the message-box implementation
// (prompter_widgets.h), tests the recording one below.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

#include <deque>

namespace kepo {

class Prompter {
public:
    enum class Kind { Information, Warning, Error, Question };

    virtual ~Prompter() = default;
    virtual void inform(const QString& text, const QString& caption = QString()) = 0;
    virtual void warn(const QString& text, const QString& caption = QString()) = 0;
    virtual void error(const QString& text, const QString& caption = QString()) = 0;
    // Yes/No question; true for Yes. icon chooses the box's symbol.
    virtual bool ask(const QString& text, const QString& caption = QString(),
                     Kind icon = Kind::Question) = 0;
};

// Records every call; questions are answered from a script (front first),
// then with defaultAnswer.
class RecordingPrompter : public Prompter {
public:
    struct Entry {
        Kind kind;          // Question for ask (whatever its icon)
        QString text;
        QString caption;
        bool answer = false;   // the answer given (questions only)
        Kind icon = Kind::Question;   // the symbol asked for (questions only)
    };

    void inform(const QString& text, const QString& caption = QString()) override;
    void warn(const QString& text, const QString& caption = QString()) override;
    void error(const QString& text, const QString& caption = QString()) override;
    bool ask(const QString& text, const QString& caption = QString(),
             Kind icon = Kind::Question) override;

    void script(std::initializer_list<bool> answers) { m_answers.insert(m_answers.end(), answers); }
    void setDefaultAnswer(bool answer) { m_defaultAnswer = answer; }
    const QList<Entry>& entries() const { return m_entries; }
    QStringList texts() const;
    void clear() { m_entries.clear(); m_answers.clear(); }

private:
    QList<Entry> m_entries;
    std::deque<bool> m_answers;
    bool m_defaultAnswer = false;
};

// The prompter in use. Without an installed one, a silent prompter answers
// No and writes the texts to the Qt warning output.
Prompter& CurrentPrompter();
// Installs p (not owned; nullptr restores the silent one).
void SetPrompter(Prompter* p);
// A prompter that passes every call on to the one in use at the time of the
// call (for objects that outlive a change of prompter).
Prompter& ForwardingPrompter();

}  // namespace kepo
