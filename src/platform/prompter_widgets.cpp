/*
 * Shows each prompter call as a modal QMessageBox over the stored parent widget and blocks until
 * the user closes it.
 */
#include "platform/prompter_widgets.h"

#include <QMessageBox>

namespace kepo {

void MessageBoxPrompter::inform(const QString& text, const QString& caption)
{
    QMessageBox::information(m_parent, caption, text);
}

void MessageBoxPrompter::warn(const QString& text, const QString& caption)
{
    QMessageBox::warning(m_parent, caption, text);
}

void MessageBoxPrompter::error(const QString& text, const QString& caption)
{
    QMessageBox::critical(m_parent, caption, text);
}

bool MessageBoxPrompter::ask(const QString& text, const QString& caption, Kind icon)
{
    // Only the symbol depends on the requested Kind; the buttons are always Yes and No.
    QMessageBox::Icon boxIcon = QMessageBox::Question;
    switch (icon) {
    case Kind::Information: boxIcon = QMessageBox::Information; break;
    case Kind::Warning: boxIcon = QMessageBox::Warning; break;
    case Kind::Error: boxIcon = QMessageBox::Critical; break;
    case Kind::Question: boxIcon = QMessageBox::Question; break;
    }
    QMessageBox box(boxIcon, caption, text, QMessageBox::Yes | QMessageBox::No, m_parent);
    box.setDefaultButton(QMessageBox::Yes);
    // Any result other than the Yes button, however the box was closed, counts as No.
    return box.exec() == QMessageBox::Yes;
}

}  // namespace kepo
