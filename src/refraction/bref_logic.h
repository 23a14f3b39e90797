// Logic of the spectacle-refraction dialog TBRefForm: the trial lens from the
// spectacle refraction (Acl, mode 2) or the final lens through the virtual
// measuring lens (not Acl, mode 3), with the prism, multifocal and DUPAX
// options and the completed value list for the order view.
#pragma once

#include "refraction/refraction_dialog.h"

namespace kepo {

class TBRefLogic : public TRefractionDialogLogic {
public:
    TBRefLogic();

    bool Acl() const { return FAcl; }
    void SetAcl(bool acl);
    bool AskedRestAstig() const { return FRA; }

    // Translated name of the Classic prism type.
    static QString ClassicType();

    void FormActivate();
    void FormClose();
    // Change of SPHEdit, CYLEdit, AXISEdit or HSAEdit.
    void SPHEditChange(const QString& sender);
    // Exit of an entry field; an empty sender runs the calculation only.
    void FieldExit(const QString& sender);
    void ShowBtnClick();
    void PRSCheckBoxClick();
    void PRSTypBoxSelect();
    void TVLCheckBoxClick();
    void DPXCheckBoxClick();
    void MATBoxSelect();
    void ResetInputFields();
    void OrderBtnClick();

protected:
    void FillListControls(const IniFile& ini) override;

private:
    void Calculate();
    void HideMultifocalControls();
    void PrismItemsAfterCheck();

    bool FAcl = true;
    bool FRA = false;
    bool FIsChanged = false;
};

}  // namespace kepo
