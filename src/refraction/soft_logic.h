// Logic of the soft-lens refraction dialog TBRefWLSphForm: the final soft
// lens from the spectacle refraction, vertex distance and visual acuity, the
// axis tolerance of a toric lens, the Vastra 54 classes, and the completed
// value list for the order view.
#pragma once

#include "refraction/refraction_dialog.h"

namespace kepo {

// Sphere, cylinder and axis of the soft lens to order, with the proposed
// axis tolerance in degrees.
struct TSoftLensResult {
    double sph = 0.0;
    double cyl = 0.0;
    double axis = 0.0;
    int tolerance = 0;
};

// Vertex transfer of a soft-lens power: P when |P| <= 0.1, else 1/(1/P - h/1000).
double SoftVertexPower(double p, double hsaMm);
// Axis tolerance in degrees for a lens cylinder d and a visual acuity v.
int AxisTolerance(double d, double v);
// The general soft-lens calculation (refraction already in minus-cylinder form).
TSoftLensResult ComputeSoftLens(double s, double c, double a, double visus, double hsaMm);

// Cylinder class and orderable axis of a toric order.
struct TToricAxis {
    enum class Outcome { Ok, AxisRefused, CylinderOutOfRange };
    Outcome outcome = Outcome::Ok;
    double cyl = 0.0;   // the class cylinder (-0.65 or -1.25)
    int axis = 0;       // the orderable axis (Ok) or the axis unchanged
};
// fullForm: cylinders below -1.75 are out of range (type choice); otherwise
// every cylinder below -1 takes the -1.25 class (order step).
TToricAxis SnapToricAxis(double c, double a, bool fullForm);

class TBRefWLSphLogic : public TRefractionDialogLogic {
public:
    TBRefWLSphLogic();

    // The data field TYP shows the design code under its display name.
    static QString DesignDisplayName(const QString& cltyp);

    QString GetDataFieldValue(const QString& field) const override;

    void FormActivate();
    void FormClose();
    void TYPBoxSelect();
    void FieldExit(const QString& sender);
    void SPHEditChange();
    void ShowBtnClick();
    void INKLSpinBtnUpClick();
    void INKLSpinBtnDownClick();
    void OrderBtnClick();

protected:
    void FillListControls(const IniFile& ini) override;
    void DataFieldShown() override { Beep(); }
    bool LeftAlignedValue(const QString& upperLabelName) const override;
    bool TracksMac() const override { return false; }

private:
    void ParseFamily();
    bool Calculate();
    bool ComputeVastra54Lens(double s, double c, double a, double aEntered, TSoftLensResult& r);
    void ReportRefusedAxis(double a);
    void ReportCylinderRange();
    void Rotate(int delta);

    QStringList FSoftMaterials;
};

}  // namespace kepo
