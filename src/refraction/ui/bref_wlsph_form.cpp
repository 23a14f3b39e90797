/*
 * Builds the soft-lens refraction dialog and forwards its events to the TBRefWLSphLogic member.
 * Button and spin clicks, combo activation, field exits and edit changes each reach their own
 * logic handler. Exits and changes are first filtered by control name.
 */
#include "refraction/ui/bref_wlsph_form.h"

#include <QComboBox>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>

namespace kepo {

TBRefWLSphForm::TBRefWLSphForm(QWidget* parent)
    : TRefractionForm(m_logic, QStringLiteral("BRefWLSphForm"), 733, parent)
{
    QWidget* data = AddPanel("DataPanel", 100);
    AddLabel(data, "InfoLabel", 10, 6);

    QWidget* ref = AddPanel("BRefPanel", 118);
    AddLabel(ref, "BREFLabel", 12, 8, -1, true);
    int x = 16;
    // x advances 90 px per edit: SPH 16, CYL 106, A 196, HSA 286, VISUS 376. The second row reuses
    // 16, 106 and 286, so A and VISUS have no counterpart.
    for (const char* name : {"SPHEdit", "CYLEdit", "AEdit", "HSAEdit", "VISUSEdit"}) {
        AddEdit(ref, name, x, 28, 76);
        x += 90;
    }
    AddButton(ref, "ShowBtn", 480, 46, 170, 26);
    AddEdit(ref, "SPH0Edit", 16, 72, 76);
    AddEdit(ref, "CYL0Edit", 106, 72, 76);
    AddEdit(ref, "HSA0Edit", 286, 72, 76);

    QWidget* order = AddPanel("OrderPanel", 150);
    AddLabel(order, "OrderTitle", 12, 6, -1, true);
    AddLabel(order, "TYPLabel", 16, 26);
    AddCombo(order, "TYPBox", 16, 44, 170);
    AddLabel(order, "MATLabel", 200, 26);
    AddCombo(order, "MATBox", 200, 44, 150);
    AddLabel(order, "NWZLabel", 364, 26);
    AddCombo(order, "NWZ", 364, 44, 120);
    AddLabel(order, "ADDLabel", 498, 26);
    AddCombo(order, "ADD", 498, 44, 100);
    x = 16;
    // Eight edits step 77 px from 16, which leaves x at 632. INKLEdit is placed there, and the
    // spin widget follows at 680.
    for (const char* name : {"R0Edit", "DGEdit", "D0Edit", "CSPEdit", "FVEdit", "ICYLEdit", "IAEdit", "TOLERANZEdit"}) {
        AddEdit(order, name, x, 80, 66);
        x += 77;
    }
    AddEdit(order, "INKLEdit", x, 80, 46);
    // The spin is a plain registered widget holding two 12 px tool buttons. Their handlers are
    // connected through the local pointers, not by name.
    auto* spin = new QWidget(order);
    Register("INKLSpinBtn", spin);
    spin->setGeometry(x + 48, 98, 20, 24);
    auto* up = new QToolButton(spin);
    up->setArrowType(Qt::UpArrow);
    up->setGeometry(0, 0, 20, 12);
    auto* down = new QToolButton(spin);
    down->setArrowType(Qt::DownArrow);
    down->setGeometry(0, 12, 20, 12);

    AddStretch();
    QWidget* bottom = AddPanel("BottomPanel", 58);
    // The ID selector matches only a widget named BottomPanel, not its child buttons.
    bottom->setStyleSheet(QStringLiteral("QWidget#BottomPanel{background:white;}"));
    AddButton(bottom, "CloseBtn", 427, 7, 140);
    AddButton(bottom, "OrderBtn", 577, 7, 140);

    On(Get<QComboBox>("TYPBox"), &QComboBox::activated, [this] { m_logic.TYPBoxSelect(); });
    On(up, &QToolButton::clicked, [this] { m_logic.INKLSpinBtnUpClick(); });
    On(down, &QToolButton::clicked, [this] { m_logic.INKLSpinBtnDownClick(); });
    On(Get<QPushButton>("ShowBtn"), &QPushButton::clicked, [this] { m_logic.ShowBtnClick(); });
    On(Get<QPushButton>("OrderBtn"), &QPushButton::clicked, [this] { m_logic.OrderBtnClick(); });
    connect(Get<QPushButton>("CloseBtn"), &QPushButton::clicked, this, &QDialog::reject);
    ApplyModel();
}

void TBRefWLSphForm::FieldExitEvent(const QString& name)
{
    static const QStringList kExits{"SPHEdit", "CYLEdit", "AEdit", "HSAEdit", "VISUSEdit", "MATBox"};
    if (kExits.contains(name)) m_logic.FieldExit(name);
}

void TBRefWLSphForm::EditChangedEvent(const QString& name)
{
    // Only the sphere edit triggers SPHEditChange, which takes no sender name here.
    if (name == u"SPHEdit") m_logic.SPHEditChange();
}

}  // namespace kepo
