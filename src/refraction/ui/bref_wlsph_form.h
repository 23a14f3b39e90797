// TBRefWLSphForm: the soft-lens refraction dialog, a thin window over
// TBRefWLSphLogic.
#pragma once

#include "refraction/soft_logic.h"
#include "refraction/ui/refraction_form.h"

namespace kepo {

class TBRefWLSphForm : public TRefractionForm {
    Q_OBJECT
public:
    explicit TBRefWLSphForm(QWidget* parent = nullptr);
    TBRefWLSphLogic& Soft() { return m_logic; }

protected:
    void FieldExitEvent(const QString& name) override;
    void EditChangedEvent(const QString& name) override;
    void ActivateEvent() override { m_logic.FormActivate(); }
    void CloseEvent() override { m_logic.FormClose(); }

private:
    TBRefWLSphLogic m_logic;
};

}  // namespace kepo
