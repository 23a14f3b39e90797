/*
 * Draws two pictures of a tear layer under a lens: a fluorescein-style map and a thickness
 * profile. Thickness maps to colour through FluoColour, rising exponentially from the touch colour
 * to the bright colour; RenderFluoPicture reads this from a table built once. RenderFluoPicture
 * colours each pixel inside the lens by interpolating layer.Thickness over radius and angle, then
 * overlays the lens edge, the flat meridian, a scale bar, a colour key and the legend from
 * FluoLegendLines. FluoPictureView fixes the pixel scale shared with callers through
 * TFluoView::Point. RenderTearProfile plots the flat and steep meridians across the whole lens on
 * nicely stepped axes.
 */
#include "workspace/fluo_picture.h"

#include <QLocale>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <array>
#include <cmath>
#include <numbers>

#include "localization/texts.h"

namespace kepo {

namespace {

constexpr double kRadToDeg = 180.0 / std::numbers::pi;
constexpr double kDegToRad = std::numbers::pi / 180.0;
// The lens diameter spans 76% of the picture side, leaving room around it for the meridian label
// and the overlays.
constexpr double kLensShare = 0.76;   // lens diameter / picture size
constexpr int kMinSize = 64;

// Colour table over 0 .. kLutRange mm.
constexpr int kLutSize = 2048;
// Thicknesses from 0 to 0.2 mm spread over 2048 table entries, and thicker layers clamp to the
// last one.
constexpr double kLutRange = 0.2;

int Channel(QRgb from, QRgb to, double f, int (*part)(QRgb))
{
    // Linear interpolation of one colour channel, rounded: f 0 gives from, f 1 gives to.
    return int(std::lround(part(from) + f * (part(to) - part(from))));
}

QRgb Mix(QRgb from, QRgb to, double f)
{
    return qRgb(Channel(from, to, f, qRed), Channel(from, to, f, qGreen), Channel(from, to, f, qBlue));
}

const std::array<QRgb, kLutSize>& ColourTable()
{
    // The function-local static is filled once, on first use, and then shared by every render.
    static const std::array<QRgb, kLutSize> table = [] {
        std::array<QRgb, kLutSize> t{};
        for (int i = 0; i < kLutSize; ++i)
            t[std::size_t(i)] = FluoColour(kLutRange * i / (kLutSize - 1));
        return t;
    }();
    return table;
}

// atan2 in degrees 0..360 within about 0.25 degrees (the grid has 1 degree).
double FastAngle(double y, double x)
{
    const double ax = std::fabs(x), ay = std::fabs(y);
    if (ax == 0.0 && ay == 0.0)
        return 0.0;
    const double a = std::min(ax, ay) / std::max(ax, ay);
    // An atan approximation on the ratio 0..1 gives 0..45 degrees: ratio 1 gives pi/4, i.e. 45
    // degrees.
    double t = (a * (std::numbers::pi / 4) + 0.273 * a * (1.0 - a)) * kRadToDeg;
    // Octant and quadrant folding: (x, y) = (-1, 1) gives 45, then 180 - 45 = 135 degrees.
    if (ay > ax)
        t = 90.0 - t;
    if (x < 0.0)
        t = 180.0 - t;
    if (y < 0.0)
        t = 360.0 - t;
    return t;
}

QString Um(double mm) { return QLocale().toString(mm * 1000.0, 'f', 0) + QStringLiteral(" \u00b5m"); }
QString Mm(double mm) { return QLocale().toString(mm, 'f', 1) + QStringLiteral(" mm"); }

QFont PictureFont(int pixelSize, bool bold = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // Fonts never go below 9 pixels, however small the picture.
    font.setPixelSize(std::max(9, pixelSize));
    font.setBold(bold);
    return font;
}

// A "nice" axis step (1, 2 or 5 times a power of ten) for about n steps.
double NiceStep(double range, int n)
{
    // The step is the smallest of 1, 2 or 5 times a power of ten that is at least range / n: range
    // 60 with n 5 gives raw 12 and step 20. range must be positive for log10.
    const double raw = range / n;
    const double p = std::pow(10.0, std::floor(std::log10(raw)));
    for (double m : {1.0, 2.0, 5.0})
        if (raw <= m * p)
            return m * p;
    return 10.0 * p;
}

void DrawLegendBox(QPainter& p, const QStringList& lines, QPointF topLeft, const QFont& font)
{
    p.setFont(font);
    const QFontMetricsF fm(font);
    double width = 0.0;
    for (const QString& line : lines)
        width = std::max(width, fm.horizontalAdvance(line));
    // The padding is 0.4 line heights, and the box is semi-transparent black so the map shows
    // through.
    const double pad = fm.height() * 0.4;
    const QRectF box(topLeft, QSizeF(width + 2 * pad, fm.height() * lines.size() + 2 * pad));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0, 0, 0, 150));
    p.drawRoundedRect(box, pad, pad);
    p.setPen(QColor(235, 235, 235));
    for (int i = 0; i < lines.size(); ++i)
        p.drawText(QPointF(box.left() + pad, box.top() + pad + fm.ascent() + i * fm.height()), lines[i]);
}

}  // namespace

