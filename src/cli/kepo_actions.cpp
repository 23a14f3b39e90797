/*
 * Turns each `--do NAME=VALUE` text into a click on the fitting session through a table of rows,
 * each holding a name, help strings and a run function. RunFitAction splits the text at its first
 * '=', finds the row by name ignoring case and passes it the trimmed value. Every page action
 * except family first checks the session's current page (State().seite). It then checks the value
 * with Index and ParseIndex, and only then calls the session's click handler. FitActions puts the
 * page rows before the step rows, which is the --help order.
 */
#include "cli/kepo_actions.h"

#include "workspace/fitting_session.h"

namespace kepo::cli {

// Whitespace around the number is trimmed first, and both bounds are inclusive. With low 0 and
// high 2, " 2 " gives 2, while "3" or "x" returns false and leaves value as it was.
bool ParseIndex(const QString& text, int low, int high, int& value)
{
    bool ok = false;
    const int v = text.trimmed().toInt(&ok);
    if (!ok || v < low || v > high)
        return false;
    value = v;
    return true;
}

namespace {

struct FamilyName {
    const char* name;
    int family;
};
// Maps the lower-case command-line words to family codes. The array order is both the order of the
// choices in help and the order in which Family tries them.
constexpr FamilyName kFamilies[] = {
    {"vanto", kFamilyVanto},   {"telk", kFamilyTelk},       {"zu", kFamilyZu},     {"kc", kFamilyKeratoconus},
    {"porlen", kFamilyPorlen}, {"noxflat", kFamilyNoxFlat}, {"soft", kFamilySoft}, {"sollanta", kFamilySollanta},
};

// Joins the words with '|', giving "vanto|telk|zu|kc|porlen|noxflat|soft|sollanta" for --help and
// error texts.
QString FamilyChoices()
{
    QStringList names;
    for (const FamilyName& f : kFamilies)
        names << QString::fromLatin1(f.name);
    return names.join(u'|');
}

// Always returns false, so a caller can return its result directly as the action's failure.
bool NotOnThisPage(const QString& action, QString& error)
{
    error = QStringLiteral("%1: not possible on the current page").arg(action);
    return false;
}

// For subtype=5 with range 0..2 the error reads "subtype=5: expected a number from 0 to 2".
bool Index(const QString& action, const QString& value, int low, int high, int& out, QString& error)
{
    if (ParseIndex(value, low, high, out))
        return true;
    error = QStringLiteral("%1=%2: expected a number from %3 to %4").arg(action, value).arg(low).arg(high);
    return false;
}

// Works on any page. The word is compared ignoring case, so "VANTO" matches too, and the matching
// row's family becomes a navigation click through NavTagOfFamily.
bool Family(TActionContext& c, const QString& value, QString& error)
{
    for (const FamilyName& f : kFamilies)
        if (value.compare(QLatin1String(f.name), Qt::CaseInsensitive) == 0) {
            c.session.NavFamilyClick(NavTagOfFamily(f.family));
            return true;
        }
    error = QStringLiteral("family=%1: expected one of %2").arg(value, FamilyChoices());
    return false;
}

// The "TYP:" group of the current family, clicked by the fitter (the user-click
// tag is set as the mouse entering the group sets it).
bool SubType(TActionContext& c, const QString& value, QString& error)
{
    TFittingSession& s = c.session;
    TFittingState& st = s.State();
    int item = 0;
    // The range depends on the page: 0..2 for VANTO, TELK and ZU, 0..1 for keratoconus and PORLEN,
    // and 0..3 for soft lenses, which set no tag. NoxFlat, Sollanta and any other page fall to the
    // default and fail.
    switch (st.seite) {
    case kFamilyVanto:
        if (!Index("subtype", value, 0, 2, item, error)) return false;
        st.VantoSetTag = true;
        s.VANTORadioGroupClick(item);
        return true;
    case kFamilyTelk:
        if (!Index("subtype", value, 0, 2, item, error)) return false;
        st.TelkSetTag = true;
        s.TELKRadioGroupClick(item);
        return true;
    case kFamilyZu:
        if (!Index("subtype", value, 0, 2, item, error)) return false;
        st.ZUSetTag = true;
        s.ZURadioGroupClick(item);
        return true;
    case kFamilyKeratoconus:
        if (!Index("subtype", value, 0, 1, item, error)) return false;
        st.KeraSetTag = true;
        s.KERARadioGroupClick(item);
        return true;
    case kFamilyPorlen:
        if (!Index("subtype", value, 0, 1, item, error)) return false;
        st.PorlenSetTag = true;
        s.PORLENRadioGroupClick(item);
        return true;
    case kFamilySoft:
        if (!Index("subtype", value, 0, 3, item, error)) return false;
        s.SoftLensRadioGroupClick(item);
        return true;
    default:
        return NotOnThisPage(QStringLiteral("subtype"), error);
    }
}

bool ZuDesign(TActionContext& c, const QString& value, QString& error)
{
    if (c.session.State().seite != kFamilyZu)
        return NotOnThisPage(QStringLiteral("zu-design"), error);
    int item = 0;
    if (!Index("zu-design", value, 0, 8, item, error)) return false;
    // With the toric subtype in indic[0], the toric ZU handler takes the click; both handlers get
    // the same 0..8 range here.
    if (c.session.State().indic[0] == kSubToric)
        c.session.RadioGroupZUtoClick(item);
    else
        c.session.RadiogroupZUClick(item);
    return true;
}

bool KcType(TActionContext& c, const QString& value, QString& error)
{
    if (c.session.State().seite != kFamilyKeratoconus)
        return NotOnThisPage(QStringLiteral("kc-type"), error);
    // Any nonzero indic[0] counts as toric, which narrows the range from 0..7 to 0..5 and picks
    // the toric handler.
    const bool toric = c.session.State().indic[0] != 0;
    int item = 0;
    if (!Index("kc-type", value, 0, toric ? 5 : 7, item, error)) return false;
    if (toric)
        c.session.RadGrTokcClick(item);
    else
        c.session.RadGrZUKCClick(item);
    return true;
}

bool PorlenGeometry(TActionContext& c, const QString& value, QString& error)
{
    if (c.session.State().seite != kFamilyPorlen)
        return NotOnThisPage(QStringLiteral("porlen-geometry"), error);
    int item = 0;
    if (!Index("porlen-geometry", value, 0, 1, item, error)) return false;
    // As in SubType, the tag is set before the click.
    c.session.State().PorlenGeoSetTag = true;
    c.session.PorlenGeometryClick(item);
    return true;
}

bool TelkVariant(TActionContext& c, const QString& value, QString& error)
{
    if (c.session.State().seite != kFamilyTelk)
        return NotOnThisPage(QStringLiteral("telk-variant"), error);
    int item = 0;
    if (!Index("telk-variant", value, 0, 1, item, error)) return false;
    c.session.TelkVariantClick(item);
    return true;
}

}  // namespace

// The argument and help strings are only shown by --help; the accepted ranges come from the run
// functions, so subtype also takes 3 on the soft page.
std::vector<TFitAction> PageActions()
{
    return {
        {QStringLiteral("family"), FamilyChoices(), QStringLiteral("the family button of the navigation bar"),
         Family},
        {QStringLiteral("subtype"), QStringLiteral("0|1|2"),
         QStringLiteral("the \"TYP:\" item of the family (0 spherical, 1 MAC or toric, 2 toric; soft: 0..3)"),
         SubType},
        {QStringLiteral("zu-design"), QStringLiteral("N"),
         QStringLiteral("ZU design type 0..8 (\"ZU 1\" .. \"ZU 4 Reverse Indiv.\")"), ZuDesign},
        {QStringLiteral("kc-type"), QStringLiteral("N"),
         QStringLiteral("keratoconus type 0..7 (\"KC 20\" .. \"ZUKC PE II\"; toric 0..5)"), KcType},
        {QStringLiteral("porlen-geometry"), QStringLiteral("0|1"), QStringLiteral("PORLEN geometry: 0 \"AS\", 1 \"ZU 4\""),
         PorlenGeometry},
        {QStringLiteral("telk-variant"), QStringLiteral("0|1"), QStringLiteral("TELK variant: 0 \"Telk\", 1 \"Telk F\""),
         TelkVariant},
    };
}

std::vector<TFitAction> FitActions()
{
    std::vector<TFitAction> all = PageActions();
    for (TFitAction& a : StepActions()) all.push_back(std::move(a));
    // Further groups append their rows here.
    return all;
}

// eq <= 0 rejects both a missing '=' and an empty name such as "=3". Only the first '=' splits, so
// the value may itself contain '='. The first row whose name matches wins, and an empty value
// still reaches the action, where ParseIndex rejects it.
bool RunFitAction(const std::vector<TFitAction>& actions, TActionContext& context, const QString& actionText,
                  QString& error)
{
    const qsizetype eq = actionText.indexOf(u'=');
    if (eq <= 0) {
        error = QStringLiteral("--do %1: expected NAME=VALUE").arg(actionText);
        return false;
    }
    const QString name = actionText.left(eq).trimmed();
    for (const TFitAction& a : actions)
        if (a.name.compare(name, Qt::CaseInsensitive) == 0)
            return a.run(context, actionText.mid(eq + 1).trimmed(), error);
    error = QStringLiteral("--do %1: unknown action \"%2\"").arg(actionText, name);
    return false;
}

}  // namespace kepo::cli
