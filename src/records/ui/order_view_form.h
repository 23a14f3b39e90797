// TOrderViewForm: the order view dialog. Shows the order values of the lens,
// the return option, the trial-lens choice, commission and fitter, and puts
// the lens on the order list.
#pragma once

#include "records/order_view_logic.h"
#include "refraction/ui/refraction_form.h"

namespace kepo {

class TOrderViewForm : public TRefractionForm {
    Q_OBJECT
public:
    explicit TOrderViewForm(QWidget* parent = nullptr);

    TOrderViewLogic& OrderView() { return m_view; }
    void SetAcl(bool acl);
    void SetContext(const TOrderViewContext& context) { m_view.SetContext(context); }

protected:
    void ActivateEvent() override;
    void CloseEvent() override { m_view.FormClose(); }

private:
    TOrderViewLogic m_view;
};

}  // namespace kepo
