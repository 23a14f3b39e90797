// Whole rigid-lens proposals on realistic corneas. The expected tables come
// from a separate implementation of the proposal rules; the invariant tests
// check what a fitter relies on whatever the exact numbers.
#include <cmath>
#include <string_view>

#include <gtest/gtest.h>

#include "engine/rigid.h"
#include "engine/surface.h"

namespace kepo {
namespace {

// Tolerance for exact comparisons: the expected values are two-decimal grid numbers, so 1e-9 only
// absorbs floating-point error; the workflow r2 check loosens it to 1e-8 for values printed to ten
// decimals.
constexpr double kTol = 1e-9;

// A cornea with central radii r0/r1 whose four half-meridians have eccentricity
// e (peripheral radii at the 30° points), or the measured values when given.
TRadSatz Cornea(double r0, double r1, double e, double iris, const double* measured = nullptr) {
    // Peripheral radius from a central radius c and eccentricity e, using e² sin²30° = e²/4: a
    // positive e flattens, e.g. 7.8 with e 0.1 gives 7.8 / sqrt(0.9975) ≈ 7.810, while a negative
    // e uses 1 + e²/4 and steepens, e.g. 7.7 with e -0.4 gives 7.7 / sqrt(1.04) ≈ 7.550. The sign
    // of e only picks the branch; e = 0 leaves c unchanged.
    auto peripheral = [e](double c) {
        return e >= 0 ? c / std::sqrt(1 - e * e / 4) : c / std::sqrt(1 + e * e / 4);
    };
    // Fifteen slots: the two central radii, the four peripheral radii alternating with slots 0 and
    // 1, the iris value in slot 6, fixed values in slots 7 to 10, and -11 in slots 11 to 14 unless
    // measured values replace them.
    TRadSatz ra{r0, r1, peripheral(r0), peripheral(r1), peripheral(r0), peripheral(r1),
                iris, -1.0, 0.0, -2.0, -1.0, -11.0, -11.0, -11.0, -11.0};
    // Measured values only overwrite slots 11 to 14; the peripheral radii still come from e, so
    // the keratoconic cornea built with e 0 has peripheral radii equal to its central ones.
    if (measured != nullptr) {
        for (int i = 0; i < 4; ++i) ra[11 + i] = measured[i];
    }
    return ra;
}

// Unknown names add a non-fatal failure and return a value-initialized set, so a mistyped name
// fails that row without stopping the loop.
TRadSatz NamedCornea(std::string_view name) {
    // The same four measured values reappear in the keratoconus tests below, so changing one set
    // alone makes the "kc" rows and those tests describe different corneas.
    static const double kKcMeasured[4] = {0.95, 0.9, 1.05, 0.98};
    if (name == "spherical") return Cornea(7.8, 7.8, 0.1, 12.1);
    if (name == "wtr") return Cornea(7.9, 7.4, 0.4, 12.1);           // with-the-rule toric
    if (name == "oblate") return Cornea(7.7, 7.6, -0.4, 12.1);
    if (name == "prolate") return Cornea(7.6, 7.5, 0.7, 12.5);
    if (name == "kc") return Cornea(6.4, 5.9, 0.0, 11.6, kKcMeasured);  // keratoconic, measured e
    if (name == "prolate_mid") return Cornea(7.7, 7.65, 0.55, 11.0);
    if (name == "flat_oblate") return Cornea(8.6, 8.5, -0.3, 13.0);
    ADD_FAILURE() << "unknown cornea " << name;
    return {};
}

// Every name NamedCornea accepts; the invariant and TELK-page tests iterate this list, so a cornea
// added only to NamedCornea escapes them.
constexpr std::string_view kCorneas[] = {"spherical", "wtr", "oblate", "prolate", "kc", "prolate_mid",
                                         "flat_oblate"};

// True when x is a multiple of 1/k within 1e-6 after scaling: with k 20, 7.85 gives 157 and passes
// while 7.83 gives 156.6 and fails; k 10 checks the 0.1 grid.
bool OnGrid(double x, double k) { return std::fabs(x * k - std::round(x * k)) < 1e-6; }

// The cornea name, mode, requested family, fine flag and, for modes 1 and 2, the preset eps and r0
// are inputs; the remaining fields are the expected state after the call.
struct ProposalRow {
    const char* cornea;
    // In the rows a seite of 0, 1 or 2 always comes back unchanged, while -1 lets the proposal
    // choose, e.g. 2 for "spherical" and 0 for "prolate".
    int mode, seite;
    bool fine;
    double epsIn, r0In;  // modes 1 and 2: values the fitter set after a full proposal
    int seiteOut;
    double dg, r0, eps;
    int asw;
    // Zeros mean left unset: these six are nonzero only when the row's own family is 2 or, for
    // modes 1 and 2, when the preparatory full proposal on that cornea chose family 2, whose
    // values carry over (see the "spherical" mode 1 seite 1 row).
    double r1, r2, r3, d0, d1, d2;
};

// Eighteen rows per cornea: six full-mode rows (free coarse and fine, family 0, family 1 coarse
// and fine, family 2), then each of modes 1 and 2 with two eps/r0 presets across families 0 to 2.
// m.dg depends only on the cornea, e.g. 9.6 for iris 12.1 and 10.4 for iris 13.0, and the fine
// flag changes the result only for the free "prolate_mid" row.
const ProposalRow kProposals[] = {
    {"spherical", 0, -1, false, 0.0, 0.0, 2, 9.6, 7.85, 0.4, 4, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 0, -1, true, 0.0, 0.0, 2, 9.6, 7.85, 0.4, 4, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 0, 0, false, 0.0, 0.0, 0, 9.6, 7.8, 0.4, 4, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"spherical", 0, 1, false, 0.0, 0.0, 1, 9.6, 7.75, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"spherical", 0, 1, true, 0.0, 0.0, 1, 9.6, 7.75, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"spherical", 0, 2, false, 0.0, 0.0, 2, 9.6, 7.85, 0.4, 4, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 1, 0, false, 0.6, 7.85, 0, 9.6, 7.65, 0.6, 6, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 1, 1, false, 0.6, 7.85, 1, 9.6, 7.75, 0.3, 3, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 1, 2, false, 0.6, 7.85, 2, 9.6, 7.8, 0.6, 6, 8.2, 8.6, 8.6, 8.5, 8.7, 8.7},
    {"spherical", 1, 0, false, -0.3, 7.85, 0, 9.6, 7.85, -0.3, -3, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 1, 1, false, -0.3, 7.85, 1, 9.6, 7.75, 0.3, 3, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 1, 2, false, -0.3, 7.85, 2, 9.6, 7.85, -0.3, -3, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 2, 0, false, 0.6, 7.75, 0, 9.6, 7.75, 0.4, 4, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 2, 1, false, 0.6, 7.75, 1, 9.6, 7.75, 0.3, 3, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 2, 2, false, 0.6, 7.75, 2, 9.6, 7.8, 0.4, 4, 8.2, 8.6, 8.6, 8.5, 8.7, 8.7},
    {"spherical", 2, 0, false, 0.5, 7.95, 0, 9.6, 7.95, 0.4, 4, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 2, 1, false, 0.5, 7.95, 1, 9.6, 7.8, 0.3, 3, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", 2, 2, false, 0.5, 7.95, 2, 9.6, 7.85, 0.4, 4, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"wtr", 0, -1, false, 0.0, 0.0, 1, 9.6, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 0, -1, true, 0.0, 0.0, 1, 9.6, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 0, 0, false, 0.0, 0.0, 0, 9.6, 7.8, 0.5, 5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 0, 1, false, 0.0, 0.0, 1, 9.6, 7.85, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 0, 1, true, 0.0, 0.0, 1, 9.6, 7.85, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 0, 2, false, 0.0, 0.0, 2, 9.6, 7.9, 0.5, 5, 8.3, 8.7, 8.7, 8.5, 8.7, 8.7},
    {"wtr", 1, 0, false, 0.6, 7.8, 0, 9.6, 7.75, 0.6, 6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 1, 1, false, 0.6, 7.8, 1, 9.6, 7.85, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 1, 2, false, 0.6, 7.8, 2, 9.6, 7.9, 0.6, 6, 8.3, 8.7, 8.7, 8.5, 8.7, 8.7},
    {"wtr", 1, 0, false, -0.3, 7.8, 0, 9.6, 7.75, -0.3, -3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 1, 1, false, -0.3, 7.8, 1, 9.6, 7.85, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 1, 2, false, -0.3, 7.8, 2, 9.6, 7.75, -0.3, -3, 8.15, 8.55, 8.55, 8.5, 8.7, 8.7},
    {"wtr", 2, 0, false, 0.6, 7.7, 0, 9.6, 7.7, 0.6, 6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 2, 1, false, 0.6, 7.7, 1, 9.6, 7.7, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 2, 2, false, 0.6, 7.7, 2, 9.6, 7.9, 0.6, 6, 8.3, 8.7, 8.7, 8.5, 8.7, 8.7},
    {"wtr", 2, 0, false, 0.5, 7.9, 0, 9.6, 7.9, 0.4, 4, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 2, 1, false, 0.5, 7.9, 1, 9.6, 7.9, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"wtr", 2, 2, false, 0.5, 7.9, 2, 9.6, 7.9, 0.4, 4, 8.3, 8.7, 8.7, 8.5, 8.7, 8.7},
    {"oblate", 0, -1, false, 0.0, 0.0, 2, 9.6, 7.7, -0.3, -3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 0, -1, true, 0.0, 0.0, 2, 9.6, 7.7, -0.3, -3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 0, 0, false, 0.0, 0.0, 0, 9.6, 7.7, -0.3, -3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"oblate", 0, 1, false, 0.0, 0.0, 1, 9.6, 7.65, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"oblate", 0, 1, true, 0.0, 0.0, 1, 9.6, 7.65, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"oblate", 0, 2, false, 0.0, 0.0, 2, 9.6, 7.7, -0.3, -3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 1, 0, false, 0.6, 7.7, 0, 9.6, 7.5, 0.6, 6, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 1, 1, false, 0.6, 7.7, 1, 9.6, 7.55, 0.3, 3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 1, 2, false, 0.6, 7.7, 2, 9.6, 7.6, 0.6, 6, 8.0, 8.4, 8.4, 8.5, 8.7, 8.7},
    {"oblate", 1, 0, false, -0.3, 7.7, 0, 9.6, 7.7, -0.3, -3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 1, 1, false, -0.3, 7.7, 1, 9.6, 7.55, 0.3, 3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 1, 2, false, -0.3, 7.7, 2, 9.6, 7.7, -0.3, -3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 2, 0, false, 0.6, 7.6, 0, 9.6, 7.6, 0.4, 4, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 2, 1, false, 0.6, 7.6, 1, 9.6, 7.55, 0.3, 3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 2, 2, false, 0.6, 7.6, 2, 9.6, 7.6, 0.4, 4, 8.0, 8.4, 8.4, 8.5, 8.7, 8.7},
    {"oblate", 2, 0, false, 0.5, 7.8, 0, 9.6, 7.8, 0.4, 4, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 2, 1, false, 0.5, 7.8, 1, 9.6, 7.6, 0.3, 3, 8.1, 8.5, 8.5, 8.5, 8.7, 8.7},
    {"oblate", 2, 2, false, 0.5, 7.8, 2, 9.6, 7.65, 0.4, 4, 8.05, 8.45, 8.45, 8.5, 8.7, 8.7},
    {"prolate", 0, -1, false, 0.0, 0.0, 0, 10.0, 7.6, 0.8, 8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 0, -1, true, 0.0, 0.0, 0, 10.0, 7.6, 0.8, 8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 0, 0, false, 0.0, 0.0, 0, 10.0, 7.6, 0.8, 8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 0, 1, false, 0.0, 0.0, 1, 10.0, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 0, 1, true, 0.0, 0.0, 1, 10.0, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 0, 2, false, 0.0, 0.0, 2, 10.0, 7.85, 0.8, 8, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"prolate", 1, 0, false, 0.6, 7.6, 0, 10.0, 7.75, 0.6, 6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 1, 1, false, 0.6, 7.6, 1, 10.0, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 1, 2, false, 0.6, 7.6, 2, 10.0, 7.85, 0.6, 6, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"prolate", 1, 0, false, -0.3, 7.6, 0, 10.0, 7.6, -0.3, -3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 1, 1, false, -0.3, 7.6, 1, 10.0, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 1, 2, false, -0.3, 7.6, 2, 10.0, 7.5, -0.3, -3, 7.9, 8.3, 8.3, 8.5, 8.7, 8.7},
    {"prolate", 2, 0, false, 0.6, 7.5, 0, 10.0, 7.5, 0.9, 9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 2, 1, false, 0.6, 7.5, 1, 10.0, 7.4, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 2, 2, false, 0.6, 7.5, 2, 10.0, 7.85, 0.9, 9, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"prolate", 2, 0, false, 0.5, 7.7, 0, 10.0, 7.7, 0.7, 7, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 2, 1, false, 0.5, 7.7, 1, 10.0, 7.6, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", 2, 2, false, 0.5, 7.7, 2, 10.0, 7.85, 0.7, 7, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"kc", 0, -1, false, 0.0, 0.0, 0, 9.6, 6.5, 0.9, 9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 0, -1, true, 0.0, 0.0, 0, 9.6, 6.5, 0.9, 9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 0, 0, false, 0.0, 0.0, 0, 9.6, 6.5, 0.9, 9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 0, 1, false, 0.0, 0.0, 1, 9.6, 6.85, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 0, 1, true, 0.0, 0.0, 1, 9.6, 6.85, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 0, 2, false, 0.0, 0.0, 2, 9.6, 6.9, 0.9, 9, 7.3, 7.7, 7.7, 8.5, 8.7, 8.7},
    {"kc", 1, 0, false, 0.6, 6.5, 0, 9.6, 6.85, 0.6, 6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 1, 1, false, 0.6, 6.5, 1, 9.6, 6.85, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 1, 2, false, 0.6, 6.5, 2, 9.6, 6.9, 0.6, 6, 7.3, 7.7, 7.7, 8.5, 8.7, 8.7},
    {"kc", 1, 0, false, -0.3, 6.5, 0, 9.6, 6.25, -0.3, -3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 1, 1, false, -0.3, 6.5, 1, 9.6, 6.85, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 1, 2, false, -0.3, 6.5, 2, 9.6, 6.15, -0.3, -3, 6.55, 6.95, 6.95, 8.5, 8.7, 8.7},
    {"kc", 2, 0, false, 0.6, 6.4, 0, 9.6, 6.4, 0.9, 9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 2, 1, false, 0.6, 6.4, 1, 9.6, 6.3, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 2, 2, false, 0.6, 6.4, 2, 9.6, 6.9, 0.9, 9, 7.3, 7.7, 7.7, 8.5, 8.7, 8.7},
    {"kc", 2, 0, false, 0.5, 6.6, 0, 9.6, 6.6, 0.8, 8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 2, 1, false, 0.5, 6.6, 1, 9.6, 6.5, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", 2, 2, false, 0.5, 6.6, 2, 9.6, 6.9, 0.8, 8, 7.3, 7.7, 7.7, 8.5, 8.7, 8.7},
    {"prolate_mid", 0, -1, false, 0.0, 0.0, 0, 9.2, 7.7, 0.7, 7, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 0, -1, true, 0.0, 0.0, 1, 9.2, 7.7, 0.45, 4, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 0, 0, false, 0.0, 0.0, 0, 9.2, 7.7, 0.7, 7, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 0, 1, false, 0.0, 0.0, 1, 9.2, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 0, 1, true, 0.0, 0.0, 1, 9.2, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 0, 2, false, 0.0, 0.0, 2, 9.2, 7.85, 0.7, 7, 8.25, 8.65, 8.65, 8.0, 8.2, 8.2},
    {"prolate_mid", 1, 0, false, 0.6, 7.7, 0, 9.2, 7.7, 0.6, 6, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 1, 1, false, 0.6, 7.7, 1, 9.2, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 1, 2, false, 0.6, 7.7, 2, 9.2, 7.85, 0.6, 6, 8.25, 8.65, 8.65, 8.0, 8.2, 8.2},
    {"prolate_mid", 1, 0, false, -0.3, 7.7, 0, 9.2, 7.75, -0.3, -3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 1, 1, false, -0.3, 7.7, 1, 9.2, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 1, 2, false, -0.3, 7.7, 2, 9.2, 7.75, -0.3, -3, 8.15, 8.55, 8.55, 8.0, 8.2, 8.2},
    {"prolate_mid", 2, 0, false, 0.6, 7.6, 0, 9.2, 7.6, 0.8, 8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 2, 1, false, 0.6, 7.6, 1, 9.2, 7.6, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 2, 2, false, 0.6, 7.6, 2, 9.2, 7.85, 0.8, 8, 8.25, 8.65, 8.65, 8.0, 8.2, 8.2},
    {"prolate_mid", 2, 0, false, 0.5, 7.8, 0, 9.2, 7.8, 0.5, 5, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 2, 1, false, 0.5, 7.8, 1, 9.2, 7.8, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", 2, 2, false, 0.5, 7.8, 2, 9.2, 7.85, 0.5, 5, 8.25, 8.65, 8.65, 8.0, 8.2, 8.2},
    {"flat_oblate", 0, -1, false, 0.0, 0.0, 2, 10.4, 8.6, -0.3, -3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 0, -1, true, 0.0, 0.0, 2, 10.4, 8.6, -0.3, -3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 0, 0, false, 0.0, 0.0, 0, 10.4, 8.6, -0.3, -3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"flat_oblate", 0, 1, false, 0.0, 0.0, 1, 10.4, 8.55, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"flat_oblate", 0, 1, true, 0.0, 0.0, 1, 10.4, 8.55, 0.3, 3, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"flat_oblate", 0, 2, false, 0.0, 0.0, 2, 10.4, 8.6, -0.3, -3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 1, 0, false, 0.6, 8.6, 0, 10.4, 8.4, 0.6, 6, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 1, 1, false, 0.6, 8.6, 1, 10.4, 8.5, 0.3, 3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 1, 2, false, 0.6, 8.6, 2, 10.4, 8.55, 0.6, 6, 8.95, 9.35, 9.35, 9.0, 9.2, 9.2},
    {"flat_oblate", 1, 0, false, -0.3, 8.6, 0, 10.4, 8.6, -0.3, -3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 1, 1, false, -0.3, 8.6, 1, 10.4, 8.5, 0.3, 3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 1, 2, false, -0.3, 8.6, 2, 10.4, 8.6, -0.3, -3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 2, 0, false, 0.6, 8.5, 0, 10.4, 8.5, 0.4, 4, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 2, 1, false, 0.6, 8.5, 1, 10.4, 8.5, 0.3, 3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 2, 2, false, 0.6, 8.5, 2, 10.4, 8.55, 0.4, 4, 8.95, 9.35, 9.35, 9.0, 9.2, 9.2},
    {"flat_oblate", 2, 0, false, 0.5, 8.7, 0, 10.4, 8.7, 0.4, 4, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 2, 1, false, 0.5, 8.7, 1, 10.4, 8.55, 0.3, 3, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
    {"flat_oblate", 2, 2, false, 0.5, 8.7, 2, 10.4, 8.6, 0.4, 4, 9.0, 9.4, 9.4, 9.0, 9.2, 9.2},
};

TEST(ProposeRigidLensTable, MatchesReference) {
    for (const ProposalRow& row : kProposals) {
        const TRadSatz ra = NamedCornea(row.cornea);
        // A fresh TScrolldaten per row, so no state leaks from one row into the next.
        TScrolldaten m;
        m.dg = kDgFromIris;
        // Modes other than full need the state a fitter has after a full proposal, so a free full
        // proposal runs first and the row's eps and r0 then replace its values; without it the
        // carried-over r1 to d2 columns would not match.
        if (row.mode != kProposeFull) {
            // A separate variable keeps the preparatory call's chosen family from becoming the
            // row's request.
            int free = kNoFamily;
            ProposeRigidLens(ra, m, kProposeFull, free, false);
            m.eps = row.epsIn;
            m.r0 = row.r0In;
        }
        // Copied because ProposeRigidLens writes the resulting family back through the reference;
        // seiteOut is compared against it.
        int seite = row.seite;
        ProposeRigidLens(ra, m, row.mode, seite, row.fine);
        // Labels any failing expectation in this iteration with the row's inputs, since all rows
        // share one test.
        SCOPED_TRACE(testing::Message() << row.cornea << " mode " << row.mode << " seite " << row.seite
                                        << " fine " << row.fine);
        EXPECT_EQ(seite, row.seiteOut);
        EXPECT_NEAR(m.dg, row.dg, kTol);
        EXPECT_NEAR(m.r0, row.r0, kTol);
        EXPECT_NEAR(m.eps, row.eps, kTol);
        EXPECT_EQ(m.asw, row.asw);
        EXPECT_NEAR(m.r1, row.r1, kTol);
        EXPECT_NEAR(m.r2, row.r2, kTol);
        EXPECT_NEAR(m.r3, row.r3, kTol);
        EXPECT_NEAR(m.d0, row.d0, kTol);
        EXPECT_NEAR(m.d1, row.d1, kTol);
        EXPECT_NEAR(m.d2, row.d2, kTol);
    }
}

// The workflow's combination: free proposal, TELK refinement, reverse ZU for
// strongly oblate corneas.
struct WorkflowRow {
    const char* cornea;
    // Passed as the fine flag to every ProposeRigidLens call in RunWorkflow, not only to the TELK
    // step.
    bool telkVariantFine;
    int seite;
    // As in ProposalRow, zeros are values the final family leaves unset.
    double dg, r0, eps, r1, r2, r3, d0, d1, d2;
};

// Two rows per cornea, coarse and fine. The oblate corneas show the reverse design: m.dg becomes
// 10.2 from 9.6 or 10.4 and r1 drops below r0 (7.3 against 7.7); the TELK rows carry a computed r2
// off the 0.05 grid.
const WorkflowRow kWorkflow[] = {
    {"spherical", false, 2, 9.6, 7.85, 0.4, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"spherical", true, 2, 9.6, 7.85, 0.4, 8.25, 8.65, 8.65, 8.5, 8.7, 8.7},
    {"wtr", false, 1, 9.6, 7.85, 0.3, 8.35, 8.8416345787, 0.0, 8.2, 8.6, 0.0},
    {"wtr", true, 1, 9.6, 7.85, 0.3, 8.35, 8.8416345787, 0.0, 8.2, 8.6, 0.0},
    {"oblate", false, 2, 10.2, 7.7, -0.3, 7.3, 7.7, 8.9, 7.8, 8.2, 9.2},
    {"oblate", true, 2, 10.2, 7.7, -0.3, 7.3, 7.7, 8.9, 7.8, 8.2, 9.2},
    {"prolate", false, 0, 10.0, 7.6, 0.8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate", true, 0, 10.0, 7.6, 0.8, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", false, 0, 9.6, 6.5, 0.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"kc", true, 0, 9.6, 6.5, 0.9, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", false, 0, 9.2, 7.7, 0.7, 0.0, 0.0, 0.0, 0.0, 0.0, 0.0},
    {"prolate_mid", true, 1, 9.2, 7.75, 0.45, 8.25, 8.8923476494, 0.0, 7.8, 8.2, 0.0},
    {"flat_oblate", false, 2, 10.2, 8.6, -0.3, 8.2, 8.6, 9.8, 7.8, 8.2, 9.2},
    {"flat_oblate", true, 2, 10.2, 8.6, -0.3, 8.2, 8.6, 9.8, 7.8, 8.2, 9.2},
};

// Returns the final state and reports the final family through seite. A free full proposal runs
// first; if it picks TELK, a second full proposal runs with that family requested, so the
// TELK-page rules apply, and TelkDesign then gets the fine prolate flag. The strongly oblate check
// runs last on every path.
TScrolldaten RunWorkflow(const TRadSatz& ra, bool fine, int& seite) {
    TScrolldaten m;
    m.dg = kDgFromIris;
    // Reset so that, whatever the caller passed, the first proposal is always free.
    seite = kNoFamily;
    ProposeRigidLens(ra, m, kProposeFull, seite, fine);
    // For "wtr" the free call gives r0 7.8 and the requested-TELK call 7.85, which is the value
    // the workflow rows expect.
    if (seite == kFamilyTelk) {
        ProposeRigidLens(ra, m, kProposeFull, seite, fine);
        // The fine classifier decides the variant even in a coarse run; for "prolate_mid" fine it
        // yields eps 0.45 and moves r0 from 7.8 to 7.75, as in the standalone TelkDesign check
        // below.
        TelkDesign(m, EccentricityClassFine(m.epshh) == kEccProlateFine);
    }
    // Uses the coarse classifier whatever the fine flag; the reference rows for "oblate" and
    // "flat_oblate" show its result, with diameters reset to 7.8, 8.2 and 9.2.
    if (EccentricityClass(m.epshh) == kEccStronglyOblate) ZuReverseDesign(m, 0);
    return m;
}

TEST(ProposalWorkflow, MatchesReference) {
    for (const WorkflowRow& row : kWorkflow) {
        SCOPED_TRACE(testing::Message() << row.cornea << " fine " << row.telkVariantFine);
        int seite = 0;
        const TScrolldaten m = RunWorkflow(NamedCornea(row.cornea), row.telkVariantFine, seite);
        EXPECT_EQ(seite, row.seite);
        EXPECT_NEAR(m.dg, row.dg, kTol);
        EXPECT_NEAR(m.r0, row.r0, kTol);
        EXPECT_NEAR(m.eps, row.eps, kTol);
        EXPECT_NEAR(m.r1, row.r1, kTol);
        // The r2 values here are computed rather than grid numbers and given to ten decimals, so
        // this check allows 1e-8.
        EXPECT_NEAR(m.r2, row.r2, 1e-8);
        EXPECT_NEAR(m.r3, row.r3, kTol);
        EXPECT_NEAR(m.d0, row.d0, kTol);
        EXPECT_NEAR(m.d1, row.d1, kTol);
        EXPECT_NEAR(m.d2, row.d2, kTol);
    }
}

// Checks properties that hold for every cornea in both fine modes, independent of the reference
// tables.
TEST(ProposalWorkflow, InvariantsAFitterReliesOn) {
    for (std::string_view name : kCorneas) {
        for (bool fine : {false, true}) {
            SCOPED_TRACE(testing::Message() << name << " fine " << fine);
            const TRadSatz ra = NamedCornea(name);
            int seite = 0;
            const TScrolldaten m = RunWorkflow(ra, fine, seite);

            EXPECT_GE(m.r0, kRadiusMin);
            EXPECT_LE(m.r0, kRadiusMax);
            EXPECT_TRUE(OnGrid(m.r0, 20)) << m.r0;
            if (seite != kFamilyTelk) {  // TelkDesign sets the variant's eps only
                // lround rounds halves away from zero, so eps -0.3 gives -3 and 0.4 gives 4.
                EXPECT_EQ(m.asw, static_cast<int>(std::lround(m.eps * 10)));
            }

            // Family by eccentricity class.
            const int cls = fine ? EccentricityClassFine(m.epshh) : EccentricityClass(m.epshh);
            // Classes of 1 or more map to ZU, 0 to VANTO and negatives to TELK, using the
            // classifier that matches the fine flag the workflow ran with. The later workflow
            // steps either request TELK again or do not take seite, so the final seite is the
            // first free choice.
            const int expectedFamily = cls >= 1 ? kFamilyZu : cls == 0 ? kFamilyVanto : kFamilyTelk;
            EXPECT_EQ(seite, expectedFamily) << "class " << cls;

            if (seite == kFamilyZu) {
                // Each ZU zone radius lies on the 0.05 grid, and the zone diameters rise strictly
                // from d0 to d1, may be equal from d1 to d2, and stay below m.dg.
                for (double r : {m.r1, m.r2, m.r3}) EXPECT_TRUE(OnGrid(r, 20)) << r;
                EXPECT_LT(m.d0, m.d1);
                EXPECT_LE(m.d1, m.d2);
                EXPECT_LT(m.d2, m.dg);
                if (m.eps < 0) {
                    EXPECT_LT(m.r1, m.r0);  // reverse geometry: second zone steeper
                } else {
                    EXPECT_LT(m.r0, m.r1);
                    EXPECT_LE(m.r1, m.r2);
                }
            }
            // TELK leaves r3 unset and r2 off the grid (8.8416345787 for "wtr"), so only ordering
            // is checked here.
            if (seite == kFamilyTelk) {
                EXPECT_LT(m.d0, m.d1);
                EXPECT_LT(m.d1, m.dg);
                EXPECT_LT(m.r0, m.r1);
                EXPECT_LT(m.r1, m.r2);  // TELK edge zone is flatter still
            }
            if (seite == kFamilyVanto) {
                // The free VANTO choices in the tables are 0.7 to 0.9, inside this 0.4 to 0.9 band
                // on the 0.1 grid.
                EXPECT_GE(m.eps, 0.4);
                EXPECT_LE(m.eps, 0.9);
                EXPECT_TRUE(OnGrid(m.eps, 10)) << m.eps;
            }
        }
    }
}

TEST(ProposeRigidLensRules, StronglyOblateCorneaGetsNegativeAsphericity) {
    // r0 = mean central radius on the 0.05 grid + 0.05, + 0.05 more when the
    // central radii differ by more than 0.35.
    struct Case { double ra0, ra1, r0; };
    // Worked: 7.7/7.6 has mean 7.65, + 0.05 gives 7.7; 7.83/7.83 rounds to 7.85, + 0.05 gives 7.9;
    // 8.0/7.6 has mean 7.8, + 0.05, and the 0.4 difference exceeds 0.35, adding 0.05 more for 7.9.
    const Case cases[] = {{7.7, 7.6, 7.7}, {7.83, 7.83, 7.9}, {8.0, 7.6, 7.9}};
    for (const Case& c : cases) {
        const TRadSatz ra = Cornea(c.ra0, c.ra1, -0.5, 12.1);
        TScrolldaten m;
        // kDgStandard gives 9.2 whatever the iris, as TotalDiameterRequests also shows.
        m.dg = kDgStandard;
        // A VANTO request in full mode still ends with eps -0.3 here; the returned seite is not
        // checked.
        int seite = kFamilyVanto;
        ProposeRigidLens(ra, m, kProposeFull, seite, false);
        // m.epshh must lie clearly below -0.2; the 1e-5 margin rejects values that only touch it.
        EXPECT_LT(m.epshh, -0.20001);
        EXPECT_NEAR(m.eps, -0.3, kTol);
        EXPECT_EQ(m.asw, -3);
        EXPECT_NEAR(m.r0, c.r0, kTol) << c.ra0 << "/" << c.ra1;
        EXPECT_NEAR(m.dg, 9.2, kTol);
    }
}

// For every cornea and every mode, a TELK request starting from r0 7.7 and eps 0.6 keeps the
// family and ends at eps 0.3 with asw 3.
TEST(ProposeRigidLensRules, TelkPageAlwaysEndsAtAs3) {
    for (std::string_view name : kCorneas) {
        for (int mode : {kProposeFull, kProposeKeepEcc, kProposeKeepRadius}) {
            TScrolldaten m;
            m.dg = kDgFromIris;
            m.r0 = 7.7;
            m.eps = 0.6;
            int seite = kFamilyTelk;
            ProposeRigidLens(NamedCornea(name), m, mode, seite, false);
            EXPECT_EQ(seite, kFamilyTelk);
            EXPECT_NEAR(m.eps, 0.3, kTol) << name << " mode " << mode;
            EXPECT_EQ(m.asw, 3);
            EXPECT_GE(m.r0, kRadiusMin);
        }
    }
    // TelkDesign on its own with the prolate flag: eps becomes 0.45 and r0 moves one 0.05 step,
    // from 7.8 to 7.75.
    TScrolldaten m;
    m.dg = 9.6;
    m.r0 = 7.8;
    TelkDesign(m, true);
    EXPECT_NEAR(m.eps, 0.45, kTol);
    EXPECT_NEAR(m.r0, 7.75, kTol);
}

// Requests resolve as follows: kDgFromIris follows the iris (12.1 to 9.6, 11.0 to 9.2, 12.7 to
// 10.4), kDgStandard gives 9.2 whatever the iris, and an explicit 9.8 or -1.0 passes through
// unchanged.
TEST(ProposeRigidLensRules, TotalDiameterRequests) {
    struct Case { double dgIn, iris, dgOut; };
    const Case cases[] = {
        {kDgFromIris, 12.1, 9.6}, {kDgFromIris, 11.0, 9.2}, {kDgFromIris, 12.7, 10.4},
        {kDgStandard, 12.7, 9.2}, {9.8, 12.1, 9.8}, {-1.0, 12.1, -1.0},
        {-2.0, 12.7, 9.2},  // undefined request: the standard diameter
    };
    for (const Case& c : cases) {
        // Only the iris varies between cases; radii and eccentricity stay fixed.
        TRadSatz ra = Cornea(7.8, 7.7, 0.5, c.iris);
        EXPECT_NEAR(ResolveTotalDiameter(c.dgIn, ra), c.dgOut, kTol) << c.dgIn;
    }
}

// Central radii of 4.5 and 11.6 sit at both extremes, with prolate and oblate e, for VANTO and
// TELK requests; r0 must stay within kRadiusMin and kRadiusMax.
TEST(ProposeRigidLensRules, RadiiStayClampedOnExtremeCorneas) {
    struct Case { double ra0, ra1, e; };
    const Case cases[] = {{4.5, 4.4, 0.6}, {11.6, 11.5, 0.6}, {4.5, 4.4, -0.5}, {11.6, 11.5, 0.1}};
    for (const Case& c : cases) {
        for (int family : {kFamilyVanto, kFamilyTelk}) {
            TScrolldaten m;
            m.dg = kDgFromIris;
            int seite = family;
            ProposeRigidLens(Cornea(c.ra0, c.ra1, c.e, 12.1), m, kProposeFull, seite, false);
            EXPECT_GE(m.r0, kRadiusMin) << c.ra0 << " family " << family;
            EXPECT_LE(m.r0, kRadiusMax) << c.ra0 << " family " << family;
        }
    }
}

TEST(ProposeRigidLensRules, ExtremeMeasuredEccentricityStaysFinite) {
    // A mean corneal eccentricity of 1.9 or more makes the unclamped sag model
    // meet a conic that never reaches the 30° slope (e * sin 30° >= 1).
    static const double kMeasured[4] = {2.2, 2.0, 2.4, 2.1};
    const TRadSatz ra = Cornea(7.6, 7.4, 0.0, 12.1, kMeasured);
    for (int mode : {kProposeFull, kProposeKeepEcc, kProposeKeepRadius}) {
        TScrolldaten m;
        m.dg = kDgFromIris;
        m.r0 = 7.5;
        m.eps = 0.6;
        // Full mode starts free; the modes that keep a value request VANTO with the preset r0 7.5
        // and eps 0.6.
        int seite = mode == kProposeFull ? kNoFamily : kFamilyVanto;
        ProposeRigidLens(ra, m, mode, seite, false);
        EXPECT_TRUE(std::isfinite(m.r0)) << mode;
        EXPECT_GE(m.r0, kRadiusMin);
        EXPECT_LE(m.r0, kRadiusMax);
        EXPECT_TRUE(OnGrid(m.eps, 10)) << m.eps;
        if (mode == kProposeFull) {
            // With this eccentricity the free choice is VANTO at eps 0.9, the top of the VANTO
            // band in the invariant test.
            EXPECT_EQ(seite, kFamilyVanto);
            EXPECT_NEAR(m.eps, 0.9, kTol);
        }
        // The keratoconus proposal then runs on the same state; its r0 must stay finite and no
        // steeper than the mean central radius, (7.6 + 7.4) / 2 = 7.5 on the 0.05 grid, with kTol
        // as floating-point slack.
        ProposeKeratoconusLens(false, ra, m, 0);
        EXPECT_TRUE(std::isfinite(m.r0));
        EXPECT_GE(m.r0, RoundTo((7.6 + 7.4) / 2, 20) - kTol);
    }
}

TEST(KeratoconusProposal, BaseCurveAndAsphericity) {
    static const double kMeasured[4] = {0.95, 0.9, 1.05, 0.98};
    const TRadSatz kc = Cornea(6.4, 5.9, 0.0, 11.6, kMeasured);
    struct Case { bool flattened; int mode; double epsIn, r0, eps; int asw; };
    // Mode 0 sets eps 0.9 with asw 9; mode 1 keeps the preset 0.7 and ends with asw 0. Flattening
    // gives r0 6.25 in both modes, against 6.4 and 6.6 without it.
    const Case cases[] = {
        {false, 0, 0.0, 6.4, 0.9, 9}, {false, 1, 0.7, 6.6, 0.7, 0},
        {true, 0, 0.0, 6.25, 0.9, 9}, {true, 1, 0.7, 6.25, 0.7, 0},
    };
    for (const Case& c : cases) {
        TScrolldaten m;
        m.dg = 9.2;
        // m.epshh is filled from the cornea directly because no ProposeRigidLens call precedes
        // this one.
        m.epshh = MeanCornealEccentricity(kc);
        m.eps = c.epsIn;
        ProposeKeratoconusLens(c.flattened, kc, m, c.mode);
        EXPECT_NEAR(m.r0, c.r0, kTol) << c.flattened << " mode " << c.mode;
        EXPECT_NEAR(m.eps, c.eps, kTol);
        EXPECT_EQ(m.asw, c.asw);
        // The floor is (6.4 + 5.9) / 2 = 6.15, already on the 0.05 grid.
        EXPECT_GE(m.r0, RoundTo((6.4 + 5.9) / 2, 20) - kTol);  // never steeper than the mean
    }
    // A mildly prolate cornea: eccentricity raised to at least 0.6.
    const TRadSatz mild = Cornea(7.5, 7.3, 0.0, 11.6);
    TRadSatz mildPeripheral = mild;
    // Slots 2 and 4 pair with r0 and slots 3 and 5 with r1, as Cornea lays them out; each
    // peripheral radius is now 0.1 flatter than its central one, where Cornea with e 0 left them
    // equal.
    mildPeripheral[2] = mildPeripheral[4] = 7.6;
    mildPeripheral[3] = mildPeripheral[5] = 7.4;
    TScrolldaten m;
    m.dg = 9.2;
    m.epshh = MeanCornealEccentricity(mildPeripheral);
    ProposeKeratoconusLens(false, mildPeripheral, m, 0);
    EXPECT_NEAR(m.eps, 0.6, kTol);
    EXPECT_EQ(m.asw, 6);
    // 7.4 is the mean central radius, (7.5 + 7.3) / 2.
    EXPECT_NEAR(m.r0, 7.4, kTol);
}

// Full rigid proposal, then m.zukctyp from the stage, the keratoconus base curve and
// KeratoconusPeripheral, in that order; the result must have four grid radii rising strictly from
// r0 to r3 and diameters rising below m.dg.
TEST(KeratoconusProposal, WorkflowGivesAFourCurveLens) {
    static const double kMeasured[4] = {0.95, 0.9, 1.05, 0.98};
    const TRadSatz kc = Cornea(6.4, 5.9, 0.0, 11.6, kMeasured);
    for (int stage : {2, 5}) {
        SCOPED_TRACE(stage);
        TScrolldaten m;
        m.dg = kDgStandard;
        m.kerazahl = stage;
        int seite = kNoFamily;
        ProposeRigidLens(kc, m, kProposeFull, seite, false);
        // Stages above 3 select type 1, which ends r3 at 9.2 instead of 8.6.
        m.zukctyp = stage > 3 ? 1 : 0;
        ProposeKeratoconusLens(false, kc, m, 0);
        KeratoconusPeripheral(m, true);
        for (double r : {m.r0, m.r1, m.r2, m.r3}) {
            EXPECT_TRUE(OnGrid(r, 20)) << r;
            EXPECT_GE(r, kRadiusMin);
            EXPECT_LE(r, kRadiusMax);
        }
        EXPECT_LT(m.r0, m.r1);
        EXPECT_LT(m.r1, m.r2);
        EXPECT_LT(m.r2, m.r3);
        EXPECT_LT(m.d0, m.d1);
        EXPECT_LT(m.d1, m.d2);
        EXPECT_LT(m.d2, m.dg);
        EXPECT_NEAR(m.r3, stage > 3 ? 9.2 : 8.6, kTol);
    }
}

}  // namespace
}  // namespace kepo
