/*
 * Provides small Qt controls made from standard widgets and custom painting: a radio-button group
 * laid out in columns, a two-arrow spin button, a horizontally scrolling text line, a status bar
 * of owner-drawn panels and a plain gradient panel. TRadioGroup keeps its buttons in two places.
 * The QButtonGroup maps each item index to its button and reports clicks, and m_buttons keeps
 * creation order for items() and count(). TScrollText advances an offset on a timer and works out
 * the text position from it at paint time. TStatusBar computes each panel's rectangle on demand
 * from the stored widths, so a resize needs no extra bookkeeping.
 */
#include "workspace/ui/main_window_widgets.h"

#include <QButtonGroup>
#include <QEvent>
#include <QGridLayout>
#include <QPainter>
#include <QRadioButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

namespace kepo {

// columns is clamped to at least 1 so that rebuild never divides by zero.
TRadioGroup::TRadioGroup(const QString& name, const QString& caption, const QStringList& items,
                         int columns, QWidget* parent)
    : QGroupBox(caption, parent), m_group(new QButtonGroup(this)), m_grid(new QGridLayout(this)),
      m_columns(std::max(1, columns))
{
    setObjectName(name);
    m_grid->setContentsMargins(8, 4, 8, 4);
    m_grid->setHorizontalSpacing(14);
    m_grid->setVerticalSpacing(2);
    // idClicked fires for user clicks but not for setChecked, so setItemIndex stays silent.
    connect(m_group, &QButtonGroup::idClicked, this, &TRadioGroup::itemClicked);
    rebuild(items);
}

void TRadioGroup::rebuild(const QStringList& items)
{
    // Old buttons are deleted before the new ones are made, and the new buttons get ids 0..n-1
    // again, so gaps left by removeItem disappear.
    qDeleteAll(m_buttons);
    m_buttons.clear();
    // Rows per column, rounded up. For 5 items in 2 columns, rows = (5+1)/2 = 3, so items 0–2 fill
    // column 0 and items 3–4 take rows 0–1 of column 1.
    const int rows = int((items.size() + m_columns - 1) / m_columns);
    for (int i = 0; i < items.size(); ++i) {
        auto* b = new QRadioButton(items[i], this);
        m_group->addButton(b, i);
        // Filtering each button's events lets eventFilter see presses on the buttons themselves.
        b->installEventFilter(this);
        m_buttons.append(b);
        // Column-major, as radio groups fill their columns.
        m_grid->addWidget(b, rows > 0 ? i % rows : 0, rows > 0 ? i / rows : 0);
    }
}

bool TRadioGroup::eventFilter(QObject* watched, QEvent* event)
{
    // A press on an item is a user's mouse inside the group, also where no
    // enter event came first (a click without a move, a touch).
    if (event->type() == QEvent::MouseButtonPress) emit mouseEntered();
    return QGroupBox::eventFilter(watched, event);
}

int TRadioGroup::itemIndex() const
{
    // Returns -1 when no button is checked.
    return m_group->checkedId();
}

void TRadioGroup::setItemIndex(int index)
{
    // In the exclusive group, checking this button unchecks the previous one.
    if (QAbstractButton* b = m_group->button(index)) {
        b->setChecked(true);
        return;
    }
    // An index with no button clears the selection. An exclusive group will not uncheck its
    // checked button, so exclusivity is switched off for the uncheck and then restored.
    if (QAbstractButton* c = m_group->checkedButton()) {
        m_group->setExclusive(false);
        c->setChecked(false);
        m_group->setExclusive(true);
    }
}

QString TRadioGroup::itemText(int index) const
{
    const QAbstractButton* b = m_group->button(index);
    return b ? b->text() : QString();
}

QStringList TRadioGroup::items() const
{
    QStringList out;
    for (const QRadioButton* b : m_buttons) out << b->text();
    return out;
}

void TRadioGroup::setItems(const QStringList& items)
{
    rebuild(items);
}

void TRadioGroup::setItemVisible(int index, bool visible)
{
    if (QAbstractButton* b = m_group->button(index)) b->setVisible(visible);
}

bool TRadioGroup::isItemVisible(int index) const
{
    const QAbstractButton* b = m_group->button(index);
    // isHidden reflects only the item's own hide flag, so an item still counts as visible while
    // the whole group is hidden.
    return b && !b->isHidden();
}

void TRadioGroup::removeItem(int index)
{
    QAbstractButton* b = m_group->button(index);
    if (!b) return;
    m_group->removeButton(b);
    // Later buttons keep their group ids. After removing item 1 of three, itemButton(2) still
    // returns the third button, while count() drops to two.
    m_buttons.removeAll(static_cast<QRadioButton*>(b));
    delete b;
}

QRadioButton* TRadioGroup::itemButton(int index) const
{
    // The cast holds because rebuild adds only QRadioButtons to the group.
    return static_cast<QRadioButton*>(m_group->button(index));
}

void TRadioGroup::enterEvent(QEnterEvent* event)
{
    emit mouseEntered();
    QGroupBox::enterEvent(event);
}

TSpinButton::TSpinButton(const QString& name, QWidget* parent)
    : QWidget(parent), m_up(new QToolButton(this)), m_down(new QToolButton(this))
{
    setObjectName(name);
    auto* l = new QVBoxLayout(this);
    l->setContentsMargins(0, 0, 0, 0);
    l->setSpacing(0);
    for (QToolButton* b : {m_up, m_down}) {
        // Two 18×12 buttons stacked with no spacing exactly fill the fixed 18×24 size set below.
        b->setFixedSize(18, 12);
        // Holding an arrow makes it emit clicked repeatedly, so upClick/downClick repeat too.
        b->setAutoRepeat(true);
        // Clicking an arrow leaves keyboard focus where it was.
        b->setFocusPolicy(Qt::NoFocus);
        l->addWidget(b);
    }
    m_up->setArrowType(Qt::UpArrow);
    m_down->setArrowType(Qt::DownArrow);
    connect(m_up, &QToolButton::clicked, this, &TSpinButton::upClick);
    connect(m_down, &QToolButton::clicked, this, &TSpinButton::downClick);
    setFixedSize(18, 24);
}

TScrollText::TScrollText(const QString& name, QWidget* parent) : QWidget(parent), m_timer(new QTimer(this))
{
    setObjectName(name);
    m_timer->setInterval(80);
    connect(m_timer, &QTimer::timeout, this, [this] {
        // Each 80 ms tick moves the text 2 pixels left; paintEvent wraps the offset.
        m_offset += 2;
        update();
    });
    // Leaves room for one text line plus 8 pixels for the frame and padding.
    setMinimumHeight(fontMetrics().height() + 8);
}

void TScrollText::setText(const QString& text)
{
    m_text = text;
    // A new text starts again from the right edge.
    m_offset = 0;
    update();
}

void TScrollText::setActive(bool on)
{
    if (on)
        m_timer->start();
    else
        m_timer->stop();
}

void TScrollText::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    p.fillRect(rect(), QColor(0xfdfdf6));
    p.setPen(QColor(0xb8c4d4));
    p.drawRect(rect().adjusted(0, 0, -1, -1));
    if (m_text.isEmpty()) return;
    const int textWidth = fontMetrics().horizontalAdvance(m_text);
    const int span = width() + textWidth;
    // At offset 0 the text starts just past the right edge. It moves left until it has fully left
    // the widget, then wraps. With width 200 and text width 100, span is 300: offset 150 gives x =
    // 50, and offset 300 gives x = 200 again.
    const int x = width() - (span > 0 ? m_offset % span : 0);
    p.setPen(QColor(0x1c3f73));
    // Clipping keeps the moving text inside the 1-pixel frame.
    p.setClipRect(rect().adjusted(1, 1, -1, -1));
    p.drawText(QRect(x, 0, textWidth + 4, height()), Qt::AlignVCenter | Qt::AlignLeft, m_text);
}

