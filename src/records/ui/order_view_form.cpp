/*
 * Builds the order view dialog from named widgets in stacked panels (data, selection, entry and
 * buttons) and forwards every user action to the TOrderViewLogic member, which holds the state.
 * ApplyModel copies that state into the widgets, so it runs after construction and again after
 * each ACL change. On activation the logic's FormActivate runs before FormShow, and closing hands
 * over to FormClose.
 */
#include "records/ui/order_view_form.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QPushButton>

namespace kepo {

TOrderViewForm::TOrderViewForm(QWidget* parent) : TRefractionForm(m_view, QStringLiteral("OrderViewForm"), 600, parent)
{
    QWidget* data = AddPanel("DataPanel", 104);
    AddLabel(data, "OrderVLabel", 10, 6);

    QWidget* select = AddPanel("SelectPanel", 80);
    AddRadio(select, "WithButton", 16, 10, 260);
    AddRadio(select, "WithOutButton", 16, 40, 260);
    AddCheck(select, "ACLBox", 300, 10, 280);

    QWidget* entry = AddPanel("EntryPanel", 64);
    AddEdit(entry, "RGPComEdit", 16, 6, 270);
    AddLabel(entry, "FitterLabel", 310, 6, 270);
    AddCombo(entry, "FitterBox", 310, 24, 270);

    // The stretch sits between the entry panel and the button panel, so extra height goes there
    // and the buttons stay at the bottom.
    AddStretch();
    QWidget* bottom = AddPanel("ButtonPanel", 64);
    AddButton(bottom, "CloseBtn", 16, 10, 150);
    AddButton(bottom, "ListBtn", 354, 10, 230)->setProperty("kepoPrimary", true);

    On(Get<QCheckBox>("ACLBox"), &QCheckBox::clicked, [this] { m_view.ACLBoxClick(); });
    On(Get<QPushButton>("ListBtn"), &QPushButton::clicked, [this] { m_view.ListBtnClick(); });
    connect(Get<QPushButton>("CloseBtn"), &QPushButton::clicked, this, &QDialog::reject);
    ApplyModel();
}

// The caption and the option texts depend on the ACL flag, so the widgets are refreshed from the
// model right after the flag changes.
void TOrderViewForm::SetAcl(bool acl)
{
    m_view.SetAcl(acl);
    ApplyModel();
}

void TOrderViewForm::ActivateEvent()
{
    m_view.FormActivate();
    m_view.FormShow();
}

}  // namespace kepo
