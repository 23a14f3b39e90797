// TUeberClForm (final lens over a worn lens) and TURefForm (over-refraction
// over the stored fitting lens): thin windows over their logic.
#pragma once

#include "refraction/overrefraction_logic.h"
#include "refraction/ui/refraction_form.h"

namespace kepo {

class TUeberClForm : public TRefractionForm {
    Q_OBJECT
public:
    explicit TUeberClForm(QWidget* parent = nullptr);
    TUeberClLogic& UeberCl() { return m_logic; }

protected:
    void FieldExitEvent(const QString& name) override;
    void ActivateEvent() override { m_logic.FormActivate(); }

private:
    TUeberClLogic m_logic;
};

class TURefForm : public TRefractionForm {
    Q_OBJECT
public:
    explicit TURefForm(QWidget* parent = nullptr);
    TURefLogic& URef() { return m_logic; }
    bool NewData() const { return m_logic.NewData(); }
    void SetNewData(bool on);

protected:
    void FieldExitEvent(const QString& name) override;
    void EditChangedEvent(const QString& name) override;
    void ActivateEvent() override { m_logic.FormActivate(); }
    void CloseEvent() override { m_logic.FormClose(); }

private:
    TURefLogic m_logic;
};

}  // namespace kepo
