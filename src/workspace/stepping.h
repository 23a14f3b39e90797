// Parameter stepping and coupling rules of the family pages: every spin
// button, adjust button, radio group and check box of the pages, as
// operations on the fitting state. A control is named by its control name;
// the rules tell senders apart by that name and by the family `seite`.
// Standard library and engine only: the session, the window and the `kepo`
// command call the same operations.
#pragma once

#include "engine/multicurve_design.h"
#include "workspace/model/fitting_data.h"
#include "workspace/model/page_controls.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace kepo {

enum class TStepDir { Up, Down };

// What a rule reads and writes: the fitting state, the design record and the
// control values of the pages (list items, check boxes, soft fields).
struct TStepScene {
    TFittingState& st;
    TMultiCurveDesign& T;
    TPageControls& c;
    char decimalSeparator = ',';       // soft fields are written with it
    std::string peltoPrefix = "Typ";   // localized prefix of the Pelto fit letter
    std::string badField{}, badText{}; // out: a soft field whose text is no number
};

struct TStepResult {
    bool known = false;                // the control has a rule here
    bool changed = false;              // a value, flag or control value changed
    bool refresh = false;              // the page is to be refreshed now
    bool reloadProfilePicture = false; // the "CSProfil:" picture is to be reloaded
    bool badItem = false;              // the radio group has no such item
    std::string badField;              // a soft field that is no number: left as it is
    std::string badText;               // its text
};

// A spin button clicked (up or down).
TStepResult StepControl(TStepScene& s, std::string_view control, TStepDir dir);
// An adjust button clicked.
TStepResult ClickControl(TStepScene& s, std::string_view control);
// A radio group item chosen, or a check box set (item 1) or cleared (item 0).
TStepResult SelectItem(TStepScene& s, std::string_view control, int item);

// What a spin button steps.
enum class TValueKind {
    Radius, Diameter, AsStep, Asphericity, Power, BevelWidth, BevelRadius, BandRadius, BandWidth,
    SoftBaseCurve, SoftDiameter, SoftOpticZone,
};

// One spin button: where it sits and the grid of its value.
struct TSpinInfo {
    std::string_view name;
    int family;        // family page (`seite`) that shows it
    int innerPage;     // sub-type page of that family, -1 on every one
    double grid;       // 0.05, 0.1, 0.25; 1 for the integer AS steps
    TValueKind kind;
    bool plain;        // the value alone moves: no companion, flag or recompute
};
const std::vector<TSpinInfo>& SpinButtons();
// The sub-type page a family page shows (its inner page control), 0 for a
// family without one.
int InnerPageOf(const TPageControls& c, int family);
std::vector<std::string_view> AdjustButtons();
std::vector<std::string_view> ChoiceControls();

// The value a spin button steps, as a number (AS steps as integers, soft
// fields parsed); none for the Pelto fit letter or an unknown control.
std::optional<double> SteppedValue(const TStepScene& s, std::string_view control);

// v + delta without the binary noise of the addition: a result within 1e-9 mm
// of a multiple of 0.001 becomes exactly that multiple (the number its text
// reads), so 7.80 stays 7.80 after any number of steps up and down.
double StepValue(double v, double delta);

}  // namespace kepo
