// The stepping actions of `kepo fit --do`: the spin buttons, adjust buttons,
// radio groups and check boxes of the family pages, by control name, with the
// rules and refresh the window's clicks run.
#include "cli/kepo_actions.h"

#include "workspace/fitting_session.h"
#include "workspace/session_stepping.h"

namespace kepo::cli {

namespace {

// Builds the QString from the string_view by length, so table names need no terminating zero and
// are read as Latin-1.
QString Name(std::string_view n) { return QString::fromLatin1(n.data(), qsizetype(n.size())); }

// The family page of a spin button or adjust button, -1 when there is none.
int SpinFamily(const QString& control)
{
    // Linear search of the spin table, where the first entry with that name decides; -1 also tells
    // Step that no such control exists.
    for (const TSpinInfo& i : SpinButtons())
        if (Name(i.name) == control) return i.family;
    return -1;
}

bool IsAdjustButton(const QString& control)
{
    // Exact, case-sensitive match of the control name against the adjust button table.
    for (std::string_view b : AdjustButtons())
        if (Name(b) == control) return true;
    return false;
}

// CONTROL:VALUE split at the last ':'.
bool Split(const QString& action, const QString& value, QString& control, QString& arg, QString& error)
{
    // Splitting at the last colon keeps colons inside the control name: "a:b:up" gives control
    // "a:b" and arg "up". No colon (-1) or a leading one (0) is rejected.
    const qsizetype colon = value.lastIndexOf(u':');
    if (colon <= 0) {
        // The hint shows up|down for step and N for every other action.
        error = QStringLiteral("%1=%2: expected CONTROL:%3").arg(action, value,
                                                                   action == "step" ? "up|down" : "N");
        return false;
    }
    control = value.left(colon).trimmed();
    arg = value.mid(colon + 1).trimmed();
    return true;
}

// Returns false so a handler can return it directly for a control known by name but absent from
// the current page.
bool NotOnPage(const QString& action, const QString& value, QString& error)
{
    error = QStringLiteral("%1=%2: the control is not on the current page").arg(action, value);
    return false;
}

bool Step(TActionContext& c, const QString& value, QString& error)
{
    QString control, dir;
    if (!Split(QStringLiteral("step"), value, control, dir, error)) return false;
    // The direction is case-insensitive, so "UP" and "Down" are both accepted.
    if (dir.compare("up", Qt::CaseInsensitive) != 0 && dir.compare("down", Qt::CaseInsensitive) != 0) {
        error = QStringLiteral("step=%1: expected up or down after the ':'").arg(value);
        return false;
    }
    // The name is checked against the spin table before stepping, so an unknown name and a name
    // off the current page get different messages.
    if (SpinFamily(control) < 0) {
        error = QStringLiteral("step=%1: no spin button \"%2\"").arg(value, control);
        return false;
    }
    const TStepDir d = dir.compare("up", Qt::CaseInsensitive) == 0 ? TStepDir::Up : TStepDir::Down;
    if (!StepControl(c.session, control, d).known) return NotOnPage(QStringLiteral("step"), value, error);
    return true;
}

bool Click(TActionContext& c, const QString& value, QString& error)
{
    // Unknown names are rejected before ClickControl runs, so its known flag only tells whether
    // the button is on the current page.
    if (!IsAdjustButton(value)) {
        error = QStringLiteral("click=%1: no adjust button \"%1\"").arg(value);
        return false;
    }
    if (!ClickControl(c.session, value).known) return NotOnPage(QStringLiteral("click"), value, error);
    return true;
}

bool Item(TActionContext& c, const QString& value, QString& error)
{
    QString control, text;
    if (!Split(QStringLiteral("item"), value, control, text, error)) return false;
    if (!IsChoiceControl(control)) {
        error = QStringLiteral("item=%1: no radio group or check box \"%2\"").arg(value, control);
        return false;
    }
    // ParseIndex limits N to 0..99; whether the control has that item is left to SelectItem, which
    // reports badItem.
    int item = 0;
    if (!ParseIndex(text, 0, 99, item)) {
        error = QStringLiteral("item=%1: expected a whole number after the ':'").arg(value);
        return false;
    }
    const TSessionStep r = SelectItem(c.session, control, item);
    // The page check comes before badItem, so a control off the page never gets the item message.
    if (!r.known) return NotOnPage(QStringLiteral("item"), value, error);
    if (r.badItem) {
        error = QStringLiteral("item=%1: \"%2\" has no item %3").arg(value, control).arg(item);
        return false;
    }
    return true;
}

}  // namespace

// The three --do actions, each with its value syntax and a help example. Each handler returns
// false with error set when the action cannot be applied.
std::vector<TFitAction> StepActions()
{
    return {
        {QStringLiteral("step"), QStringLiteral("CONTROL:up|down"),
         QStringLiteral("a spin button of the page by its control name, e.g. step=Spinbuttonr0:up"), Step},
        {QStringLiteral("click"), QStringLiteral("CONTROL"),
         QStringLiteral("an adjust button of the page, e.g. click=BitBtnr0anp"), Click},
        {QStringLiteral("item"), QStringLiteral("CONTROL:N"),
         QStringLiteral("a radio group item, or a check box set (1) or cleared (0), e.g. item=CheckBoxNegASSph:1"),
         Item},
    };
}

}  // namespace kepo::cli
