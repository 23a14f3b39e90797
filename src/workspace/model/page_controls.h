// The control values of the main window that the workflow, the page display
// and the stepping rules read: list items, check boxes, sub-type, geometry and
// variant items, the soft page's fields. Each member is named after its
// control. The page refresh writes them; the window shows them as they stand
// and hands user changes to the session's operations. Plain values only.
#pragma once

#include <array>
#include <string>

namespace kepo {

struct TPageControls {
    // Sub-type groups of the top sheets ("TYP:"), item index, -1 none.
    int VANTORadioGroup = 0;
    int TELKRadioGroup = 0;
    int ZURadioGroup = 0;
    int KERARadioGroup = 0;
    int PORLENRadioGroup = 0;
    int SoftLensRadioGroup = -1;    // "T-ARC", "zMirel", "Pelto", "Vastra 54"
    int RadioGroupTelkNF = 0;       // "VARIANTE:" "Telk", "Telk F"

    // Inner page of each family page control (the sub-type page shown).
    int VantoPageControl = 0;
    int TelkPageControl = 0;
    int ZuPageControl = 0;
    int KeraPageControl = 0;
    int PorlenPageControl = 0;
    int NoxFlatPageControl = 0;

    // ZU design type lists (spherical, toric) and the toric optic zone.
    int RadiogroupZU = 3;
    int RadioGroupZUto = 3;
    int RadioGroupOZ = 0;           // "Optikzone : "

    // Keratoconus type lists (spherical, toric), "Pro-Typ : " of both
    // pages, "Zentrale Asphäre", optic zone "Optikzone:".
    int RadGrZUKC = 2;
    int RadGrTokc = 2;
    int RadioGroupProTyp = 0;
    int RadioGroupProTypTo = 0;
    int RadioGroupDM = 0;
    int RadioGroupozker = 0;

    // PORLEN "GEOMETRIE:" of both sub-types and the check boxes (both copies
    // of a box show the same value).
    int RadioGroupGeoSph = 0;
    int RadioGroupGeoTo = 0;
    bool CheckBoxNegAS = false;     // "negative AS-Werte zulassen"
    bool CheckBoxReverse = false;   // "Reverse zulassen"
    bool CheckBoxKC = false;        // "KC-Anpassung"

    // noxFlat groups.
    int RadioGroupOKLZentral = 0;   // "Zentrale Zone:"
    int RadioGroupOKLPeripher = 0;  // "Peripher:" aspheric / spherical
    int RadioGroupOKLToricPer = 0;  // "Peripher:" sphere / torus
    int RadioGroupOKLOZ = 0;        // "Optikzone : "

    // Soft page: "Conform-Typ:", "CSProfil:" and the three value fields as
    // the fitter sees them (locale format).
    int RadioGroupConform = 0;
    int RadioGroupCSProfil = 1;
    std::string Editconforad;       // base curve (Pelto: "Typ" + fit letter)
    std::string Editconfodm;        // total diameter
    std::string Editconfd0;         // optic zone (T-ARC only)

    // Sollanta.
    bool CheckBoxSollantaTypB = false;

    // Localized captions the information panel is made of: the family
    // buttons of the navigation bar by tag (0..7) and the type lists.
    std::array<std::string, 8> NavButtonCaptions = {"VANTO", "TELK", "ZU1 - ZU4", "KERATOKONUS",
                                                    "SOLLANTA", "PORLEN", "noxFlat", "Weiche Linse"};
    std::array<std::string, 9> ZuTypeCaptions = {"ZU 1 ", "ZU 2 Basis", "ZU 2 Indiv.", "ZU 3 Basis", "ZU 3 Indiv.",
                                                 "ZU 4 Basis", "ZU 4 Indiv.", "ZU 4 Reverse Basis",
                                                 "ZU 4 Reverse Indiv."};
    std::array<std::string, 8> KcTypeCaptions = {"KC 20", "KC 30", "ZU KC N", "ZU KC F",
                                                 "ZU KC I", "ZU KC Pro", "KC Asph PE", "ZUKC PE II "};
    std::string ZuMacCaption = "ZU 3 MAC";
    // Captions of the hidden caption holders of LensCalculateBTN.
    std::string ACLButton = "ACL Berechnung";
    std::string CLButton = "CL Berechnung";
};

// Navigation-bar tag of each family page (-1: no button).
int NavTagOfFamily(int family);
// Family page of a navigation-bar tag 0..7 (-1 otherwise).
int FamilyOfNavTag(int tag);

}  // namespace kepo
