/*
 * Turns keratometry into soft-lens proposals: the iris value ra[6] and the weighted radius of
 * ra[0] and ra[1] set the diameter and radius of each of four designs. The values are written as
 * one-decimal text with the caller's separator. The consdm design gets a fit letter instead of a
 * radius.
 */
#include "engine/soft.h"

#include <cmath>
#include <cstdint>
#include <cstdio>

#include "engine/surface.h"
#include "engine/toric.h"

namespace kepo {

namespace {

std::string OneDecimal(double x, char separator)
{
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.1f", x);
    std::string s(buf);
    for (char& c : s)
        if (c == '.') c = separator;
    return s;
}

double Clamp(double x, double lo, double hi)
{
    if (x < lo) return lo;
    if (x > hi) return hi;
    return x;
}

double TruncTenth(double x)
{
    // Rounds half up to 0.1 for positive x, e.g. 13.225 -> 132.75 -> 132 -> 13.2.
    return static_cast<double>(static_cast<std::int64_t>(x * 10.0 + 0.5)) / 10.0;
}

}  // namespace

std::string SoftFitLetter(double rW, double diameter)
{
    std::string letter = "S";
    if (diameter < 13.5) {
        // Tests run in order, so a radius past the second threshold ends as "F".
        if (rW > 7.6) letter = "N";
        if (rW > 8.19) letter = "F";
    } else if (diameter > 13.5 && diameter < 14.0) {
        if (rW > 7.4) letter = "N";
        if (rW > 7.99) letter = "F";
    } else if (diameter > 14.1) {
        if (rW > 7.29) letter = "N";
        if (rW > 7.9) letter = "F";
    }
    return letter;
}

void ProposeSoftLens(const TRadSatz& ra, TWeidat& wd, char sep)
{
    const double h = ra[6];
    const double rW = WeightedRadius(ra[0], ra[1]);

    // Example: iris 11.5 gives 13.2, so a is 0.4.
    const double visdm = Clamp(TruncTenth(h * 1.15), 12.5, 15.5);
    double a = 0.75;
    if (visdm < 13.49) a = 0.4;
    else if (visdm < 13.99) a = 0.5;
    else if (visdm < 14.49) a = 0.65;
    else if (visdm < 14.99) a = 0.7;
    const double visrad = Clamp(TruncTenth(rW + a), 7.4, 9.6);
    wd.visdm = OneDecimal(visdm, sep);
    wd.visrad = OneDecimal(visrad, sep);

    double consdm = 14.5;
    if (h < 11.19999) consdm = 13.3;
    else if (h < 12.2001) consdm = 13.9;
    wd.consdm = OneDecimal(consdm, sep);
    wd.conrad = SoftFitLetter(rW, consdm);

    const double confodm = Clamp(h * 1.16 + 0.1, 12.5, 15.5);
    // Ties to even at 0.1; only a lower bound applies here.
    double conforad = RoundTiesEven(rW * 10.0) / 10.0 + 0.5;
    if (conforad < 7.4) conforad = 7.4;
    wd.confodm = OneDecimal(confodm, sep);
    wd.conforad = OneDecimal(conforad, sep);
    wd.confod0 = OneDecimal(h + 0.4, sep);

    const bool small = h < 11.7999;
    wd.extdm = OneDecimal(small ? 13.6 : 14.2, sep);
    wd.extrad = OneDecimal(small ? 8.3 : 8.6, sep);
}

}  // namespace kepo
