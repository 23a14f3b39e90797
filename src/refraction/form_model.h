// The controls of a refraction dialog as plain values: what each control
// shows (text, items, selection, check mark), whether it is visible, enabled
// and highlighted, and the form's caption, height and focus. The dialog logic
// works on this model only; the window classes copy typed values into it and
// apply it to their widgets.
#pragma once

#include <QList>
#include <QString>
#include <QStringList>

namespace kepo {

enum class TControlKind {
    Edit,        // line edit; `label` is the caption of its label
    ComboBox,    // `items`, `itemIndex`; editable boxes keep a typed `text`
    CheckBox,    // `text` caption, `checked`
    RadioButton, // `text` caption, `checked`
    Button,      // `text` caption
    Label,       // `text` caption
    Panel,       // `height` (-1: natural), `text` unused
    SpinButton,
    ListBox,     // `items`
    DataCaption, // header label of a data field: `text`, position x/y
    DataValue,   // header value of a data field: `text`, position x/y
};

struct TControlState {
    QString name;
    TControlKind kind = TControlKind::Edit;
    QString text;
    QString label;          // edits: caption of the label beside them
    QString placeholder;    // combo boxes and edits: text shown while empty
    QStringList items;
    int itemIndex = -1;
    int tag = 0;            // normalisation rule of an edit (see RefractionTagRule)
    int height = -1;        // panels
    int x = 0;              // data-field labels
    int y = 0;
    bool visible = true;
    bool enabled = true;
    bool checked = false;
    bool readOnly = false;
    bool editable = false;  // combo box with typed text
    bool highlighted = false;
    bool alert = false;        // warning colours (red panel)
    bool leftAligned = true;   // data-field values
    bool bold = false;         // data-field values
};

class TFormModel {
public:
    TControlState& Add(const QString& name, TControlKind kind);
    TControlState& Edit(const QString& name, int tag, const QString& label = QString());
    TControlState& Combo(const QString& name, const QStringList& items = {});
    TControlState& Check(const QString& name, const QString& caption);
    void Remove(const QString& name);

    bool Has(const QString& name) const { return Find(name) != nullptr; }
    TControlState* Find(const QString& name);
    const TControlState* Find(const QString& name) const;
    // The named control; a name the form does not hold is a programming
    // fault (std::logic_error).
    TControlState& C(const QString& name);
    const TControlState& C(const QString& name) const;
    const QList<TControlState>& Controls() const { return m_controls; }

    // Shown text: an edit's or editable box's text, a fixed box's selected item.
    QString Text(const QString& name) const;
    void SetText(const QString& name, const QString& text);
    bool Visible(const QString& name) const { return C(name).visible; }
    void Show(const QString& name, bool visible = true) { C(name).visible = visible; }
    void Hide(const QString& name) { C(name).visible = false; }
    void ShowAll(const QStringList& names, bool visible);
    bool Checked(const QString& name) const { return C(name).checked; }
    void SetChecked(const QString& name, bool checked) { C(name).checked = checked; }
    void Enable(const QString& name, bool enabled = true) { C(name).enabled = enabled; }

    // Combo boxes.
    void SetItems(const QString& name, const QStringList& items, int selected = -1);
    void Select(const QString& name, int index);
    // Selects the item with this text (no selection when absent); an editable
    // box takes the text in any case.
    void SelectText(const QString& name, const QString& text);

    void SetFocus(const QString& name) { focus = name; }

    QString caption;     // window caption
    int height = 0;      // window height
    QString focus;       // control to focus after the handler (empty: leave)
    int beeps = 0;       // system beeps sounded so far
    bool closeRequested = false;   // the handler ends the dialog

private:
    QList<TControlState> m_controls;
};

}  // namespace kepo
