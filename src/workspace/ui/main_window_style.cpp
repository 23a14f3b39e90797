// Visual style of the fitting application: Fusion with a calm blue-grey
// palette and a few role-based rules (titles, warnings, primary button).
#include "workspace/ui/main_window.h"

#include <QApplication>
#include <QPalette>
#include <QStyleFactory>

namespace kepo {

namespace {

// Rules select widgets by dynamic property. A widget takes a role by setting, for example,
// kepoPrimary to true, or kepoColor to warning, flat, steep or grey. The first rule applies only
// to the widget whose object name is FormLT.
const char* const kStyleSheet = R"(
QWidget#FormLT { background: #eef2f7; }
QStackedWidget[kepoFrame="true"] {
    background: #fbfcfe; border: 1px solid #a3b3c9; border-radius: 3px;
}
QGroupBox {
    border: 1px solid #b9c6d8; border-radius: 4px; margin-top: 13px;
    background: #f5f8fc; padding-top: 2px;
}
QGroupBox::title {
    subcontrol-origin: margin; left: 8px; padding: 0 3px;
    color: #1c3f73; font-weight: bold;
}
QLineEdit {
    border: 1px solid #a9b6c8; border-radius: 2px; padding: 2px 4px;
    background: #ffffff; selection-background-color: #3d6aa8;
}
QLineEdit:focus { border: 1px solid #3d6aa8; }
QListWidget { border: 1px solid #a9b6c8; background: #ffffff; }
QPushButton {
    border: 1px solid #7d8fa8; border-radius: 4px; padding: 5px 14px; color: #10243f;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #ffffff, stop:1 #dce4ee);
}
QPushButton:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #f4f8fd, stop:1 #c9d8ea);
}
QPushButton:pressed { background: #bfd0e6; }
QPushButton:disabled { color: #8a96a6; border-color: #b4bfcd; }
QPushButton[kepoPrimary="true"] {
    color: #ffffff; font-weight: bold; border-color: #1c3f73;
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #5a8acb, stop:1 #2a5490);
}
QPushButton[kepoPrimary="true"]:hover {
    background: qlineargradient(x1:0, y1:0, x2:0, y2:1, stop:0 #6a9ad8, stop:1 #31609f);
}
QPushButton[kepoLarge="true"] { font-size: 12pt; font-weight: bold; }
QLabel[kepoTitle="true"] { color: #1c3f73; font-size: 13pt; font-weight: bold; }
QLabel[kepoInfo="true"] { color: #1c3f73; font-size: 15pt; font-weight: bold; }
QLabel[kepoWarning="true"] { color: #c00000; font-weight: bold; }
QLabel[kepoColor="warning"] { color: #c00000; font-weight: bold; }
QLabel[kepoColor="flat"] { color: #0033cc; font-weight: bold; }
QLabel[kepoColor="steep"] { color: #cc0000; font-weight: bold; }
QLineEdit[kepoColor="grey"] { background: #e6e9ee; color: #5b6472; }
QLabel[kepoHandOver="true"] { color: #10243f; font-size: 9pt; }
QPushButton[kepoAdjust="true"] { color: #8a3b00; font-weight: bold; text-align: left; }
QLabel[kepoPicture="true"] { border: 1px solid #b9c6d8; background: #ffffff; }
QLabel[kepoWallpaper="true"] {
    color: #ffffff; font-size: 26pt; font-weight: bold; border-radius: 6px;
    background: qlineargradient(x1:0, y1:0, x2:1, y2:1, stop:0 #7fb2e5, stop:1 #1c3f73);
}
)";

}  // namespace

// Sets the style, palette, font and style sheet for the whole application, so it needs an existing
// QApplication. Widgets created afterwards inherit all four settings.
void ApplyVisualStyle()
{
    // If the Fusion style cannot be created, the call returns null and the current style is kept.
    if (QStyle* fusion = QStyleFactory::create("Fusion")) QApplication::setStyle(fusion);
    // The palette starts from a default-constructed one and overrides only the roles listed below,
    // so every other role keeps its default. The Window and Highlight colours match the values
    // used in the style sheet.
    QPalette p;
    p.setColor(QPalette::Window, QColor(0xeef2f7));
    p.setColor(QPalette::WindowText, QColor(0x10243f));
    p.setColor(QPalette::Base, Qt::white);
    p.setColor(QPalette::AlternateBase, QColor(0xf2f6fb));
    p.setColor(QPalette::Text, QColor(0x10243f));
    p.setColor(QPalette::Button, QColor(0xe4eaf2));
    p.setColor(QPalette::ButtonText, QColor(0x10243f));
    p.setColor(QPalette::Highlight, QColor(0x3d6aa8));
    p.setColor(QPalette::HighlightedText, Qt::white);
    p.setColor(QPalette::ToolTipBase, QColor(0xffffe1));
    p.setColor(QPalette::ToolTipText, Qt::black);
    // The two-argument setColor calls above set a role in every colour group. These Disabled-group
    // calls must therefore come after them, or they would be overwritten.
    p.setColor(QPalette::Disabled, QPalette::Text, QColor(0x8a96a6));
    p.setColor(QPalette::Disabled, QPalette::WindowText, QColor(0x8a96a6));
    p.setColor(QPalette::Disabled, QPalette::ButtonText, QColor(0x8a96a6));
    QApplication::setPalette(p);
    // If DejaVu Sans is not installed, Qt substitutes a matching font, and the size of 9 points
    // still applies.
    QFont f("DejaVu Sans");
    f.setPointSize(9);
    QApplication::setFont(f);
    // The style sheet is applied last. Where its rules match a widget, they take precedence over
    // the palette colours set above.
    qApp->setStyleSheet(QString::fromUtf8(kStyleSheet));
}

}  // namespace kepo
