/*
 * Builds a vertical navigation bar of collapsible groups. Each page is a header button plus an
 * area widget that holds large picture buttons, and only the open page's area is placed in the
 * bar's layout. TNavBar owns the page list and calls relayout to rebuild its layout whenever a
 * page is added, removed or opened. Headers, areas and buttons keep a pointer back to the bar and
 * read its colour fields and pressed/locked state each time they paint. DrawGlyph draws each
 * button's picture from vector paths scaled to the tile. The lock is stored only as the bar's
 * cursor shape, and the click handlers check it before acting.
 */
#include "workspace/ui/nav_bar.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QVBoxLayout>

namespace kepo {

namespace {

// Stage 2: the button area of the open group.
class TNavArea : public QWidget {
public:
    // Keeps the bar only to read its area colours at paint time, so changed colours show on the
    // next repaint.
    TNavArea(TNavBar* bar, QWidget* parent) : QWidget(parent), m_bar(bar) {}

protected:
    void paintEvent(QPaintEvent*) override
    {
        QPainter p(this);
        QLinearGradient g(0, 0, 0, height());
        g.setColorAt(0, m_bar->areaTop);
        g.setColorAt(1, m_bar->areaBottom);
        p.fillRect(rect(), g);
    }

private:
    TNavBar* m_bar;
};

void DrawGlyph(QPainter& p, const QRectF& r, TNavButton::Glyph glyph, bool enabled)
{
    // save/restore keep the antialiasing, pens, brushes and font set here from leaking into the
    // caller's painter.
    p.save();
    p.setRenderHint(QPainter::Antialiasing);
    const QColor ink = enabled ? QColor(0x1c3f73) : QColor(0x9aa6b5);
    const QColor fill = enabled ? QColor(0x7fb2e5) : QColor(0xd0d6de);
    const QPointF c = r.center();
    // Every size is a fraction of s, the shorter side, so the picture keeps its proportions inside
    // a non-square rectangle.
    const qreal s = std::min(r.width(), r.height());
    // Cross-section of a lens (profile path, upper surface first) on a cornea.
    auto section = [&](const QPainterPath& lens, qreal corneaSag, const QColor& lensFill) {
        // The cornea is drawn first and unfilled, so the filled lens drawn after it lies on top.
        QPainterPath cornea;
        cornea.moveTo(r.left() + s * 0.02, r.bottom() - s * 0.08);
        // A quadratic curve peaks halfway to its control point, so lifting the control point by
        // corneaSag * 2 raises the cornea's top by exactly corneaSag.
        cornea.quadTo(c.x(), r.bottom() - s * 0.08 - corneaSag * 2, r.right() - s * 0.02, r.bottom() - s * 0.08);
        p.setPen(QPen(QColor(enabled ? 0xb07a52 : 0xc8ccd2), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cornea);
        p.setPen(QPen(ink, 1.3));
        p.setBrush(lensFill);
        p.drawPath(lens);
    };
    // A meniscus from x0 to x1 whose back surface rises by sag and is t thick.
    auto meniscus = [&](qreal x0, qreal x1, qreal baseY, qreal sag, qreal t) {
        QPainterPath path;
        path.moveTo(x0, baseY);
        // By the same halfway rule, the front surface peaks at baseY - sag - t and the back at
        // baseY - sag. The shape is therefore t thick at the centre and closes to nothing at x0
        // and x1. With s = 40, Vanto's sag of 11.2 and t of 2.4 give a lens 2.4 pixels thick.
        path.quadTo((x0 + x1) / 2, baseY - sag * 2 - t * 2, x1, baseY);
        path.quadTo((x0 + x1) / 2, baseY - sag * 2, x0, baseY);
        return path;
    };
    // Lens bases sit above the cornea's ends: 0.16·s from the bottom versus 0.08·s.
    const qreal base = r.bottom() - s * 0.16;
    switch (glyph) {
    case TNavButton::Glyph::Vanto:   // aspheric: one smooth curve
        section(meniscus(r.left() + s * 0.16, r.right() - s * 0.16, base, s * 0.28, s * 0.06), s * 0.32, fill);
        break;
    case TNavButton::Glyph::Telk: {   // flattened edge
        QPainterPath lens = meniscus(r.left() + s * 0.18, r.right() - s * 0.18, base, s * 0.27, s * 0.06);
        section(lens, s * 0.32, fill);
        p.setPen(QPen(ink, 1.8));
        // Short strokes at both lens ends mark the flattened edge.
        p.drawLine(QPointF(r.left() + s * 0.12, base + s * 0.03), QPointF(r.left() + s * 0.2, base - s * 0.02));
        p.drawLine(QPointF(r.right() - s * 0.12, base + s * 0.03), QPointF(r.right() - s * 0.2, base - s * 0.02));
        break;
    }
    case TNavButton::Glyph::Zu: {   // multi-curve: the back surface in steps
        QPainterPath lens;
        const qreal x0 = r.left() + s * 0.14, x1 = r.right() - s * 0.14;
        lens.moveTo(x0, base);
        // The outer outline climbs a straight segment, crosses a curve and comes down another
        // straight segment. The inner outline returns the same way, lower, so both ends are made
        // of straight pieces.
        lens.lineTo(x0 + s * 0.12, base - s * 0.2);
        lens.quadTo(c.x(), base - s * 0.5, x1 - s * 0.12, base - s * 0.2);
        lens.lineTo(x1, base);
        lens.lineTo(x1 - s * 0.14, base - s * 0.12);
        lens.quadTo(c.x(), base - s * 0.4, x0 + s * 0.14, base - s * 0.12);
        lens.closeSubpath();
        section(lens, s * 0.32, fill);
        break;
    }
    case TNavButton::Glyph::Keratoconus: {   // a steep cone under a small lens
        QPainterPath cone;
        cone.moveTo(r.left() + s * 0.02, r.bottom() - s * 0.08);
        // The cone rises to a peak near the top centre. The small lens drawn afterwards sits just
        // below that apex.
        cone.cubicTo(c.x() - s * 0.25, r.bottom() - s * 0.1, c.x() - s * 0.12, r.top() + s * 0.1, c.x(),
                     r.top() + s * 0.12);
        cone.cubicTo(c.x() + s * 0.12, r.top() + s * 0.1, c.x() + s * 0.25, r.bottom() - s * 0.1,
                     r.right() - s * 0.02, r.bottom() - s * 0.08);
        p.setPen(QPen(QColor(enabled ? 0xb07a52 : 0xc8ccd2), 1.6));
        p.setBrush(Qt::NoBrush);
        p.drawPath(cone);
        p.setPen(QPen(ink, 1.3));
        p.setBrush(fill);
        p.drawPath(meniscus(c.x() - s * 0.26, c.x() + s * 0.26, r.top() + s * 0.42, s * 0.14, s * 0.06));
        break;
    }
    case TNavButton::Glyph::Sollanta:   // multifocal: zones seen from the front
        p.setPen(QPen(ink, 1.3));
        p.setBrush(fill);
        p.drawEllipse(c, s * 0.42, s * 0.42);
        p.setBrush(QColor(enabled ? 0xbcd8f2 : 0xe2e6ea));
        p.drawEllipse(c, s * 0.27, s * 0.27);
        p.setBrush(Qt::white);
        p.drawEllipse(c, s * 0.12, s * 0.12);
        break;
    case TNavButton::Glyph::Porlen: {   // quadrant-specific: four sectors from the front
        // Opposite quadrants share a colour: 0 and 2 get the plain fill, 1 and 3 the reddish one.
        const QColor shades[4] = {fill, QColor(enabled ? 0xe58f7f : 0xdadde2), fill,
                                  QColor(enabled ? 0xe58f7f : 0xdadde2)};
        const QRectF disc(c.x() - s * 0.42, c.y() - s * 0.42, s * 0.84, s * 0.84);
        p.setPen(QPen(ink, 1.2));
        for (int q = 0; q < 4; ++q) {
            p.setBrush(shades[q]);
            // Angles are in sixteenths of a degree. Sectors start at 45°, 135°, 225° and 315°, so
            // the borders between them lie on the diagonals.
            p.drawPie(disc, (45 + q * 90) * 16, 90 * 16);
        }
        break;
    }
    case TNavButton::Glyph::NoxFlat: {   // reverse geometry: flat centre, steep reverse zone
        QPainterPath lens;
        const qreal x0 = r.left() + s * 0.12, x1 = r.right() - s * 0.12;
        lens.moveTo(x0, base);
        // The front surface is two cubic halves that meet flat at the centre, at height base -
        // 0.44·s. The back surface returns through a straight central segment at base - 0.36·s.
        lens.cubicTo(x0 + s * 0.12, base - s * 0.34, c.x() - s * 0.2, base - s * 0.44, c.x(), base - s * 0.44);
        lens.cubicTo(c.x() + s * 0.2, base - s * 0.44, x1 - s * 0.12, base - s * 0.34, x1, base);
        lens.cubicTo(x1 - s * 0.1, base - s * 0.2, c.x() + s * 0.22, base - s * 0.22, c.x() + s * 0.16,
                     base - s * 0.36);
        lens.lineTo(c.x() - s * 0.16, base - s * 0.36);
        lens.cubicTo(c.x() - s * 0.22, base - s * 0.22, x0 + s * 0.1, base - s * 0.2, x0, base);
        lens.closeSubpath();
        section(lens, s * 0.32, fill);
        break;
    }
    case TNavButton::Glyph::SoftLens:   // a large, thin lens beyond the cornea
        // The base is 0.06·s lower than the others and the ends reach almost to the edges, so this
        // lens is wider than the cornea below it.
        section(meniscus(r.left() + s * 0.02, r.right() - s * 0.02, base + s * 0.06, s * 0.32, s * 0.03), s * 0.3,
                QColor(enabled ? 0x9fd8c4 : 0xd0d6de));
        break;
    case TNavButton::Glyph::Lens: {
        // The highlight centre is offset up and to the left of the disc centre.
        QRadialGradient g(c - QPointF(s * 0.15, s * 0.15), s * 0.6);
        g.setColorAt(0, Qt::white);
        g.setColorAt(1, fill);
        p.setBrush(g);
        p.setPen(QPen(ink, 1.4));
        p.drawEllipse(c, s * 0.42, s * 0.42);
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(ink, 1.0, Qt::DotLine));
        p.drawEllipse(c, s * 0.24, s * 0.24);
        break;
    }
    case TNavButton::Glyph::Orders: {
        QRectF sheet(c.x() - s * 0.3, c.y() - s * 0.4, s * 0.6, s * 0.8);
        p.setBrush(Qt::white);
        p.setPen(QPen(ink, 1.3));
        p.drawRect(sheet);
        for (int i = 0; i < 4; ++i) {
            // Four rules start 0.18·s below the sheet top, spaced 0.15·s apart.
            const qreal y = sheet.top() + s * (0.18 + 0.15 * i);
            p.drawLine(QPointF(sheet.left() + s * 0.1, y), QPointF(sheet.right() - s * 0.1, y));
        }
        break;
    }
    case TNavButton::Glyph::Settings: {
        p.setBrush(fill);
        p.setPen(QPen(ink, 1.3));
        for (int i = 0; i < 3; ++i) {
            const qreal y = c.y() - s * 0.3 + i * s * 0.3;
            p.drawLine(QPointF(c.x() - s * 0.4, y), QPointF(c.x() + s * 0.4, y));
            // One knob per line, at x offsets of -0.22·s, 0 and +0.22·s.
            p.drawEllipse(QPointF(c.x() + (i - 1) * s * 0.22, y), s * 0.09, s * 0.09);
        }
        break;
    }
    case TNavButton::Glyph::Update: {
        p.setPen(QPen(ink, 2.0));
        p.setBrush(Qt::NoBrush);
        QRectF arc(c.x() - s * 0.34, c.y() - s * 0.34, s * 0.68, s * 0.68);
        // The arc runs 300° from 30°, leaving a 60° gap. Its start at 30° on radius 0.34·s lies at
        // about (0.294·s, -0.17·s) from the centre, so the arrowhead tip at (0.30·s, -0.17·s) caps
        // that end.
        p.drawArc(arc, 30 * 16, 300 * 16);
        p.setBrush(ink);
        QPainterPath head;
        const QPointF tip(c.x() + s * 0.30, c.y() - s * 0.17);
        head.moveTo(tip + QPointF(s * 0.12, -s * 0.12));
        head.lineTo(tip + QPointF(s * 0.10, s * 0.12));
        head.lineTo(tip + QPointF(-s * 0.12, s * 0.02));
        head.closeSubpath();
        p.drawPath(head);
        break;
    }
    case TNavButton::Glyph::Info: {
        p.setBrush(fill);
        p.setPen(QPen(ink, 1.3));
        p.drawEllipse(c, s * 0.4, s * 0.4);
        QFont f = p.font();
        f.setBold(true);
        // The letter is 0.5·s pixels high.
        f.setPixelSize(int(s * 0.5));
        p.setFont(f);
        p.setPen(Qt::white);
        p.drawText(r, Qt::AlignCenter, "i");
        break;
    }
    case TNavButton::Glyph::Transfer: {
        p.setPen(QPen(ink, 2.0));
        p.drawLine(QPointF(c.x() - s * 0.35, c.y() - s * 0.12), QPointF(c.x() + s * 0.35, c.y() - s * 0.12));
        // The upper line points right and the lower one left, each with a single barb.
        p.drawLine(QPointF(c.x() + s * 0.35, c.y() - s * 0.12), QPointF(c.x() + s * 0.2, c.y() - s * 0.27));
        p.drawLine(QPointF(c.x() + s * 0.35, c.y() + s * 0.12), QPointF(c.x() - s * 0.35, c.y() + s * 0.12));
        p.drawLine(QPointF(c.x() - s * 0.35, c.y() + s * 0.12), QPointF(c.x() - s * 0.2, c.y() + s * 0.27));
        break;
    }
    }
    p.restore();
}

}  // namespace

TNavHeader::TNavHeader(TNavBar* bar, const QString& caption, QWidget* parent)
    : QAbstractButton(parent), m_bar(bar)
{
    setText(caption);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize TNavHeader::sizeHint() const
{
    return {120, fontMetrics().height() + 12};
}

void TNavHeader::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // A pressed header shifts its gradient and caption one pixel down and to the right.
    const int shift = isDown() ? 1 : 0;
    QRect r = rect().adjusted(shift, shift, shift, shift);
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, m_bar->headerStart);
    g.setColorAt(1, m_bar->headerEnd);
    // Filling the whole rectangle with the end colour first covers the strip the shifted gradient
    // leaves uncovered at the top and left.
    p.fillRect(rect(), m_bar->headerEnd);
    p.fillRect(r, g);
    // A faint, translucent white line highlights the top edge.
    p.setPen(QColor(255, 255, 255, 60));
    p.drawLine(r.topLeft(), r.topRight());
    QFont f = font();
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(r, Qt::AlignCenter | Qt::TextSingleLine, text());
}

