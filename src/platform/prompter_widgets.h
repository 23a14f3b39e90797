// Message-box implementation of the prompter (QtWidgets).
#pragma once

#include "platform/prompter.h"

#include <QPointer>
#include <QWidget>

namespace kepo {

// Holds only a guarded parent pointer, so one instance can serve windows in turn through
// setParent.
class MessageBoxPrompter : public Prompter {
public:
    explicit MessageBoxPrompter(QWidget* parent = nullptr) : m_parent(parent) {}
    void setParent(QWidget* parent) { m_parent = parent; }

    void inform(const QString& text, const QString& caption = QString()) override;
    void warn(const QString& text, const QString& caption = QString()) override;
    void error(const QString& text, const QString& caption = QString()) override;
    bool ask(const QString& text, const QString& caption = QString(),
             Kind icon = Kind::Question) override;

private:
    // QPointer turns null when the widget is destroyed, and the boxes then open without a parent.
    QPointer<QWidget> m_parent;
};

}  // namespace kepo