QRgb FluoColour(double thicknessMm)
{
    // Thicknesses at or below kFluoDarkBelow, and NaN, show the touch colour.
    if (!(thicknessMm > kFluoDarkBelow))
        return kFluoTouch;
    // f rises from 0 and approaches 1: one kFluoRise above the dark limit gives about 0.63 of the
    // way to bright.
    const double f = 1.0 - std::exp(-(thicknessMm - kFluoDarkBelow) / kFluoRise);
    return Mix(kFluoTouch, kFluoBright, f);
}

QPointF TFluoView::Point(double r, double thetaDeg) const
{
    // Angles run counterclockwise from the right; screen y grows downwards, so the sine is
    // subtracted.
    return {Centre + r * PixelsPerMm * std::cos(thetaDeg * kDegToRad),
            Centre - r * PixelsPerMm * std::sin(thetaDeg * kDegToRad)};
}

TFluoView FluoPictureView(const tear::TTearLayer& layer, int size)
{
    TFluoView view;
    // Pictures are at least 64 pixels. A non-positive diameter falls back to 1 pixel per mm,
    // avoiding a division by zero.
    view.Size = std::max(size, kMinSize);
    view.Centre = view.Size / 2.0;
    view.PixelsPerMm = layer.Diameter > 0.0 ? kLensShare * view.Size / layer.Diameter : 1.0;
    return view;
}

QStringList FluoLegendLines(const tear::TTearLayer& layer)
{
    const QString touch = layer.MinimumRadius > 0.0
                              ? Mm(layer.MinimumRadius) + QStringLiteral(" / ") +
                                    QLocale().toString(std::lround(layer.MinimumAngle)) + QStringLiteral("\u00b0")
                              : Misc(QStringLiteral("Mitte"), QStringLiteral("_t_fluo_Centre"));
    return {Misc(QStringLiteral("Zentral"), QStringLiteral("_t_fluo_Central")) + QStringLiteral(": ") +
                Um(layer.CentralClearance),
            Misc(QStringLiteral("Auflage"), QStringLiteral("_t_fluo_Touch")) + QStringLiteral(": ") + touch,
            Misc(QStringLiteral("Rand flach"), QStringLiteral("_t_fluo_EdgeFlat")) + QStringLiteral(": ") +
                Um(layer.EdgeLiftFlat),
            Misc(QStringLiteral("Rand steil"), QStringLiteral("_t_fluo_EdgeSteep")) + QStringLiteral(": ") +
                Um(layer.EdgeLiftSteep)};
}