TNavButton::TNavButton(TNavBar* bar, const QString& caption, int tag, Glyph glyph, QWidget* parent)
    : QAbstractButton(parent), m_bar(bar), m_tag(tag), m_glyph(glyph)
{
    setText(caption);
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    setFocusPolicy(Qt::NoFocus);
}

QSize TNavButton::sizeHint() const
{
    // The 34 pixels added to one text line leave room for the picture tile.
    return {120, fontMetrics().height() + 34};
}

void TNavButton::paintEvent(QPaintEvent*)
{
    QPainter p(this);
    // The button shows as pressed while the mouse holds it down, and also while the bar marks it
    // as the pressed button. The mark therefore stays after release.
    const bool pressed = isDown() || m_bar->pressedButton() == this;
    // Hover highlighting needs WA_Hover, which addButton sets, and is turned off while the bar is
    // locked.
    const bool hot = underMouse() && isEnabled() && !m_bar->isLocked();
    const QRect r = rect().adjusted(6, 2, -6, -2);
    // The caption takes one line of the button's font; the picture the rest.
    const int textHeight = fontMetrics().height() + 2;
    // The tile takes the height left over after the caption line, with a minimum of 16. Example:
    // height 50 with a 16-pixel font gives r 46 high and textHeight 18, so the tile is 26 square,
    // centred horizontally at the top.
    const int tileSize = std::max(16, r.height() - textHeight - 2);
    const QRect tile(r.center().x() - tileSize / 2, r.top() + 1, tileSize, tileSize);
    // Stage 3: the button itself (image tile and caption).
    if (pressed)
        p.fillRect(tile, QColor(0xfbe3a6));
    else if (hot)
        p.fillRect(tile, QColor(0xffffff));
    // The picture is inset 3 pixels inside the tile frame.
    DrawGlyph(p, QRectF(tile).adjusted(3, 3, -3, -3), m_glyph, isEnabled());
    p.setPen(isEnabled() ? QColor(0x10243f) : QColor(0x8a96a6));
    QFont f = font();
    if (pressed || hot) f.setBold(true);
    p.setFont(f);
    // The caption fills the bottom textHeight pixels of r.
    p.drawText(QRect(r.left(), r.bottom() - textHeight, r.width(), textHeight), Qt::AlignCenter | Qt::TextSingleLine,
               text());
    // Stage 4: the frame, navy while pressed, else black with an inner white frame.
    if (pressed) {
        p.setPen(QColor(0x000080));
        // Two nested rectangles make a double navy frame while pressed.
        p.drawRect(tile.adjusted(0, 0, -1, -1));
        p.drawRect(tile.adjusted(1, 1, -2, -2));
    } else {
        p.setPen(isEnabled() ? QColor(Qt::black) : QColor(0x8a96a6));
        p.drawRect(tile.adjusted(0, 0, -1, -1));
        p.setPen(Qt::white);
        p.drawRect(tile.adjusted(1, 1, -2, -2));
    }
}

