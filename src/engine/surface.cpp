// Surface primitives: see surface.h.
#include "engine/surface.h"

#include <algorithm>
#include <cmath>

namespace kepo {

namespace {

constexpr double kDegToRad = 3.14159265358979323846 / 180.0;

// Guard value where a height or slope is unbounded (as SafeTan's 1e30).
constexpr double kUnbounded = 1e30;

// c0 + c1*t + c2*t^2 + c3*t^3
double Cubic(const TZoneCubic& z, double t) {
    return z.c0 + z.c1 * t + z.c2 * t * t + z.c3 * t * t * t;
}

// Scan shared by the radius and eccentricity solvers: steps x by 0.02 against
// the sag direction while the sag has not crossed the target and x stays
// inside the open interval (lo, hi); returns the middle of the last step.
template <typename SagOf>
double ScanForSag(double x, double lo, double hi, double target, SagOf sagOf) {
    double s = sagOf(x);
    if (s == target) {
        return x;
    }
    const double dir = s < target ? 1.0 : -1.0;
    while ((target - s) * dir > 0.0 && x > lo && x < hi) {
        x = x - 0.02 * dir;
        s = sagOf(x);
    }
    return x + 0.01 * dir;
}

}  // namespace

double CircleZ(double y, double r) {
    if (y * y >= r * r) {
        return 0.0;
    }
    return std::sqrt(r * r - y * y);
}

double SphereSag(double d, double r) {
    const double y = d / 2.0;
    const double radicand = r * r - y * y;
    if (radicand < 0.0) {
        return r;
    }
    return r - std::sqrt(radicand);
}

double SafeTan(double xRadians) {
    const double s = std::sin(xRadians);
    const double c2 = 1.0 - s * s;
    if (c2 <= 0.0) {
        return 1e30;
    }
    return s / std::sqrt(c2);
}

double RoundTo(double x, double k) { return std::trunc(x * k + 0.5) / k; }

double WeightedRadius(double a, double b) {
    return (2.0 * std::max(a, b) + std::min(a, b)) / 3.0;
}

TZoneCubic ZoneCubic(double e, double outerAngle, double innerAngle, double R) {
    const double ain = innerAngle * kDegToRad;
    const double aout = outerAngle * kDegToRad;
    const double si = std::sin(ain);
    const double ci = std::cos(ain);
    const double so = std::sin(aout);
    const double to = so / std::cos(aout);

    TZoneCubic z;
    z.P = R * si;
    // A conic with e*sin(outer) >= 1 never reaches the outer slope: the height
    // is unbounded, which drives c3 to its limit 0 instead of a NaN.
    const double radicand = 1.0 - (e * so) * (e * so);
    z.Q = radicand > 0.0 ? R * so / std::sqrt(radicand) : kUnbounded;
    z.c0 = R * (1.0 - ci);
    z.c1 = si / ci;
    z.c2 = std::pow(1.0 + z.c1 * z.c1, 1.5) / (2.0 * R);
    const double w = z.Q - z.P;
    z.c3 = (to - z.c1 - 2.0 * z.c2 * w) / (3.0 * w * w);
    return z;
}

double OblateEquivalentEcc(double e, double R) {
    constexpr double kCap = 1.6;
    const double s = 0.5;  // sin 30°
    const double vRadicand = 1.0 - e * e * s * s;
    if (vRadicand <= 0.0) {
        return kCap;  // |e| >= 2: sagittal radius unbounded
    }
    const double v = R / std::sqrt(vRadicand);
    const double vSteep = 2.0 * R - v;
    const double q = R / vSteep;
    const double radicand = q * q - 1.0;
    if (radicand < 0.0) {
        return kCap;  // |e| beyond the range where the steep-side radius exists
    }
    double ePrime = std::sqrt(radicand) / s;
    if (ePrime > kCap) {
        ePrime = kCap;
    }
    return ePrime;
}

namespace {

// Sag of the sphere-or-oblate model: apical sphere up to P, then the slope of
// a conic whose shape factor grows with height, integrated by the midpoint rule.
double IntegratedSag(double y, double e, double R) {
    const double ePrime = OblateEquivalentEcc(e, R);
    const TZoneCubic z = ZoneCubic(ePrime, kZoneOuterAngle, kZoneInnerAngle, R);
    const double P = z.P;
    const double Q = z.Q;
    constexpr double K = 0.01;
    const double B = 2.0 / 100.0;
    constexpr double h0 = 0.01;
    const double sqrtK = std::sqrt(K);
    const double A = ePrime / (std::sqrt(Q - P + K) - sqrtK);

    auto slope = [&](double u) {
        double g = 0.0;
        if (u > P) {
            g = A * (std::sqrt(u - P + K) - sqrtK);
            if (u > Q) {
                g += B * (u - Q);
            }
        }
        const double p = 1.0 + g * g;
        const double radicand = R * R - p * u * u;
        return radicand > 0.0 ? u / std::sqrt(radicand) : 99999.0;
    };

    double S = R - std::sqrt(R * R - P * P);
    const double Y = std::max(y, P);
    const long n = static_cast<long>(std::trunc((Y - P) / h0)) + 1;
    const double h = (Y - P) / static_cast<double>(n);
    for (long i = 0; i < n; ++i) {
        S = S + h * slope(P + static_cast<double>(i) * h + h / 2.0);
    }
    return S;
}

}  // namespace

double AsphericSag(double D, double e, double R) {
    const double y = D / 2.0;
    if (e > 0.0001) {
        const TZoneCubic z = ZoneCubic(e, kZoneOuterAngle, kZoneInnerAngle, R);
        double t = y - z.P;
        if (t < 0.0) {
            t = 0.0;
        }
        return Cubic(z, t);
    }
    if (e < 0.0001) {
        return IntegratedSag(y, e, R);
    }
    return R - CircleZ(y, R);
}

double SolveRadiusForSag(double R, double D, double e, double T) {
    return ScanForSag(R, kRadiusMin, kRadiusMax, T,
                      [&](double r) { return AsphericSag(D, e, r); });
}

double SolveEccForSag(double e, double D, double R, double T) {
    // Eccentricity runs against the sag: a smaller e gives a larger sag.
    return ScanForSag(e, 0.38, 0.94, T, [&](double ecc) { return AsphericSag(D, ecc, R); });
}

TFlattenedZoneCubic FlattenedZoneCubic(double sw, double e, double outerAngle, double innerAngle,
                                       double R) {
    TFlattenedZoneCubic f;
    static_cast<TZoneCubic&>(f) = ZoneCubic(e, outerAngle, innerAngle, R);
    if (sw > 0.5) {
        const double a3 = 3.0 * f.c3;
        const double k1 = SafeTan(0.4757243942160944);  // 27.257°
        if (a3 < 0.0) {
            f.Ystar = f.P - f.c2 / a3 -
                      std::sqrt(k1 / a3 + (f.c2 / a3) * (f.c2 / a3) - f.c1 / a3);
        } else if (a3 > 0.0) {
            f.Ystar = f.P - f.c2 / a3 +
                      std::sqrt(k1 / a3 + (f.c2 / a3) * (f.c2 / a3) - f.c1 / a3);
        } else {
            f.Ystar = f.P + (k1 - f.c1) / (2.0 * f.c2);
        }
        const double s2 = std::sin(0.5173504968761592);  // 29.642°
        const double Y2 = R * s2 / std::sqrt(1.0 - (1.52 * s2) * (1.52 * s2));
        const double k2 = SafeTan(0.5173504968761592);
        const double t2 = Y2 - f.P;
        f.K = (f.c1 + 2.0 * f.c2 * t2 + 3.0 * f.c3 * t2 * t2 - k2) / (2.0 * (Y2 - f.Ystar));
    } else {
        f.K = 0.0;
        f.Ystar = 100.0;
    }
    return f;
}

double KeratoconusSag(bool flattened, double D, double e, double R) {
    const TFlattenedZoneCubic f =
        flattened ? FlattenedZoneCubic(1.52, 0.6, kZoneOuterAngle, kKeratoconusInnerAngle, R)
                  : FlattenedZoneCubic(0.0, e, kZoneOuterAngle, kKeratoconusInnerAngle, R);
    const double y = D / 2.0;
    const double t = y - f.P;  // not clamped, unlike AsphericSag
    double sag = Cubic(f, t);
    if (y > f.Ystar) {
        sag -= f.K * (y - f.Ystar) * (y - f.Ystar);
    }
    return sag;
}

double SolveRadiusForKeratoconusSag(bool flattened, double R, double D, double e, double T) {
    return ScanForSag(R, kRadiusMin, kRadiusMax, T,
                      [&](double r) { return KeratoconusSag(flattened, D, e, r); });
}

double AxialEdgeLift(double w, double rp, double D, double e, double R) {
    const double y = D / 2.0;
    const double sFull = AsphericSag(D, e, R);
    const double sIn = AsphericSag(D - 2.0 * w, e, R);
    const double bandRise = CircleZ(y - w, rp) - CircleZ(y, rp);
    return sFull - (sIn + bandRise);
}

void RoundEccentricity(double& eps, std::int32_t& asw) {
    if (eps > 0.0) {
        eps = std::trunc(eps * 10.0 + 0.5) / 10.0;
        asw = static_cast<std::int32_t>(std::trunc(eps * 10.0 + 0.1));
    } else {
        eps = std::trunc(eps * 10.0 - 0.5) / 10.0;
        asw = static_cast<std::int32_t>(std::trunc(eps * 10.0 - 0.1));
    }
}

}  // namespace kepo
