// Records and constants of the one fitting in progress. Standard library only:
// the geometry engine, the contour exchange and the windows all share them.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

namespace kepo {

// Family index (field `seite`); also the page index of the family in PageCont.
enum FamilyIndex : int {
    kNoFamily = -1,
    kFamilyVanto = 0,
    kFamilyTelk = 1,
    kFamilyZu = 2,
    kFamilyKeratoconus = 3,
    kFamilyPorlen = 4,
    kFamilyNoxFlat = 5,
    kFamilySoft = 6,
    kFamilyScleral = 7,   // reserved; never offered
    kFamilySollanta = 8,
};

// Further pages of PageCont after the families.
enum PageIndex : int {
    kPageLensKind = 9,      // HWSheet
    kPageOrder = 10,        // OrderSheet
    kPageMasterData = 11,   // MasterDataSheet
    kPageFileTransfer = 12, // FileTransferSheet
    kPageCount = 13,
};

// Top sheets of TopPageControl: families 0..6 by index, then these.
enum TopSheetIndex : int {
    kTopSheetNews = 7,      // HWTopSheet
    kTopSheetSollanta = 8,
};

// Letter of each family in the fitting string, indexed by family index.
inline constexpr std::string_view kFamilyLetters = "abkcqowsa";

// Family index of a fitting-string letter; any other letter leaves `current`.
int FamilyFromLetter(char letter, int current);

// TRadSatz: keratometry set (field `ra`).
using TRadSatz = std::array<double, 15>;

// Defaults of the hand-over elements that may be missing.
inline constexpr double kDefaultIris = 12.1;
inline constexpr double kDefaultExtra = -1.0;     // elements 7 and 10
inline constexpr double kDefaultAxis = 0.0;
inline constexpr double kDefaultToricityIndex = -2.0;
inline constexpr double kDefaultEccentricity = -11.0;

// Sets every element to its hand-over default (0 for the required radii).
void ResetRadSatz(TRadSatz& ra);

// The once-after-import axis normalisation around the quadrant diagonals.
double NormaliseAxis(double axis);

// TScrolldaten: geometry of the rigid lens being fitted (field `m`).
struct TScrolldaten {
    double r0 = 0.0;
    double eps = 0.0;
    double epshh = 0.0;
    double dg = 0.0;
    double d0 = 0.0;
    double r1 = 0.0;
    double r2 = 0.0;
    double r3 = 0.0;
    double d1 = 0.0;
    double d2 = 0.0;
    double dpt = 0.0;
    double bb = 0.0;
    double rb = 0.0;
    double epsper = 0.0;
    double scht = 0.0;
    double scht2 = 0.0;
    double schtd0 = 0.0;
    double scht3 = 0.0;
    std::int32_t asw = 0;
    std::int32_t zukctyp = 0;
    std::int32_t kerazahl = 0;
    std::int32_t fi1 = 14;
};

// Total-diameter requests understood by the proposal.
inline constexpr double kDgFromIris = -4.0;
inline constexpr double kDgStandard = -3.0;

// TWeidat: soft-lens values (field `wd`), kept as typed or formatted.
struct TWeidat {
    std::string visdm, visrad;
    std::string consdm, conrad;
    std::string confodm, conforad;
    std::string confod0;
    std::string confotyp;
    std::string extdm, extrad;
};

// TIndic: design indicators (field `indic`); meaning depends on the family.
using TIndic = std::array<std::int32_t, 6>;

// TVIS: option flags (field `vis`).
using TVIS = std::array<bool, 5>;

// Sub-type values of indic[0].
inline constexpr int kSubSpherical = 0;
inline constexpr int kSubMac = 1;
inline constexpr int kSubToric = 2;

// Keratoconus derivation flag and toric design number from the stage code.
int KeratoconusDerivationFlag(int kerazahl);     // zukctyp
int KeratoconusToricDesignNumber(int kerazahl);  // 2 or 3

// Type-name tables.
inline constexpr std::array<std::string_view, 6> kFamilyNames = {
    "VANTO", "TELK", "ZU-LINSE", "KC", "Porlen", "NoxFlat"};
inline constexpr std::array<std::string_view, 15> kZuKcDesignNames = {
    "ZU3 Basis", "ZU3 Indiv", "ZU1", "ZU2 Basis", "ZU2 Indiv",
    "ZU4 Basis", "ZU4 Indiv", "ZU4-Reverse-Basis", "ZU4-Reverse-Indiv",
    "KC20", "KC30", "ZUKCN", "ZUKCF", "ZUKCI", "ZUKC-ZAS"};
inline constexpr std::array<std::string_view, 9> kZuDesignCodes = {
    "ZU3", "ZU3INDIV", "ZU1", "ZU2", "ZU2INDIV", "ZU4", "ZU4INDIV", "ZU4REV", "ZU4REVINDIV"};
inline constexpr std::array<std::string_view, 6> kKcDesignCodes = {
    "KC20", "KC30", "ZUKCN", "ZUKCF", "ZUKCI", "ZUKCZAS"};
inline constexpr std::array<std::string_view, 4> kSoftTypeNames = {
    "T-ARC-Typ", "zMirel-Typ", "Pelto - Typ", "Vas-54-Typ"};
// Indexed by soft type * 5 + conform sub-type.
inline constexpr std::array<std::string_view, 20> kSoftDesignNames = {
    "T-ARC sph.", "T-ARC PT", "T-ARC DT", "T-ARC Ruvo", "T-ARC Ruvo DT",
    "zMirel sph.", "zMirel PT", "zMirel DT", "zMirel Ruvo", "zMirel Ruvo DT",
    "Pelto sph.", "Pelto PT", "Pelto DT", "--", "--",
    "Vastra 54", "--", "--", "--", "--"};
inline constexpr std::array<std::string_view, 3> kSoftProfileLetters = {" A", " B", " C"};

// The ZU design type list in radio order (indic[1] on the ZU page).
inline constexpr std::array<std::string_view, 9> kZuDesignTypeItems = {
    "ZU 1 ", "ZU 2 Basis", "ZU 2 Indiv.", "ZU 3 Basis", "ZU 3 Indiv.",
    "ZU 4 Basis", "ZU 4 Indiv.", "ZU 4 Reverse Basis", "ZU 4 Reverse Indiv."};

// The 45 lens-parameter keys, in table order.
inline constexpr int kLensParameterCount = 45;
inline constexpr std::array<std::string_view, kLensParameterCount> kLensParameterKeys = {
    "typ", "uTyp", "eps", "eps1", "eps2", "eps3", "eps4", "phi1", "phi2", "phi3", "phi4",
    "r0", "r0st", "r0fl", "r1fl", "r2fl", "r3fl", "r1st", "r2st", "r3st",
    "cyl", "dg", "dg2", "abf", "d0", "d1", "d2", "d3", "vb", "bev", "rb", "bb",
    "err3", "sw1", "spt", "r21", "r22", "r23", "ovdi", "r11", "r12", "r13", "r31", "r32", "r33"};


// The state of the one fitting in progress, owned by the main window.
// Order-side state lives with the order components.
struct TFittingState {
    std::string ausgtyp;        // keratoconus variant suffix "-N", "-F", "-I"
    bool konturok = false;      // a contour run completed for this geometry
    bool neu = true;            // new fitting: no stored values loaded
    bool normlage = true;       // flat meridian near the horizontal
    bool neuewl = false;        // stored soft lens of the current format
    TRadSatz ra{};
    bool weich = false;         // soft-lens mode
    bool torisch = false;       // a toric design is selected
    bool grfrei = false;        // handlers may act
    bool altewerte = false;     // stored fitting string handed over
    bool norev = false;         // multi-curve radii are not reverse (set by the page refresh)
    bool TelkFirst = false;     // proposal starts with TELK
    int seite = kNoFamily;      // current family index
    int bildnr = 0;             // image number from the hand-over
    int aend = 0;               // change code handed back in the fitting string
    int memozahl = 0;
    int status = 0;             // order status code in the fitting string
    int zufall = 0;             // random 0 or 1 drawn at start
    std::string sprache;        // language tag from the hand-over
    std::string kerastr;        // keratoconus stage text
    std::string anpstr = "X";   // stored fitting string, "X" = none
    std::string auge = "-";     // eye, "-" = unknown
    std::string kommi;          // commission (customer name)
    std::string gebdat = "01012999";
    std::string anpdat = "01011999";
    std::string anpzeit = "000000";
    std::string DatabaseName;
    std::string rdmin3 = "r-Differenz mind. 0,3 mm ! ";
    std::string rdmin2 = "r-Differenz mind. 0,2 mm ! ";
    TScrolldaten m{};
    TWeidat wd{};
    TIndic indic{};
    TVIS vis{};
    std::uint8_t kcwahl = 0;    // keratoconus answer: 0 not asked, 1 declined, 2 confirmed
    std::string ParentApp;
    std::string DataDir;
    std::string CurrentLanguage;
    std::string FEATURE;
    bool VantoSetTag = false, TelkSetTag = false, ZUSetTag = false, KeraSetTag = false;
    bool PorlenSetTag = false, SollantaSetTag = false, PorlenGeoSetTag = false;
    bool ACLCalculate = true;
    bool FileTransfer = true;
    bool OnLineOrder = false;
};

}  // namespace kepo
