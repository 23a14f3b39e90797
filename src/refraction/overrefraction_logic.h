// Logic of the two over-refraction dialogs, both computing the final rigid
// lens through mode 5: TUeberClForm (final lens over a worn lens the fitter
// describes) and TURefForm (over-refraction over the stored fitting lens).
#pragma once

#include "refraction/refraction_dialog.h"

namespace kepo {

class TUeberClLogic : public TRefractionDialogLogic {
public:
    TUeberClLogic();

    // Property-style read of a control: ParseNumber of its text, -999999
    // when the control is missing, empty or unreadable.
    double GetFieldValue(const QString& fieldName) const;
    double OrigRFL() const { return fOrigRFL; }
    double OrigRST() const { return fOrigRST; }

    void FormActivate();
    void TYPBoxChange();
    void MATBoxSelect();
    void MATBoxESelect();
    void FieldExit(const QString& sender);
    void OrderBtnClick();

protected:
    void FillListControls(const IniFile& ini) override;

private:
    bool Complete() const;
    void Calculate();
    void ResultLabels(bool axisSphCyl);

    double fOrigRFL = kNoValue;
    double fOrigRST = kNoValue;
};

class TURefLogic : public TRefractionDialogLogic {
public:
    TURefLogic();

    bool NewData() const { return FNewData; }
    void SetNewData(bool on);

    void FormActivate();
    void FormClose();
    void AdditionalBtnClick();
    void UTypBoxChange();
    // Change of SPHEdit, CYLEdit, HSAEdit, INKLEdit or MATBox.
    void InputChange();
    void FieldExit(const QString& sender);
    void OrderBtnClick();

protected:
    void FillListControls(const IniFile& ini) override;
    bool LeftAlignedValue(const QString&) const override { return false; }
    bool TracksMac() const override { return false; }

private:
    void Calculate();
    void ApplyMaterial();

    bool FNewData = false;
};

}  // namespace kepo