TNavBar::TNavBar(QWidget* parent) : QWidget(parent)
{
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(1, 1, 1, 1);
    m_layout->setSpacing(1);
    // The stretch fills an empty bar; relayout replaces it once pages exist.
    m_layout->addStretch(1);
}

int TNavBar::addPage(const QString& caption)
{
    Page page;
    page.header = new TNavHeader(this, caption, this);
    page.area = new TNavArea(this, this);
    page.areaLayout = new QVBoxLayout(page.area);
    page.areaLayout->setContentsMargins(0, 4, 0, 4);
    page.areaLayout->setSpacing(0);
    page.areaLayout->addStretch(1);
    // The returned index is the page's position when added; removePage can shift it later.
    const int index = int(m_pages.size());
    m_pages.append(page);
    // The lambda finds the header's current index at click time. removePage shifts later pages, so
    // an index captured here would go stale.
    connect(page.header, &QAbstractButton::clicked, this, [this, h = page.header] {
        // A locked bar ignores header clicks.
        if (isLocked()) return;
        for (int i = 0; i < m_pages.size(); ++i)
            if (m_pages[i].header == h) setOpenPage(i);
    });
    relayout();
    return index;
}

TNavButton* TNavBar::addButton(int page, const QString& caption, int tag, TNavButton::Glyph glyph)
{
    if (page < 0 || page >= m_pages.size()) return nullptr;
    Page& pg = m_pages[page];
    auto* b = new TNavButton(this, caption, tag, glyph, pg.area);
    b->setAttribute(Qt::WA_Hover);
    // Inserting before the area's trailing stretch stacks the buttons from the top in the order
    // they are added.
    pg.areaLayout->insertWidget(pg.areaLayout->count() - 1, b);
    pg.buttons.append(b);
    // createdCaptions runs parallel to buttons, index for index. It keeps the caption given at
    // creation even after setButtonCaption changes the text, and buttonByCaption matches against
    // it.
    pg.createdCaptions.append(caption);
    connect(b, &QAbstractButton::clicked, this, [this, b] {
        if (isLocked()) return;
        // Clicks while locked are dropped here, so buttonClicked fires only for accepted clicks.
        emit buttonClicked(b);
    });
    return b;
}

