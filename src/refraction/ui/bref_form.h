// TBRefForm: the spectacle-refraction dialog (trial lens, or final lens when
// Acl is off). Thin window over TBRefLogic.
#pragma once

#include "refraction/bref_logic.h"
#include "refraction/ui/refraction_form.h"

namespace kepo {

class TBRefForm : public TRefractionForm {
    Q_OBJECT
public:
    explicit TBRefForm(QWidget* parent = nullptr);

    TBRefLogic& BRef() { return m_bref; }
    bool Acl() const { return m_bref.Acl(); }
    void SetAcl(bool acl);
    void ResetInputFields();

protected:
    void FieldExitEvent(const QString& name) override;
    void EditChangedEvent(const QString& name) override;
    void ActivateEvent() override { m_bref.FormActivate(); }
    void CloseEvent() override { m_bref.FormClose(); }

private:
    TBRefLogic m_bref;
};

}  // namespace kepo
