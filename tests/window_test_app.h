// The one QApplication of a window-test program, created on first use and
// kept until the program ends (windows and dialogs outlive single tests).
#pragma once

#include <QApplication>

namespace kepo::test {

inline QApplication& TestApplication()
{
    static int argc = 1;
    static char name[] = "kepo_window_tests";
    static char* argv[] = {name, nullptr};
    static QApplication* app = new QApplication(argc, argv);
    return *app;
}

}  // namespace kepo::test
