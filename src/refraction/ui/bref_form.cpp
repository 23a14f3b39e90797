/*
 * Builds the spectacle-refraction dialog from named panels and controls, then routes clicks, combo
 * activations, field exits and edit changes to the TBRefLogic member. The lists in the two event
 * handlers and any lookups by name depend on the registered names, so renaming a control means
 * updating them too. ApplyModel is called at the end of construction and again after SetAcl.
 */
#include "refraction/ui/bref_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kepo {

TBRefForm::TBRefForm(QWidget* parent) : TRefractionForm(m_bref, QStringLiteral("BRefForm"), 739, parent)
{
    QWidget* data = AddPanel("DataPanel", 100);
    AddLabel(data, "RFLabel", 10, 6, -1, false);

    QWidget* ref = AddPanel("RefPanel", 124);
    AddLabel(ref, "REFTitle", 12, 8, -1, true);
    // The first entry's std::pair fixes the element type (name, x position), and the other braced
    // entries convert to it. The four input edits share row 30, spaced 96 px apart.
    for (const auto& [name, x] : {std::pair{"SPHEdit", 16}, {"CYLEdit", 112}, {"AXISEdit", 208}, {"HSAEdit", 304}})
        AddEdit(ref, name, x, 30, 80);
    // The second row holds SPH0, CYL0 and HSA0 under their input columns. The axis column at x 208
    // has no counterpart.
    for (const auto& [name, x] : {std::pair{"SPH0Edit", 16}, {"CYL0Edit", 112}, {"HSA0Edit", 304}})
        AddEdit(ref, name, x, 76, 80);
    AddButton(ref, "ShowBtn", 420, 48, 170, 26);

    QWidget* multi = AddPanel("MultiPanel", 40);
    AddLabel(multi, "MultiTitle", 12, 8, -1, true);

    QWidget* order = AddPanel("OrderPanel", 322);
    AddLabel(order, "OrderTitle", 12, 8, -1, true);
    AddEdit(order, "LTypEdit", 16, 30, 110);
    AddEdit(order, "DPTFLEdit", 140, 30, 80);
    AddEdit(order, "DPTSTEdit", 234, 30, 80);
    AddEdit(order, "AGEdit", 328, 30, 80);
    AddLabel(order, "MATLabel", 440, 30);
    AddCombo(order, "MATBox", 440, 48, 200);
    AddCheck(order, "PRSCheckBox", 16, 92, 230);
    AddCheck(order, "TVLCheckBox", 260, 92, 140);
    AddCheck(order, "DPXCheckBox", 410, 92, 140);
    AddLabel(order, "PRSLabel", 16, 126);
    AddCombo(order, "PRSBox", 16, 144, 90);
    AddLabel(order, "PRSTyp", 120, 126);
    AddCombo(order, "PRSTypBox", 120, 144, 130);
    AddLabel(order, "FZDLabel", 280, 126);
    AddCombo(order, "FZDBox", 280, 144, 70);
    AddLabel(order, "ADDLabel", 364, 126);
    AddCombo(order, "ADDBox", 364, 144, 70);
    AddLabel(order, "PROFLabel", 448, 126);
    AddCombo(order, "PROFBox", 448, 144, 120);
    AddEdit(order, "ADD", 16, 188, 80);
    AddEdit(order, "TRL", 112, 188, 80);
    AddEdit(order, "PRS", 208, 188, 80);
    // STKPanel is a bare registered widget, so its children use coordinates relative to it. For
    // example, STKTBox lands at 320,206 inside the order panel.
    auto* stk = new QWidget(order);
    Register("STKPanel", stk);
    stk->setGeometry(320, 188, 260, 48);
    AddLabel(stk, "STKTLabel", 0, 0);
    AddCombo(stk, "STKTBox", 0, 18, 80);
    AddLabel(stk, "STKHLabel", 110, 0);
    AddCombo(stk, "STKHBox", 110, 18, 80);

    AddStretch();
    QWidget* bottom = AddPanel("BottomPanel", 62);
    AddButton(bottom, "ClearBtn", 16, 9, 150);
    AddButton(bottom, "CloseBtn", 423, 9, 140);
    AddButton(bottom, "OrderBtn", 577, 9, 146);

    On(Get<QPushButton>("ShowBtn"), &QPushButton::clicked, [this] { m_bref.ShowBtnClick(); });
    // Clear calls the logic directly, while the public ResetInputFields wraps the same call in
    // Run.
    On(Get<QPushButton>("ClearBtn"), &QPushButton::clicked, [this] { m_bref.ResetInputFields(); });
    On(Get<QPushButton>("OrderBtn"), &QPushButton::clicked, [this] { m_bref.OrderBtnClick(); });
    connect(Get<QPushButton>("CloseBtn"), &QPushButton::clicked, this, &QDialog::reject);
    On(Get<QCheckBox>("PRSCheckBox"), &QCheckBox::clicked, [this] { m_bref.PRSCheckBoxClick(); });
    On(Get<QCheckBox>("TVLCheckBox"), &QCheckBox::clicked, [this] { m_bref.TVLCheckBoxClick(); });
    On(Get<QCheckBox>("DPXCheckBox"), &QCheckBox::clicked, [this] { m_bref.DPXCheckBoxClick(); });
    On(Get<QComboBox>("PRSTypBox"), &QComboBox::activated, [this] { m_bref.PRSTypBoxSelect(); });
    On(Get<QComboBox>("MATBox"), &QComboBox::activated, [this] { m_bref.MATBoxSelect(); });
    ApplyModel();
}

// Forwards the flag, then calls ApplyModel again after the change.
void TBRefForm::SetAcl(bool acl)
{
    m_bref.SetAcl(acl);
    ApplyModel();
}

void TBRefForm::ResetInputFields()
{
    Run([this] { m_bref.ResetInputFields(); });
}

void TBRefForm::FieldExitEvent(const QString& name)
{
    // Only these names reach FieldExit. Exits from the order edits, combos other than MATBox, and
    // the check boxes are dropped here.
    static const QStringList kExits{"SPHEdit", "CYLEdit", "AXISEdit", "HSAEdit", "MATBox", "ADD", "TRL", "PRS"};
    if (kExits.contains(name)) m_bref.FieldExit(name);
}

void TBRefForm::EditChangedEvent(const QString& name)
{
    // All four refraction edits go to the one SPHEditChange handler, which receives the sender's
    // name.
    static const QStringList kChanges{"SPHEdit", "CYLEdit", "AXISEdit", "HSAEdit"};
    if (kChanges.contains(name)) m_bref.SPHEditChange(name);
}

}  // namespace kepo