QString TNavBar::pageCaption(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page].header->text() : QString();
}

void TNavBar::setPageCaption(int page, const QString& caption)
{
    if (page >= 0 && page < m_pages.size()) m_pages[page].header->setText(caption);
}

int TNavBar::buttonCount(int page) const
{
    return page >= 0 && page < m_pages.size() ? int(m_pages[page].buttons.size()) : 0;
}

QString TNavBar::buttonCaption(int page, int index) const
{
    const TNavButton* b = button(page, index);
    return b ? b->text() : QString();
}

void TNavBar::setButtonCaption(int page, int index, const QString& caption)
{
    if (TNavButton* b = button(page, index)) b->setText(caption);
}

TNavButton* TNavBar::button(int page, int index) const
{
    if (page < 0 || page >= m_pages.size()) return nullptr;
    const auto& buttons = m_pages[page].buttons;
    return index >= 0 && index < buttons.size() ? buttons[index] : nullptr;
}

TNavButton* TNavBar::buttonByCaption(const QString& caption) const
{
    // Matches the creation caption, not the current text. Pages are searched in order and the
    // first match wins.
    for (const Page& pg : m_pages)
        for (int i = 0; i < pg.buttons.size(); ++i)
            if (pg.createdCaptions[i] == caption) return pg.buttons[i];
    return nullptr;
}