QImage RenderFluoPicture(const tear::TTearLayer& layer, int size)
{
    const TFluoView view = FluoPictureView(layer, size);
    QImage image(view.Size, view.Size, QImage::Format_RGB32);
    image.fill(kFluoBackground);
    const std::size_t nr = layer.Radii.size();
    // Without two radii or one angle there is nothing to interpolate, so only the background is
    // returned.
    if (nr < 2 || layer.Angles < 1)
        return image;

    // The map, pixel by pixel inside the lens: bilinear in height and angle.
    const auto& colours = ColourTable();
    const double edge = layer.Radii.back();
    const double edge2 = edge * edge;
    const double mmPerPixel = 1.0 / view.PixelsPerMm;
    const double perDegree = layer.Angles / 360.0;
    const double lastStep = layer.Radii[nr - 1] - layer.Radii[nr - 2];
    // Thickness is stored angle by angle, nr radii per angle, so cell (angle i, radius j) sits at
    // i * nr + j.
    const double* cells = layer.Thickness.data();
    // Only the square bounding the lens circle is scanned, clipped to the picture.
    const int first = std::max(0, int(std::floor(view.Centre - edge * view.PixelsPerMm)));
    const int end = std::min(view.Size, int(std::ceil(view.Centre + edge * view.PixelsPerMm)) + 1);
    for (int py = first; py < end; ++py) {
        QRgb* line = reinterpret_cast<QRgb*>(image.scanLine(py));
        // Pixel centres are used, and dy grows upwards so that angles match Point.
        const double dy = (view.Centre - (py + 0.5)) * mmPerPixel;
        for (int px = first; px < end; ++px) {
            const double dx = (px + 0.5 - view.Centre) * mmPerPixel;
            const double r2 = dx * dx + dy * dy;
            if (r2 > edge2)
                continue;
            const double r = std::sqrt(r2);
            // Radii are taken as kSampleStep apart, so the interval index comes from division and
            // is capped at the last interval. That last interval uses its true width, which may
            // differ from the step.
            std::size_t j = std::min(std::size_t(r / tear::kSampleStep), nr - 2);
            const double fr = j == nr - 2 ? (r - layer.Radii[j]) / lastStep : r / tear::kSampleStep - double(j);
            const double a = FastAngle(dy, dx) * perDegree;
            // The angle index is capped below Angles, and its upper neighbour wraps to 0 so that
            // 359 degrees blends with 0.
            const int i0 = std::min(int(a), layer.Angles - 1);
            const int i1 = i0 + 1 == layer.Angles ? 0 : i0 + 1;
            const double fa = a - i0;
            const double* c0 = cells + std::size_t(i0) * nr + j;
            const double* c1 = cells + std::size_t(i1) * nr + j;
            const double v0 = c0[0] + fr * (c0[1] - c0[0]);
            const double v1 = c1[0] + fr * (c1[1] - c1[0]);
            const double t = v0 + fa * (v1 - v0);
            // Thickness is scaled to a table index and clamped, so negative values take entry 0
            // and values of 0.2 mm or more take the last entry.
            const int index = std::clamp(int(t * ((kLutSize - 1) / kLutRange)), 0, kLutSize - 1);
            line[px] = colours[std::size_t(index)];
        }
    }

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // Sizes are given for a 600-pixel picture and scaled by u, so at 300 pixels every length
    // halves.
    const double u = view.Size / 600.0;   // one unit at the reference size
    const QPointF centre(view.Centre, view.Centre);
    const double edgePx = edge * view.PixelsPerMm;

    // Lens edge.
    p.setBrush(Qt::NoBrush);
    p.setPen(QPen(QColor(220, 230, 255, 200), std::max(1.0, 1.6 * u)));
    p.drawEllipse(centre, edgePx, edgePx);

    // Flat meridian: dashed line across the lens, labelled at its end.
    QPen meridian(QColor(255, 255, 255, 150), std::max(1.0, 1.2 * u), Qt::DashLine);
    p.setPen(meridian);
    // The meridian runs 0.35 mm past the lens edge on both sides.
    const double reach = edge + 0.35;
    p.drawLine(view.Point(reach, layer.FlatAxis), view.Point(reach, layer.FlatAxis + 180.0));
    const QFont small = PictureFont(int(std::lround(13 * u)));
    p.setFont(small);
    p.setPen(QColor(235, 235, 235));
    const QFontMetricsF fm(small);
    const QString flat = Misc(QStringLiteral("flach"), QStringLiteral("_t_fluo_Flat"));
    // The axis is folded into 0..180. Angles above 100 are turned by 180 so the label sits at the
    // right-hand or upper end, then the box is clamped 2 pixels inside the picture.
    double labelAngle = std::fmod(layer.FlatAxis, 180.0);
    if (labelAngle < 0)
        labelAngle += 180.0;
    if (labelAngle > 100.0)   // keep the label on the right-hand or upper end
        labelAngle += 180.0;
    const QPointF labelAt = view.Point(reach + 0.2, labelAngle);
    QRectF labelBox(0, 0, fm.horizontalAdvance(flat), fm.height());
    labelBox.moveCenter(labelAt);
    labelBox.moveLeft(std::clamp(labelBox.left(), 2.0, view.Size - labelBox.width() - 2.0));
    labelBox.moveTop(std::clamp(labelBox.top(), 2.0, view.Size - labelBox.height() - 2.0));
    p.drawText(labelBox, Qt::AlignCenter, flat);

    // Scale bar, bottom right: 2 mm (1 mm on very small pictures).
    const double barMm = view.PixelsPerMm * 2.0 > view.Size / 6.0 ? 1.0 : 2.0;
    const double barPx = barMm * view.PixelsPerMm;
    const double margin = 14 * u;
    const QPointF barEnd(view.Size - margin, view.Size - margin);
    const QPointF barStart(barEnd.x() - barPx, barEnd.y());
    p.setPen(QPen(QColor(235, 235, 235), std::max(1.0, 2.0 * u)));
    p.drawLine(barStart, barEnd);
    p.drawLine(barStart + QPointF(0, -4 * u), barStart + QPointF(0, 4 * u));
    p.drawLine(barEnd + QPointF(0, -4 * u), barEnd + QPointF(0, 4 * u));
    const QString barText = QLocale().toString(barMm, 'f', 0) + QStringLiteral(" mm");
    p.drawText(QRectF(barStart.x() - 20 * u, barStart.y() - 6 * u - fm.height(), barPx + 40 * u, fm.height()),
               Qt::AlignCenter, barText);

    // Colour key, bottom left: 0 .. 80 um.
    const double keyW = 150 * u, keyH = 10 * u;
    const QRectF key(margin, view.Size - margin - keyH, keyW, keyH);
    constexpr double kKeyMax = 0.080;
    // The key is painted in one-pixel strips, each coloured by FluoColour at its share of 80 µm.
    for (int x = 0; x < int(keyW); ++x)
        p.fillRect(QRectF(key.left() + x, key.top(), 1.0, keyH), QColor(FluoColour(kKeyMax * x / keyW)));
    p.setPen(QPen(QColor(200, 200, 200), 1.0));
    p.setBrush(Qt::NoBrush);
    p.drawRect(key);
    for (double tick : {0.0, 0.020, 0.040, 0.060, 0.080}) {
        const double x = key.left() + keyW * tick / kKeyMax;
        const QString text = QLocale().toString(tick * 1000.0, 'f', 0);
        p.drawText(QRectF(x - 20 * u, key.top() - fm.height() - 2 * u, 40 * u, fm.height()), Qt::AlignCenter, text);
    }
    p.drawText(QPointF(key.right() + 6 * u, key.bottom()), QStringLiteral("\u00b5m"));

    // Key numbers, top left.
    DrawLegendBox(p, FluoLegendLines(layer), QPointF(8 * u, 8 * u), small);
    return image;
}