TStatusBar::TStatusBar(const QString& name, QWidget* parent) : QWidget(parent)
{
    setObjectName(name);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    QFont f = font();
    // The font is one point smaller than the inherited one; a font with no point size
    // (pixel-sized) gets 8 points.
    f.setPointSizeF(f.pointSizeF() > 0 ? f.pointSizeF() - 1 : 8);
    setFont(f);
}

void TStatusBar::addPanel(const Panel& panel)
{
    m_panels.append(panel);
    update();
}

QString TStatusBar::panelText(int index) const
{
    return index >= 0 && index < m_panels.size() ? m_panels[index].text : QString();
}

void TStatusBar::setPanelText(int index, const QString& text)
{
    if (index < 0 || index >= m_panels.size()) return;
    m_panels[index].text = text;
    update();
}

QRect TStatusBar::panelRect(int index) const
{
    int x = 0;
    for (int i = 0; i < m_panels.size(); ++i) {
        const bool last = i == m_panels.size() - 1;
        // Panels run left to right with a 2-pixel gap. The last one widens to fill the rest but
        // never shrinks below its own width. Widths 100, 80 and 50 in a 400-pixel bar give x = 0,
        // 102 and 184, and the last panel is 216 wide.
        const int w = last ? std::max(m_panels[i].width, width() - x) : m_panels[i].width;
        if (i == index) return QRect(x, 0, w, height());
        x += w + 2;
    }
    // An index out of range gives an empty rectangle.
    return {};
}

QSize TStatusBar::sizeHint() const
{
    return {400, fontMetrics().height() + 8};
}

void TStatusBar::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, QColor(0xeef1f5));
    g.setColorAt(1, QColor(0xd9dee6));
    p.fillRect(rect(), g);
    for (int i = 0; i < m_panels.size(); ++i) {
        const Panel& panel = m_panels[i];
        // Trimmed by 2 pixels at top and bottom to leave a margin inside the bar.
        const QRect r = panelRect(i).adjusted(0, 2, 0, -2);
        // Sunken panel frame.
        p.setPen(QColor(0xa3acb9));
        p.drawLine(r.topLeft(), r.topRight());
        p.drawLine(r.topLeft(), r.bottomLeft());
        // Dark top and left edges with white bottom and right edges give the sunken look.
        p.setPen(Qt::white);
        p.drawLine(r.bottomLeft(), r.bottomRight());
        p.drawLine(r.topRight(), r.bottomRight());
        const QRect inner = r.adjusted(1, 1, -1, -1);
        if (panel.background.isValid()) p.fillRect(inner, panel.background);
        QFont f = font();
        f.setBold(panel.bold);
        p.setFont(f);
        p.setPen(panel.textColor.isValid() ? panel.textColor : palette().color(QPalette::WindowText));
        // The panel's horizontal alignment is kept, and vertical centring is always added.
        p.drawText(inner.adjusted(2, 0, -2, 0), int(panel.alignment | Qt::AlignVCenter) | Qt::TextSingleLine,
                   panel.text);
    }
}

TGradientPanel::TGradientPanel(const QString& name, QColor top, QColor bottom, QWidget* parent)
    : QWidget(parent), m_top(top), m_bottom(bottom)
{
    setObjectName(name);
}

void TGradientPanel::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_top);
    g.setColorAt(1, m_bottom);
    // The gradient spans the full height and is rebuilt on every paint, so it follows resizes.
    p.fillRect(rect(), g);
}

}  // namespace kepo
