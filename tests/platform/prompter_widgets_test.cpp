/*
 * Tests MessageBoxPrompter with real modal message boxes answered from a timer. answerNextBox
 * polls for the active modal widget, records its text, title and icon, then presses the requested
 * button. It must be called before the prompter call, because the box blocks in its own event loop
 * until answered.
 */
#include "platform/prompter_widgets.h"

#include <QAbstractButton>
#include <QApplication>
#include <QMessageBox>
#include <QTimer>

#include <gtest/gtest.h>

using namespace kepo;

namespace {

// Creates the QApplication once for all tests and never deletes it. argc and argv are static
// because QApplication keeps references to them.
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "platform_widgets_tests";
    static char* argv[] = {name, nullptr};
    if (!QApplication::instance())
        new QApplication(argc, argv);
}

struct Seen {
    QString text;
    QString caption;
    QMessageBox::Icon icon = QMessageBox::NoIcon;
};

// Answers the next message box with the given button and notes what it showed.
void answerNextBox(QMessageBox::StandardButton button, Seen& seen)
{
    auto* timer = new QTimer;
    // Polls every 10 ms until a message box is the active modal widget; only then does the timer
    // stop and delete itself.
    QObject::connect(timer, &QTimer::timeout, [timer, button, &seen] {
        auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget());
        if (!box)
            return;
        timer->stop();
        timer->deleteLater();
        seen = {box->text(), box->windowTitle(), box->icon()};
        QAbstractButton* b = box->button(button);
        if (b)
            b->click();
        else
            box->done(0);
    });
    timer->start(10);
}

TEST(MessageBoxPrompter, ShowsTheTextAndReturnsTheAnswer)
{
    ensureApplication();
    MessageBoxPrompter prompter;
    Seen seen;

    answerNextBox(QMessageBox::Yes, seen);
    EXPECT_TRUE(prompter.ask("Gespeicherte Daten laden ?", "Bestätigen:"));
    EXPECT_EQ(seen.text, "Gespeicherte Daten laden ?");
    EXPECT_EQ(seen.caption, "Bestätigen:");
    // ask without an icon argument shows the Question icon.
    EXPECT_EQ(seen.icon, QMessageBox::Question);

    answerNextBox(QMessageBox::No, seen);
    EXPECT_FALSE(prompter.ask("Prisma?", "", Prompter::Kind::Information));
    EXPECT_EQ(seen.icon, QMessageBox::Information);

    answerNextBox(QMessageBox::Ok, seen);
    // error shows the Critical icon and is answered with Ok.
    prompter.error("Fehler bei den Radien!");
    EXPECT_EQ(seen.text, "Fehler bei den Radien!");
    EXPECT_EQ(seen.icon, QMessageBox::Critical);
}

}  // namespace
