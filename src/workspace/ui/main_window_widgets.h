// Small controls of the main window: radio group, spin button, scrolling
// text and the status bar with its owner-drawn panels.
#pragma once

#include <QGroupBox>
#include <QList>
#include <QStringList>
#include <QWidget>

class QButtonGroup;
class QGridLayout;
class QRadioButton;
class QTimer;
class QToolButton;

namespace kepo {

// Group box with one radio button per item (button id = item index).
// itemClicked is emitted for user clicks only; mouseEntered when the mouse
// enters the group (the user-click tags of the top sheets).
class TRadioGroup : public QGroupBox {
    Q_OBJECT
public:
    TRadioGroup(const QString& name, const QString& caption, const QStringList& items,
                int columns, QWidget* parent);

    int itemIndex() const;
    void setItemIndex(int index);   // -1 clears; no itemClicked
    int count() const { return int(m_buttons.size()); }
    QString itemText(int index) const;
    QStringList items() const;
    void setItems(const QStringList& items);
    void setItemVisible(int index, bool visible);
    bool isItemVisible(int index) const;
    void removeItem(int index);       // later items keep their ids
    QRadioButton* itemButton(int index) const;
    QButtonGroup* buttonGroup() const { return m_group; }

signals:
    void itemClicked(int index);
    void mouseEntered();

protected:
    void enterEvent(QEnterEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void rebuild(const QStringList& items);

    QButtonGroup* m_group;
    QGridLayout* m_grid;
    QList<QRadioButton*> m_buttons;
    int m_columns;
};

// Up/down spin button beside a value field.
class TSpinButton : public QWidget {
    Q_OBJECT
public:
    TSpinButton(const QString& name, QWidget* parent);
    QToolButton* upButton() const { return m_up; }
    QToolButton* downButton() const { return m_down; }

signals:
    void upClick();
    void downClick();

private:
    QToolButton* m_up;
    QToolButton* m_down;
};

// Text scrolling from right to left, one step every 80 ms.
class TScrollText : public QWidget {
    Q_OBJECT
public:
    explicit TScrollText(const QString& name, QWidget* parent);
    void setText(const QString& text);
    QString text() const { return m_text; }
    void setActive(bool on);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QString m_text;
    QTimer* m_timer;
    int m_offset = 0;
};

// Status bar: fixed-width panels; the last one takes the rest. Panels 0 and 2
// are drawn with their own colours.
class TStatusBar : public QWidget {
    Q_OBJECT
public:
    struct Panel {
        QString text;
        int width = 50;
        Qt::Alignment alignment = Qt::AlignLeft;
        bool bold = false;
        QColor background;   // invalid = none
        QColor textColor;    // invalid = palette
    };
    explicit TStatusBar(const QString& name, QWidget* parent);
    void addPanel(const Panel& panel);
    int panelCount() const { return int(m_panels.size()); }
    const Panel& panel(int index) const { return m_panels[index]; }
    QString panelText(int index) const;
    void setPanelText(int index, const QString& text);
    QRect panelRect(int index) const;
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QList<Panel> m_panels;
};

// A panel with a vertical gradient (top panel, bottom panel).
class TGradientPanel : public QWidget {
    Q_OBJECT
public:
    TGradientPanel(const QString& name, QColor top, QColor bottom, QWidget* parent);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    QColor m_top, m_bottom;
};

}  // namespace kepo
