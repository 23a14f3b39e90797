// The fluorescein picture of a tear layer and its profile plot (QtGui, no
// windows): what the fitter sees at the slit lamp with blue light and a
// yellow filter, and the thickness along the flat and steep meridians.
#pragma once

#include <QImage>
#include <QPointF>
#include <QRgb>
#include <QSize>
#include <QStringList>

#include "tear_layer/tear_layer.h"

namespace kepo {

// Colour ramp over the axial tear-layer thickness: dark up to kFluoDarkBelow,
// then rising as 1 - exp(-(t - dark)/kFluoRise) towards the bright
// yellow-green, saturated from about kFluoSaturated on.
inline constexpr double kFluoDarkBelow = 0.012;   // mm
inline constexpr double kFluoRise = 0.025;        // mm
inline constexpr double kFluoSaturated = 0.090;   // mm (95 % of the full brightness)
inline constexpr QRgb kFluoBackground = 0xff10141f;
inline constexpr QRgb kFluoTouch = 0xff0e1e18;
inline constexpr QRgb kFluoBright = 0xffbeff3c;

// Colour of a tear layer of the given thickness (mm).
QRgb FluoColour(double thicknessMm);

// Where the lens lies in a square picture of the given size.
struct TFluoView {
    int Size = 0;
    double PixelsPerMm = 0.0;
    double Centre = 0.0;   // x and y of the lens centre, pixels
    // Pixel position of a point at height r (mm) and angle theta (degrees,
    // counter-clockwise from the right).
    QPointF Point(double r, double thetaDeg) const;
};
TFluoView FluoPictureView(const tear::TTearLayer& layer, int size);

// The key numbers as shown in the legend, one line each (localized texts).
QStringList FluoLegendLines(const tear::TTearLayer& layer);

// The picture: size x size pixels (at least 64).
QImage RenderFluoPicture(const tear::TTearLayer& layer, int size);

// Thickness (um) against semi-chord (mm) along the flat and steep meridians;
// negative semi-chords are the opposite half-meridians.
QImage RenderTearProfile(const tear::TTearLayer& layer, QSize size);

}  // namespace kepo
