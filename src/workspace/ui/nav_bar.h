// Navigation bar of the main window: groups ("pages") of large buttons, one
// group open at a time, drawn by the program in five stages. While the bar
// shows the "no" cursor every click on it is ignored.
#pragma once

#include <QAbstractButton>
#include <QColor>
#include <QList>
#include <QWidget>

class QVBoxLayout;

namespace kepo {

class TNavBar;

// Group header: gradient from the header start to the end colour, caption in
// white; shifted by one pixel while pressed.
class TNavHeader : public QAbstractButton {
    Q_OBJECT
public:
    TNavHeader(TNavBar* bar, const QString& caption, QWidget* parent);
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TNavBar* m_bar;
};

// A large button of a group. Its tag identifies it (family buttons 0..7).
class TNavButton : public QAbstractButton {
    Q_OBJECT
public:
    enum class Glyph {
        Lens, SoftLens, Orders, Settings, Update, Info, Transfer,
        // One picture per lens family: the lens over the cornea, or seen from the front.
        Vanto, Telk, Zu, Keratoconus, Sollanta, Porlen, NoxFlat
    };
    TNavButton(TNavBar* bar, const QString& caption, int tag, Glyph glyph, QWidget* parent);
    int tag() const { return m_tag; }
    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent*) override;

private:
    TNavBar* m_bar;
    int m_tag;
    Glyph m_glyph;
};

class TNavBar : public QWidget {
    Q_OBJECT
public:
    explicit TNavBar(QWidget* parent = nullptr);

    // Adds a group; returns its index.
    int addPage(const QString& caption);
    TNavButton* addButton(int page, const QString& caption, int tag, TNavButton::Glyph glyph);

    // Interface of the localization component (W.C.Pages[i], ...Button[j]).
    Q_INVOKABLE int pageCount() const { return int(m_pages.size()); }
    Q_INVOKABLE QString pageCaption(int page) const;
    Q_INVOKABLE void setPageCaption(int page, const QString& caption);
    Q_INVOKABLE int buttonCount(int page) const;
    Q_INVOKABLE QString buttonCaption(int page, int button) const;
    Q_INVOKABLE void setButtonCaption(int page, int button, const QString& caption);

    TNavButton* button(int page, int index) const;
    TNavButton* buttonByCaption(const QString& caption) const;  // German caption as created
    TNavButton* buttonByTag(int page, int tag) const;
    TNavHeader* header(int page) const;
    int pageOf(const TNavButton* button) const;

    // Removes one button / a whole group (the indices of later ones shift).
    void removeButton(TNavButton* button);
    void removePage(int page);

    int openPage() const { return m_open; }
    void setOpenPage(int page);
    // Marks the button as pressed (the current family); null clears.
    void setPressedButton(TNavButton* button);
    TNavButton* pressedButton() const { return m_pressed; }

    // Navigation lock: "no" cursor and every click ignored; unlocking gives
    // the hand cursor.
    void setLocked(bool locked);
    bool isLocked() const;

    // Colours of the navigation style.
    QColor barTop{0xdbe6f4}, barBottom{0xb9cbe3};
    QColor headerStart{0x3d6aa8}, headerEnd{0x1c3f73};
    QColor areaTop{0xf4f8fd}, areaBottom{0xd6e2f1};

signals:
    // Emitted for an accepted click (not while locked).
    void buttonClicked(kepo::TNavButton* button);

protected:
    void paintEvent(QPaintEvent*) override;

private:
    struct Page {
        TNavHeader* header = nullptr;
        QWidget* area = nullptr;
        QVBoxLayout* areaLayout = nullptr;
        QList<TNavButton*> buttons;
        QList<QString> createdCaptions;
    };
    void relayout();

    QList<Page> m_pages;
    QVBoxLayout* m_layout = nullptr;
    int m_open = 0;
    TNavButton* m_pressed = nullptr;
};

}  // namespace kepo
