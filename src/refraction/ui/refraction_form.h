// Base of the refraction dialog windows: builds controls named after the
// model's controls, copies typed values into the form model, runs a logic
// handler and applies the model back (only what changed, so texts the
// language file put on the controls stay unless the logic changes them).
#pragma once

#include "refraction/refraction_dialog.h"

#include <QDialog>
#include <QHash>

#include <functional>

class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QVBoxLayout;

namespace kepo {

class TRefractionForm : public QDialog {
    Q_OBJECT
public:
    // Difference between the window heights the logic sets and the client height.
    static constexpr int kFrameHeight = 34;

    TRefractionDialogLogic& Logic() { return m_logic; }

    // Before each showing: the settings file (data fields of the current
    // language), the value list and the main-window context.
    void SetIniName(const QString& path);
    // The same with the language code of the data fields ("DEU", "ENG", ...).
    void SetIniName(const QString& path, const QString& languageCode);
    void SetValueList(const QStringList& lines);
    void SetTorisch(bool on) { m_logic.SetTorisch(on); }
    void SetFeature(const QString& feature) { m_logic.SetFeature(feature); }

    // The widget of a model control (null when it has none).
    QWidget* Control(const QString& name) const { return m_widgets.value(name.toLower()); }
    QLabel* EditLabel(const QString& name) const { return m_labels.value(name.toLower()); }
    template <typename T>
    T* Get(const QString& name) const { return qobject_cast<T*>(Control(name)); }

    // Reads the controls into the model, runs the handler and applies the
    // model; a failure is shown and logged, the form stays as it was after
    // the handler's last step.
    void Run(const std::function<void()>& handler);
    // Writes the model to the controls.
    void ApplyModel();

protected:
    TRefractionForm(TRefractionDialogLogic& logic, const QString& formName, int clientWidth, QWidget* parent);

    // Layout helpers: panels stacked top to bottom, controls placed inside.
    QWidget* AddPanel(const QString& name, int designHeight, bool stretch = false);
    QLineEdit* AddEdit(QWidget* panel, const QString& name, int x, int y, int w = 70);
    QComboBox* AddCombo(QWidget* panel, const QString& name, int x, int y, int w);
    QCheckBox* AddCheck(QWidget* panel, const QString& name, int x, int y, int w);
    QRadioButton* AddRadio(QWidget* panel, const QString& name, int x, int y, int w);
    QPushButton* AddButton(QWidget* panel, const QString& name, int x, int y, int w, int h = 44);
    QLabel* AddLabel(QWidget* panel, const QString& name, int x, int y, int w = -1, bool title = false);
    void Register(const QString& name, QWidget* w);
    // Free space between the panels above and those added after.
    void AddStretch();
    // Runs a handler on a signal of the named control.
    template <typename Sender, typename Signal>
    void On(Sender* sender, Signal signal, std::function<void()> handler)
    {
        connect(sender, signal, this, [this, handler] { Run(handler); });
    }

    // Handlers of the dialog: field entered/left, edits changed by typing.
    virtual void FieldExitEvent(const QString& name) { (void)name; }
    virtual void EditChangedEvent(const QString& name) { (void)name; }
    // Every showing (FormActivate) and closing (FormClose).
    virtual void ActivateEvent() {}
    virtual void CloseEvent() {}

    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void done(int result) override;

    QWidget* DataPanel() const { return m_dataPanel; }

private:
    void ApplyControl(const TControlState& c, TControlState* applied);
    void RemoveStaleDataLabels();

    TRefractionDialogLogic& m_logic;
    int m_clientWidth;
    QVBoxLayout* m_layout = nullptr;
    QWidget* m_dataPanel = nullptr;
    QHash<QString, QWidget*> m_widgets;      // by lower-case name
    QHash<QString, QLabel*> m_labels;        // labels of edits
    QHash<QString, int> m_designHeights;     // panels
    QHash<QString, TControlState> m_applied; // what the controls show
    QString m_appliedCaption;
    int m_appliedHeight = -1;
    bool m_running = false;
};

}  // namespace kepo
