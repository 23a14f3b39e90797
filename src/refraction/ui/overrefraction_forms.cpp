/*
 * Builds two over-refraction dialogs, TUeberClForm and TURefForm, each as named panels wired to
 * its own logic member. Field exits are filtered by control name before reaching FieldExit.
 * TURefForm also sends selected edit changes and MATBox activation to InputChange, and SetNewData
 * reapplies the model after forwarding the flag.
 */
#include "refraction/ui/overrefraction_forms.h"

#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>

namespace kepo {

// ---- TUeberClForm ---------------------------------------------------------------

TUeberClForm::TUeberClForm(QWidget* parent) : TRefractionForm(m_logic, QStringLiteral("UeberClForm"), 647, parent)
{
    QWidget* use = AddPanel("UsePanel", 146);
    AddLabel(use, "UseTitle", 12, 8, -1, true);
    AddLabel(use, "TYPLabel", 16, 30);
    AddCombo(use, "TYPBox", 16, 48, 160);
    AddCombo(use, "MATBox", 196, 48, 200);
    int x = 16;
    // Seven edits step 88 px from 16, ending with CYL1Edit at x 544.
    for (const char* name : {"RFLEdit", "RSTEdit", "FFLEdit", "FSTEdit", "AEdit", "SPH1Edit", "CYL1Edit"}) {
        AddEdit(use, name, x, 86, 76);
        x += 88;
    }

    QWidget* ref = AddPanel("RefPanel", 160);
    AddLabel(ref, "UREFTitle", 12, 8, -1, true);
    x = 16;
    for (const char* name : {"SPHEdit", "CYLEdit", "AXISEdit", "HSAEdit", "INKLEdit"}) {
        AddEdit(ref, name, x, 30, 76);
        x += 88;
    }
    // MATBoxE sits right of the five refraction edits, whose last one ends at x 444.
    AddCombo(ref, "MATBoxE", 460, 48, 170);
    AddEdit(ref, "TypEEdit", 16, 96, 110);
    // This row restarts at 140 because TypEEdit occupies 16 to 126.
    x = 140;
    for (const char* name : {"DPTFLEdit", "DPTSTEdit", "AGEdit", "PRS1Edit"}) {
        AddEdit(ref, name, x, 96, 76);
        x += 88;
    }

    AddStretch();
    QWidget* data = AddPanel("DataPanel", 100);
    AddLabel(data, "RFLabel", 10, 6);
    QWidget* bottom = AddPanel("BottomPanel", 62);
    AddButton(bottom, "AdditionalBtn", 16, 9, 170);
    AddButton(bottom, "CloseBtn", 341, 9, 140);
    AddButton(bottom, "OrderBtn", 491, 9, 140);

    On(Get<QComboBox>("TYPBox"), &QComboBox::activated, [this] { m_logic.TYPBoxChange(); });
    On(Get<QComboBox>("MATBox"), &QComboBox::activated, [this] { m_logic.MATBoxSelect(); });
    // Choosing an entry runs MATBoxESelect and then FieldExit at once. MATBoxE is also in kExits,
    // so leaving the combo runs FieldExit again.
    On(Get<QComboBox>("MATBoxE"), &QComboBox::activated, [this] {
        m_logic.MATBoxESelect();
        m_logic.FieldExit(QStringLiteral("MATBoxE"));
    });
    On(Get<QPushButton>("OrderBtn"), &QPushButton::clicked, [this] { m_logic.OrderBtnClick(); });
    connect(Get<QPushButton>("CloseBtn"), &QPushButton::clicked, this, &QDialog::reject);
    ApplyModel();
}

void TUeberClForm::FieldExitEvent(const QString& name)
{
    // TYPBox is listed here and is also wired to TYPBoxChange on activation. MATBox is not listed
    // and reacts only to activation.
    static const QStringList kExits{"RFLEdit", "RSTEdit", "TYPBox", "FFLEdit", "FSTEdit", "AEdit",
                                    "SPH1Edit", "CYL1Edit", "SPHEdit", "CYLEdit", "AXISEdit", "HSAEdit",
                                    "INKLEdit", "MATBoxE", "DPTFLEdit", "DPTSTEdit", "AGEdit", "PRS1Edit"};
    if (kExits.contains(name)) m_logic.FieldExit(name);
}

// ---- TURefForm ---------------------------------------------------------------------

TURefForm::TURefForm(QWidget* parent) : TRefractionForm(m_logic, QStringLiteral("URefForm"), 720, parent)
{
    QWidget* top = AddPanel("TopPanel", 62);
    AddButton(top, "AdditionalBtn", 16, 9, 170);
    AddButton(top, "CloseBtn", 414, 9, 140);
    AddButton(top, "OrderBtn", 564, 9, 140);
    QWidget* select = AddPanel("SelectRow", 28);
    // The label spans the full 720 px form width, with its height pinned to the 28 px row.
    QLabel* selectPanel = AddLabel(select, "SelectPanel", 0, 0, 720);
    selectPanel->setFixedHeight(28);
    selectPanel->setAlignment(Qt::AlignCenter);
    QFont bold = selectPanel->font();
    bold.setBold(true);
    selectPanel->setFont(bold);

    QWidget* data = AddPanel("DataPanel", 112);
    auto* list = new QListWidget(data);
    Register("ValueList", list);
    // ValueList is registered by name, placed at the right edge of the data panel.
    list->setGeometry(560, 6, 150, 100);

    QWidget* ref = AddPanel("RefPanel", 92);
    AddLabel(ref, "UREFTitle", 12, 8, -1, true);
    int x = 16;
    for (const char* name : {"SPHEdit", "CYLEdit", "AXISEdit", "HSAEdit", "INKLEdit"}) {
        AddEdit(ref, name, x, 30, 76);
        x += 88;
    }
    AddLabel(ref, "MATLabel", 470, 30);
    AddCombo(ref, "MATBox", 470, 48, 200);

    QWidget* multi = AddPanel("MultiPanel", 112);
    AddLabel(multi, "MultiTitle", 12, 8, -1, true);
    AddLabel(multi, "UTYPLabel", 16, 30);
    AddCombo(multi, "UTypBox", 16, 48, 150);
    x = 184;
    for (const char* name : {"ADD", "TRL", "PRS"}) {
        AddEdit(multi, name, x, 30, 76);
        x += 88;
    }
    auto* group = new QGroupBox(multi);
    Register("STKGroup", group);
    group->setGeometry(460, 8, 240, 96);
    AddRadio(group, "STK_A_Btn", 12, 22, 200);
    AddRadio(group, "STK_B_Btn", 12, 46, 200);
    AddRadio(group, "STK_None_Btn", 12, 70, 200);

    QWidget* order = AddPanel("OrderPanel", 100);
    AddLabel(order, "OrderTitle", 12, 8, -1, true);
    x = 16;
    // Eight edits step 86 px from 16, so PRS1Edit ends at 692, within the 720 px width.
    for (const char* name : {"ASEdit", "R0FLEdit", "R0STEdit", "DGEdit", "DPTFLEdit", "DPTSTEdit", "AGEdit",
                             "PRS1Edit"}) {
        AddEdit(order, name, x, 30, 74);
        x += 86;
    }
    AddStretch();

    On(Get<QComboBox>("UTypBox"), &QComboBox::activated, [this] { m_logic.UTypBoxChange(); });
    // Picking a material takes the same InputChange path as typing in the listed edits.
    On(Get<QComboBox>("MATBox"), &QComboBox::activated, [this] { m_logic.InputChange(); });
    On(Get<QPushButton>("AdditionalBtn"), &QPushButton::clicked, [this] { m_logic.AdditionalBtnClick(); });
    On(Get<QPushButton>("OrderBtn"), &QPushButton::clicked, [this] { m_logic.OrderBtnClick(); });
    connect(Get<QPushButton>("CloseBtn"), &QPushButton::clicked, this, &QDialog::reject);
    ApplyModel();
}

// Forwards the flag, then calls ApplyModel again after the change.
void TURefForm::SetNewData(bool on)
{
    m_logic.SetNewData(on);
    ApplyModel();
}

void TURefForm::FieldExitEvent(const QString& name)
{
    static const QStringList kExits{"SPHEdit", "CYLEdit", "AXISEdit", "HSAEdit", "INKLEdit", "MATBox",
                                    "UTypBox", "ADD", "TRL", "PRS", "ASEdit", "R0FLEdit", "R0STEdit",
                                    "DPTFLEdit", "DGEdit", "DPTSTEdit", "AGEdit", "PRS1Edit"};
    if (kExits.contains(name)) m_logic.FieldExit(name);
}

void TURefForm::EditChangedEvent(const QString& name)
{
    // AXISEdit is absent, so axis edits act only through FieldExit when the field is left.
    static const QStringList kChanges{"SPHEdit", "CYLEdit", "HSAEdit", "INKLEdit"};
    if (kChanges.contains(name)) m_logic.InputChange();
}

}  // namespace kepo
