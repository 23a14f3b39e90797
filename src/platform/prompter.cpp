/*
 * Holds the process-wide prompter choice: a raw pointer replaced by SetPrompter, with a silent
 * fallback while it is null. RecordingPrompter stores each call as an entry and answers questions
 * from its script queue, then from the default answer. ForwardingPrompter looks up the current
 * prompter at every call, so code holding it follows later SetPrompter calls.
 */
#include "platform/prompter.h"

#include <QtGlobal>

namespace kepo {
namespace {

class SilentPrompter : public Prompter {
public:
    void inform(const QString& text, const QString& caption) override { say("Information", text, caption); }
    void warn(const QString& text, const QString& caption) override { say("Warning", text, caption); }
    void error(const QString& text, const QString& caption) override { say("Error", text, caption); }
    bool ask(const QString& text, const QString& caption, Kind) override
    {
        say("Question (answered No)", text, caption);
        return false;
    }

private:
    static void say(const char* kind, const QString& text, const QString& caption)
    {
        qWarning("%s: %s %s", kind, qUtf8Printable(caption), qUtf8Printable(text));
    }
};

SilentPrompter g_silent;
Prompter* g_current = nullptr;

}  // namespace

void RecordingPrompter::inform(const QString& text, const QString& caption)
{
    m_entries.append({Kind::Information, text, caption, false});
}

void RecordingPrompter::warn(const QString& text, const QString& caption)
{
    m_entries.append({Kind::Warning, text, caption, false});
}

void RecordingPrompter::error(const QString& text, const QString& caption)
{
    m_entries.append({Kind::Error, text, caption, false});
}

bool RecordingPrompter::ask(const QString& text, const QString& caption, Kind icon)
{
    // Example: after script({true, false}) the first two questions get Yes and No, and every later
    // one the default answer, false unless setDefaultAnswer changed it.
    bool answer = m_defaultAnswer;
    if (!m_answers.empty()) {
        answer = m_answers.front();
        m_answers.pop_front();
    }
    m_entries.append({Kind::Question, text, caption, answer, icon});
    return answer;
}

QStringList RecordingPrompter::texts() const
{
    QStringList list;
    for (const Entry& e : m_entries)
        list.append(e.text);
    return list;
}

Prompter& CurrentPrompter()
{
    // The silent prompter is a static object of this file, so the returned reference stays valid.
    return g_current ? *g_current : static_cast<Prompter&>(g_silent);
}

void SetPrompter(Prompter* p)
{
    g_current = p;
}

}  // namespace kepo

namespace kepo {

namespace {
class ForwardingPrompterImpl : public Prompter {
public:
    void inform(const QString& text, const QString& caption) override { CurrentPrompter().inform(text, caption); }
    void warn(const QString& text, const QString& caption) override { CurrentPrompter().warn(text, caption); }
    void error(const QString& text, const QString& caption) override { CurrentPrompter().error(text, caption); }
    bool ask(const QString& text, const QString& caption, Kind icon) override
    {
        return CurrentPrompter().ask(text, caption, icon);
    }
};
}  // namespace

Prompter& ForwardingPrompter()
{
    // Created on first use and never replaced, so one reference can be handed out and kept.
    static ForwardingPrompterImpl forwarding;
    return forwarding;
}

}  // namespace kepo