TNavButton* TNavBar::buttonByTag(int page, int tag) const
{
    if (page < 0 || page >= m_pages.size()) return nullptr;
    // Returns the first button on the page with that tag; duplicate tags are not checked for.
    for (TNavButton* b : m_pages[page].buttons)
        if (b->tag() == tag) return b;
    return nullptr;
}

TNavHeader* TNavBar::header(int page) const
{
    return page >= 0 && page < m_pages.size() ? m_pages[page].header : nullptr;
}

int TNavBar::pageOf(const TNavButton* b) const
{
    // The const_cast is needed only because contains takes the list's non-const element type;
    // nothing is modified.
    for (int i = 0; i < m_pages.size(); ++i)
        if (m_pages[i].buttons.contains(const_cast<TNavButton*>(b))) return i;
    return -1;
}

void TNavBar::removeButton(TNavButton* b)
{
    for (Page& pg : m_pages) {
        const qsizetype i = pg.buttons.indexOf(b);
        if (i < 0) continue;
        // Both parallel lists lose the same index so they stay in step.
        pg.buttons.removeAt(i);
        pg.createdCaptions.removeAt(i);
        // Clearing the mark keeps pressedButton from returning a button that is about to be
        // deleted.
        if (m_pressed == b) m_pressed = nullptr;
        b->hide();
        // Hiding takes the button off screen at once, and deleteLater defers its destruction to
        // the event loop. A removal started from the button's own clicked signal therefore does
        // not delete it in the middle of emitting.
        b->deleteLater();
        return;
    }
}