QImage RenderTearProfile(const tear::TTearLayer& layer, QSize size)
{
    // The profile needs at least 160 x 100 pixels for its labels and margins.
    size = size.expandedTo(QSize(160, 100));
    QImage image(size, QImage::Format_RGB32);
    image.fill(kFluoBackground);
    if (layer.Radii.size() < 2)
        return image;
    const double u = std::min(size.width() / 600.0, size.height() / 300.0);
    const QFont font = PictureFont(int(std::lround(12 * std::max(u, 0.8))));
    const QFontMetricsF fm(font);

    // Both meridians, flat and steep, from -edge to +edge.
    const double edge = layer.Radii.back();
    struct Curve {
        double angle;
        QColor colour;
        QString name;
    };
    const Curve curves[] = {
        {layer.FlatAxis, QColor(FluoColour(1.0)), Misc(QStringLiteral("flach"), QStringLiteral("_t_fluo_Flat"))},
        {layer.FlatAxis + 90.0, QColor(90, 190, 255), Misc(QStringLiteral("steil"), QStringLiteral("_t_fluo_Steep"))},
    };
    // The vertical range is at least 20 µm and covers both sides of both meridians.
    double top = 0.020;
    for (const Curve& c : curves)
        for (double r : layer.Radii)
            top = std::max({top, layer.At(r, c.angle), layer.At(r, c.angle + 180.0)});
    // The axis runs in micrometres up to a whole number of steps: a top of 37 µm gives a step of
    // 10 and yMax 40.
    const double yStep = NiceStep(top * 1000.0, 5);
    const double yMax = std::ceil(top * 1000.0 / yStep) * yStep;
    const double xStep = edge > 3.0 ? 1.0 : 0.5;

    const QString yLabel = Misc(QStringLiteral("Tr\u00e4nenfilm (\u00b5m)"), QStringLiteral("_t_fluo_Thickness"));
    const QString xLabel = Misc(QStringLiteral("Halbsehne (mm)"), QStringLiteral("_t_fluo_SemiChord"));
    const double left = fm.horizontalAdvance(QStringLiteral("000")) + fm.height() * 1.8;
    const QRectF plot(left, fm.height() * 1.8, size.width() - left - fm.height(),
                      size.height() - fm.height() * 4.2);
    // X maps a semi-chord of -edge..edge across the plot, and Y maps 0..yMax µm upwards from the
    // plot bottom.
    auto X = [&](double s) { return plot.left() + (s + edge) / (2 * edge) * plot.width(); };
    auto Y = [&](double um) { return plot.bottom() - um / yMax * plot.height(); };

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setFont(font);
    // Below the visible limit the layer looks dark.
    p.fillRect(QRectF(QPointF(plot.left(), Y(std::min(yMax, kFluoDarkBelow * 1000.0))), plot.bottomRight()),
               QColor(255, 255, 255, 18));
    // Grid and ticks.
    p.setPen(QPen(QColor(255, 255, 255, 40), 1.0));
    // The small tolerance keeps the last grid line when the accumulated steps fall just past the
    // limit.
    for (double v = 0.0; v <= yMax + 1e-9; v += yStep)
        p.drawLine(QPointF(plot.left(), Y(v)), QPointF(plot.right(), Y(v)));
    for (double s = -std::floor(edge / xStep) * xStep; s <= edge + 1e-9; s += xStep)
        p.drawLine(QPointF(X(s), plot.top()), QPointF(X(s), plot.bottom()));
    p.setPen(QColor(220, 220, 220));
    for (double v = 0.0; v <= yMax + 1e-9; v += yStep)
        p.drawText(QRectF(0, Y(v) - fm.height() / 2, plot.left() - 6, fm.height()), Qt::AlignRight | Qt::AlignVCenter,
                   QLocale().toString(v, 'f', 0));
    // When there are more than 8 steps per side, only every second tick is labelled.
    const int labelEvery = edge / xStep > 8 ? 2 : 1;
    for (double s = -std::floor(edge / xStep) * xStep; s <= edge + 1e-9; s += xStep) {
        if (std::lround(s / xStep) % labelEvery != 0)
            continue;
        p.drawText(QRectF(X(s) - 30, plot.bottom() + 3, 60, fm.height()), Qt::AlignCenter,
                   QLocale().toString(s, 'f', xStep < 1.0 ? 1 : 0));
    }
    p.drawRect(plot);
    p.drawText(QRectF(plot.left(), size.height() - fm.height() * 1.3, plot.width(), fm.height()), Qt::AlignCenter,
               xLabel);
    p.save();
    p.translate(fm.height() * 0.3, plot.center().y());
    p.rotate(-90);
    p.drawText(QRectF(-plot.height() / 2, 0, plot.height(), fm.height()), Qt::AlignCenter, yLabel);
    p.restore();

    // The curves and their names.
    double legendX = plot.left() + 8;
    for (const Curve& c : curves) {
        QPainterPath path;
        bool started = false;
        // Each curve starts at the outer radius of the opposite half-meridian (angle + 180), drawn
        // at negative x, then runs from the centre outwards along the meridian itself.
        for (auto it = layer.Radii.rbegin(); it != layer.Radii.rend(); ++it) {
            const QPointF pt(X(-*it), Y(layer.At(*it, c.angle + 180.0) * 1000.0));
            started ? path.lineTo(pt) : path.moveTo(pt);
            started = true;
        }
        for (double r : layer.Radii)
            path.lineTo(QPointF(X(r), Y(layer.At(r, c.angle) * 1000.0)));
        p.setPen(QPen(c.colour, std::max(1.5, 2.0 * u)));
        p.setBrush(Qt::NoBrush);
        p.drawPath(path);
        const double y = fm.height() * 0.9;
        p.drawLine(QPointF(legendX, y), QPointF(legendX + 22, y));
        p.setPen(QColor(230, 230, 230));
        p.drawText(QPointF(legendX + 28, y + fm.ascent() / 2 - 1), c.name);
        // Legend entries sit side by side at the top, each one advanced by its sample line, its
        // name and a gap.
        legendX += 28 + fm.horizontalAdvance(c.name) + 24;
    }
    return image;
}

}  // namespace kepo
