// The field framework shared by the four refraction dialogs (application
// logic, no widgets): value list, lens-type markers, settings file with the
// configurable header data fields, number normalisation by an edit's Tag,
// range and required-value checks, the material choice, and the hand-over
// of the completed value list to the order view dialog.
#pragma once

#include "refraction/form_model.h"
#include "refraction/number_text.h"
#include "refraction/optics.h"
#include "refraction/value_list.h"

#include <QString>
#include <QStringList>
#include <QVariantList>

#include <functional>
#include <optional>

namespace kepo {

class IniFile;

// ---- number rules of the entry edits ---------------------------------------

// Normalisation of an edit by its Tag: 1 axes, 2 radii, 3 powers,
// 4 vertex distance/prism/diameter, 5 addition (with plus sign).
struct TTagRule {
    int decimals = 0;
    double step = 1.0;
    bool plusSign = false;
};
std::optional<TTagRule> RefractionTagRule(int tag);

// NormalizeNumberText with the user's decimal separator.
QString NormalizeText(const QString& text, int decimals, int multiplier, double step, bool plusSign);
// FormatStepped with the user's decimal separator.
QString FormatValue(int decimals, int multiplier, bool plusSign, double step, double v);
// ParseNumber of a text; nullopt when it is no number.
std::optional<double> ReadNumber(const QString& text);

// Message text with %s, %d and %f (two decimals, the user's separator)
// filled in order from args.
QString FormatMessage(const QString& pattern, const QVariantList& args);

// ---- hand-over to the order view dialog ------------------------------------

// What an order button hands to the order view dialog.
struct TOrderRequest {
    QString iniName;        // the dialog's settings file
    bool acl = false;       // trial lens (true) or final lens
    QStringList valueList;  // the completed value list
};

// The order view dialog is reached through this one function: it hands the
// request on to the installed handler and tells whether the order was placed
// (true closes the soft-lens dialog). Without a handler it logs the request
// and returns false.
bool OpenOrderView(const TOrderRequest& request);
using TOrderViewHandler = std::function<bool(const TOrderRequest&)>;
void SetOrderViewHandler(TOrderViewHandler handler);

// ---- the framework ---------------------------------------------------------

class TRefractionDialogLogic {
public:
    virtual ~TRefractionDialogLogic() = default;

    TFormModel& Form() { return F; }
    const TFormModel& Form() const { return F; }

    // Settings file (property IniName): nothing happens when it does not
    // exist. Reads the list controls and the data fields of the language
    // code set before (LanguageCode, default "DEU") and adds the header
    // labels "_Label"+NAME and "_Field"+NAME to the form.
    QString IniName() const { return FIniName; }
    void SetIniName(const QString& path);
    void SetLanguageCode(const QString& code) { FLanguageCode = code; }
    QString LanguageCode() const { return FLanguageCode; }

    // The value list handed over by the caller, and as it stands now.
    void SetValueList(const QStringList& lines);
    QStringList ValueListText() const;
    ValueList& Values() { return FValues; }

    // Main-window context read by some rules: the toric-lens flag and the
    // FEATURE text of the page.
    void SetTorisch(bool on) { FTorisch = on; }
    void SetFeature(const QString& feature) { FFeature = feature; }

    // Dialog state (read-only views for callers and tests).
    QString Cltyp() const { return FCltyp; }
    QString CLUtyp() const { return FCLUtyp; }
    QString Variante() const { return FVariante; }
    QString OriginalTyp() const { return FOriginalTyp; }
    int Seite() const { return FSeite; }
    double OrigDG() const { return fOrigDG; }
    bool IsToric() const { return FIsToric; }
    bool IsReverse() const { return FIsReverse; }
    bool IsMac() const { return FIsMac; }
    TBrefdaten& Brefdaten() { return brefdaten; }
    const QStringList& FieldList() const { return FFieldList; }

    // Value-list reads with the TYP/UTYP rule of the dialogs.
    QString ListTextOf(const QString& key) const;
    double ListNumberOf(const QString& key) const;
    bool FieldPresentOf(const QString& name) const;

    // Header data fields.
    virtual QString GetDataFieldValue(const QString& field) const;
    void SetGUI();
    // Removes the header labels (the dialog closes).
    void DestroyDataFields();

    // Entry handling common to the dialogs.
    void FieldEnter(const QString& name);
    enum class TExitResult { Skipped, Normalised, Error };
    // Colours back, then normalisation by Tag; empty or Tag 0: Skipped.
    // "ERROR" either stays in the edit or (clearOnError) beeps, clears the
    // edit and takes the focus back.
    TExitResult NormalizeField(const QString& name, bool clearOnError);
    // lo <= v <= hi, else the range message and the focus on `field`.
    bool CheckRange(const QString& caption, double lo, double hi, double v, const QString& field);
    // A visible, empty control: message naming `caption`, focus, false.
    bool RequireValue(const QString& name, const QString& caption);
    // Material choice: the index of `material` in MATERIALS; "1" (also the
    // default for a missing entry) leaves `current`, unreadable gives 1.0.
    double MaterialIndex(const QString& material, double current) const;

protected:
    TRefractionDialogLogic() = default;

    // Fills the dialog's list controls from the settings file.
    virtual void FillListControls(const IniFile& ini) { (void)ini; }
    // Value labels shown left-aligned (upper-case label name).
    virtual bool LeftAlignedValue(const QString& upperLabelName) const;
    // Called for each data field SetGUI shows.
    virtual void DataFieldShown() {}
    // Sets FIsMac from a shown TYP field (spectacle and over-lens dialogs).
    virtual bool TracksMac() const { return true; }

    // Eye, TYP with its markers, UTYP (when readUtyp) and DG.
    void ParseTyp(const QString& value);
    void ParseCommonEntries(bool readUtyp);
    // A value-list entry split into upper-case blank-free key and its value.
    static bool SplitEntry(const std::string& entry, QString& key, QString& value);

    // Reads the named edit as a number; nullopt when empty or no number.
    std::optional<double> Number(const QString& name) const;
    bool Filled(const QString& name) const { return !F.Text(name).isEmpty(); }
    QString SettingsValue(const QString& section, const QString& key) const;
    QStringList SettingsKeys(const QString& section) const;
    void Beep();
    void Put(const QString& key, const QString& value);
    void Remove(const QString& key);
    void RemoveAll(const QStringList& keys);
    bool HandOver(bool acl);
    // Cornea of the keratometry (r0flHH, r0stHH, AxisHH) into brefdaten.
    void ReadCornea();
    // The result of the order: DPTFL, DPTST, AG from their edits (each if
    // visible), PRS1 from `prismControl` and MAT from MATBox (each if visible
    // and not empty), after the old entries are removed (MAT with them when
    // removeMaterial).
    void PutLensResult(const QString& prismControl, bool removeMaterial);

    TFormModel F;
    ValueList FValues;
    QStringList FFieldList;   // NAME=definition lines of DATAFIELDS-<language>
    QString FIniName;
    QString FLanguageCode = QStringLiteral("DEU");
    QString FCltyp;
    QString FCLUtyp;
    QString FVariante;
    QString FOriginalTyp;
    int FSeite = -1;
    double fOrigDG = 0.0;
    bool FIsToric = false;
    bool FIsReverse = false;
    bool FIsMac = false;
    bool FTorisch = false;
    QString FFeature;
    TBrefdaten brefdaten;
};

}  // namespace kepo