void TNavBar::removePage(int page)
{
    if (page < 0 || page >= m_pages.size()) return;
    // takeAt removes the page from the list. Its widgets are hidden now and destroyed later
    // through deleteLater.
    Page pg = m_pages.takeAt(page);
    if (pg.buttons.contains(m_pressed)) m_pressed = nullptr;
    pg.header->hide();
    pg.area->hide();
    pg.header->deleteLater();
    pg.area->deleteLater();
    // m_open is reset only when it is past the end. With three pages and page 2 open, removing
    // page 2 leaves two pages with page 0 open. With no pages left, m_open is 0.
    if (m_open >= m_pages.size()) m_open = 0;
    relayout();
}

void TNavBar::setOpenPage(int page)
{
    // An out-of-range index is ignored and the open page stays as it was.
    if (page < 0 || page >= m_pages.size()) return;
    m_open = page;
    relayout();
}

void TNavBar::setPressedButton(TNavButton* b)
{
    m_pressed = b;
    update();
    // The buttons live inside the page areas rather than directly in the bar, so each area is
    // updated as well.
    for (const Page& pg : m_pages) pg.area->update();
}

void TNavBar::setLocked(bool locked)
{
    // The cursor shape is the only record of the lock, and isLocked reads it back. Setting another
    // cursor on the bar elsewhere therefore also changes the lock state.
    setCursor(locked ? Qt::ForbiddenCursor : Qt::PointingHandCursor);
    update();
}

bool TNavBar::isLocked() const
{
    return cursor().shape() == Qt::ForbiddenCursor;
}

void TNavBar::relayout()
{
    while (QLayoutItem* item = m_layout->takeAt(0)) delete item;  // widgets stay
    // Headers are added in page order. Only the open page's area follows its header, with stretch
    // 1 so it takes the spare height; every other area is hidden. If m_open matches no page, no
    // area is shown.
    for (int i = 0; i < m_pages.size(); ++i) {
        m_layout->addWidget(m_pages[i].header);
        if (i == m_open) {
            m_layout->addWidget(m_pages[i].area, 1);
            m_pages[i].area->show();
        } else {
            m_pages[i].area->hide();
        }
    }
    // An empty bar gets a stretch back so its layout is not left empty.
    if (m_pages.isEmpty()) m_layout->addStretch(1);
}

void TNavBar::paintEvent(QPaintEvent*)
{
    // Stage 0: the bar background.
    QPainter p(this);
    // The bar's own background shows in the 1-pixel margins and spacing around the headers and the
    // open area.
    QLinearGradient g(0, 0, 0, height());
    g.setColorAt(0, barTop);
    g.setColorAt(1, barBottom);
    p.fillRect(rect(), g);
    p.setPen(QColor(0x7f93b0));
    // adjusted(0, 0, -1, -1) keeps the border's right and bottom edges inside the widget.
    p.drawRect(rect().adjusted(0, 0, -1, -1));
}

}  // namespace kepo
