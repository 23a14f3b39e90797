// Sphero-cylindrical optics of the refraction dialogs: vertex transfer,
// tear-lens and back-surface cylinders, crossed cylinders and the choice of
// the rigid-lens construction type. Standard library only.
//
// Conventions: radii in mm, powers in D, axes in degrees (0..180, minus
// cylinder), vertex distances in mm.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kepo {

// Construction-type codes (index into TypeNames).
inline constexpr std::int32_t kTypRotSymm = 0;  // rotationally symmetric
inline constexpr std::int32_t kTypRT = 1;       // toric back, spherical front
inline constexpr std::int32_t kTypBT = 2;       // bitoric
inline constexpr std::int32_t kTypBTC = 3;      // bitoric, front cyl compensates the back-induced cyl
inline constexpr std::int32_t kTypBTX = 4;      // bitoric, obliquely crossed axes
inline constexpr std::int32_t kTypVP = 5;       // ballast prism
inline constexpr std::int32_t kTypVPT = 6;      // ballast prism with front cylinder

inline constexpr std::array<std::string_view, 7> TypeNames{
    "Rot.-symm.", "RT", "BT", "BTC", "BTX", "VP", "VPT"};

// TypeNames[code], or an empty text for a code outside 0..6.
std::string_view TypeName(std::int32_t code);

// Refraction data record; every dialog owns one. Field order is fixed.
struct TBrefdaten {
    std::int32_t typml = 0;    // construction code of the measuring lens
    std::int32_t typbest = 0;  // construction code of the lens to order (result)
    std::int32_t zuf = 0;      // extra quarter-dioptre allowance steps
    double r0flHH = 0.0;       // cornea flat radius
    double r0stHH = 0.0;       // cornea steep radius
    double axisHH = 0.0;       // cornea flat-meridian axis
    double astigHH = 0.0;      // corneal astigmatism (computed)
    double rflml = 0.0;        // measuring lens: back radius flat
    double rstml = 0.0;        // measuring lens: back radius steep
    double fflml = 0.0;        // measuring lens: power flat meridian
    double fstml = 0.0;        // measuring lens: power steep meridian
    double sphmel = 0.0;       // measuring lens: sphere
    double cylml = 0.0;        // measuring lens: cylinder
    double inklml = 0.0;       // measuring lens: rotation on the eye
    double axisml = 0.0;       // measuring lens: cylinder axis
    double sphue = 0.0;        // refraction: sphere
    double cylue = 0.0;        // refraction: cylinder
    double axisue = 0.0;       // refraction: axis
    double hsaue = 0.0;        // refraction: vertex distance
    double stabue = 0.0;       // unused by the optics
    double sph0 = 0.0;         // refraction at the cornea: sphere (computed)
    double cyl0 = 0.0;         // refraction at the cornea: cylinder (computed)
    double sphe = 0.0;         // lens to order: sphere (result)
    double cyle = 0.0;         // lens to order: cylinder (result)
    double axise = 0.0;        // lens to order: axis (result)
    double rrfl = 0.0;         // lens to order: back radius flat (modes 2, 3)
    double rrst = 0.0;         // lens to order: back radius steep (modes 2, 3)
    double ffle = 0.0;         // lens to order: power flat meridian (result)
    double fste = 0.0;         // lens to order: power steep meridian (result)
    double prise = 0.0;        // lens to order: ballast prism, cm/m (result)
    double radiuse = 0.0;      // unused by the optics
    double rfle = 0.0;         // lens to order: back radius flat (mode 5)
    double rste = 0.0;         // lens to order: back radius steep (mode 5)
    double briml = 0.0;        // measuring-lens index (0 = not set)
    double bribest = 0.0;      // index of the lens to order (0 = not set)
};

// ---- helpers --------------------------------------------------------------

bool IsZero(double x);                             // |x| < 1e-6
bool InRange(double lo, double x, double hi);      // lo <= x <= hi
bool InRangeOpen(double lo, double x, double hi);  // lo < x < hi

// Nearest quarter dioptre, halves away from zero.
double RoundQuarter(double x);

// Nearest multiple of step, halves away from zero; 0 for 0. A zero step
// leaves x unchanged; a negative step goes through the same formula.
double RoundToStep(double x, double step);

// Plus-cylinder to minus-cylinder form; the axis wraps at >= 180.
void ToMinusCyl(double& sph, double& cyl, double& axis);
void ToMinusCyl(double& sph, double& cyl, std::int32_t& axis);

struct SpheroCyl {
    double sph = 0.0;
    double cyl = 0.0;   // <= 0; its magnitude is the crossed-cylinder sum
    double axis = 0.0;  // degrees, 0 <= axis < 180
};

inline constexpr double kCombineGuard = 0.000001;

// Sum of two obliquely crossed sphero-cylinders, minus-cylinder form.
// A zero X component is replaced by `guard` after the magnitude is taken, or
// before it with guardFirst.
SpheroCyl CombineSpheroCyl(double s1, double c1, double a1, double s2, double c2,
                           double a2, double guard = kCombineGuard,
                           bool guardFirst = false);

// Power allowance for the spectacle-refraction result (n extra steps).
double AdjustPower(double v, std::int32_t n);

// ---- operations -----------------------------------------------------------

// sph0/cyl0 from sphue/cylue/hsaue; powers below 3 D are not transferred.
void VertexTransfer(TBrefdaten& data);

// Mode 2 step 4: construction type and sphere of the lens chosen from the
// cornea. Expects astigHH, sph0/cyl0 and the transposed refraction.
void SpectacleLensDecision(TBrefdaten& data);

// Mode 3 after the virtual measuring lens is set up.
void TrialLensEvaluation(TBrefdaten& data);

// Working records of the final-lens computation (mode 5).
struct TMlDat {           // measuring lens
    std::int32_t asw = 0;  // construction code (5 = rotationally symmetric)
    double bri = 0.0;
    double rf = 0.0;
    double rs = 0.0;
    double du = 0.0;       // cylinder axis
    double dptf = 0.0;
    double dpts = 0.0;
};

struct TRDat {            // lens to order
    std::int32_t asw = 0;  // not used
    double bri = 0.0;
    double rf = 0.0;
    double rs = 0.0;
    double du = 0.0;       // not used
};

struct TUeDat {           // over-refraction
    double sph = 0.0;
    double cyl = 0.0;
    std::int32_t axis = 0;
    std::int32_t inkl = 0;
    std::int32_t hsa = 0;
};

struct TEDat {            // result
    std::int32_t typ = 0;
    double dptf = 0.0;    // meridian powers, unrounded
    double dpts = 0.0;
    double dptfr = 0.0;   // meridian powers rounded to 0.25 D
    double dptsr = 0.0;
    double sph = 0.0;
    double zyl = 0.0;
    double a = 0.0;
    double ag = 0.0;      // not used by the optics
    double sk = 0.0;
    double zk = 0.0;
    double ak = 0.0;
    double agk = 0.0;
    std::string lbz;
    std::string mat;
    std::string art;
};

// Mode 5 on loaded working records; M, B and U are changed on the way.
void FinalLensFromOverRefraction(TMlDat& m, TRDat& b, TUeDat& u, TEDat& e);

// Entry operation: mode 2, 3 or 5 (any other mode does nothing). `torisch`
// is the main window's toric-lens flag, read by mode 5 only.
void RefractionCompute(int mode, TBrefdaten& data, bool torisch);

}  // namespace kepo
