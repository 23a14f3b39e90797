/*
 * Holds a dialog's controls in one list, looked up by case-insensitive name. Add creates a control
 * or, for a name already present, only changes its kind and keeps its other state, and Edit, Combo
 * and Check then set their kind's fields on that entry. C resolves a name and throws for a missing
 * one, and the text and selection methods keep a combo box's itemIndex and an editable box's text
 * in step.
 */
#include "refraction/form_model.h"

#include <stdexcept>

namespace kepo {

TControlState& TFormModel::Add(const QString& name, TControlKind kind)
{
    // Names match case-insensitively, so "SPHEdit" and "sphedit" are one control; re-adding keeps
    // its text, items and flags.
    if (TControlState* existing = Find(name)) {
        existing->kind = kind;
        return *existing;
    }
    TControlState c;
    c.name = name;
    c.kind = kind;
    m_controls.append(c);
    return m_controls.last();
}

TControlState& TFormModel::Edit(const QString& name, int tag, const QString& label)
{
    TControlState& c = Add(name, TControlKind::Edit);
    c.tag = tag;
    c.label = label;
    return c;
}

TControlState& TFormModel::Combo(const QString& name, const QStringList& items)
{
    TControlState& c = Add(name, TControlKind::ComboBox);
    c.items = items;
    return c;
}

TControlState& TFormModel::Check(const QString& name, const QString& caption)
{
    TControlState& c = Add(name, TControlKind::CheckBox);
    c.text = caption;
    return c;
}

void TFormModel::Remove(const QString& name)
{
    for (qsizetype i = 0; i < m_controls.size(); ++i) {
        // Stops at the first match; Add is the only way entries enter the list and never appends a
        // second entry for a name.
        if (m_controls[i].name.compare(name, Qt::CaseInsensitive) == 0) {
            m_controls.removeAt(i);
            return;
        }
    }
}

TControlState* TFormModel::Find(const QString& name)
{
    for (TControlState& c : m_controls)
        if (c.name.compare(name, Qt::CaseInsensitive) == 0) return &c;
    return nullptr;
}

const TControlState* TFormModel::Find(const QString& name) const
{
    // The non-const lookup changes nothing, so casting away const here only reuses it.
    return const_cast<TFormModel*>(this)->Find(name);
}

TControlState& TFormModel::C(const QString& name)
{
    if (TControlState* c = Find(name)) return *c;
    throw std::logic_error("form has no control " + name.toStdString());
}

const TControlState& TFormModel::C(const QString& name) const
{
    return const_cast<TFormModel*>(this)->C(name);
}

QString TFormModel::Text(const QString& name) const
{
    const TControlState& c = C(name);
    // A fixed box shows its selected item; an index of -1 or past the list gives an empty text.
    if (c.kind == TControlKind::ComboBox && !c.editable)
        return c.itemIndex >= 0 && c.itemIndex < c.items.size() ? c.items[c.itemIndex] : QString();
    return c.text;
}

void TFormModel::SetText(const QString& name, const QString& text)
{
    TControlState& c = C(name);
    // Combo boxes go through SelectText, so a fixed box given a text it does not list ends with no
    // selection.
    if (c.kind == TControlKind::ComboBox) {
        SelectText(name, text);
        return;
    }
    c.text = text;
}

void TFormModel::ShowAll(const QStringList& names, bool visible)
{
    for (const QString& n : names) Show(n, visible);
}

void TFormModel::SetItems(const QString& name, const QStringList& items, int selected)
{
    TControlState& c = C(name);
    c.items = items;
    Select(name, selected);
}

void TFormModel::Select(const QString& name, int index)
{
    TControlState& c = C(name);
    // Any index outside the list, e.g. 5 with three items, becomes -1; an editable box then clears
    // its text.
    c.itemIndex = index >= 0 && index < c.items.size() ? index : -1;
    if (c.editable) c.text = c.itemIndex >= 0 ? c.items[c.itemIndex] : QString();
}

void TFormModel::SelectText(const QString& name, const QString& text)
{
    TControlState& c = C(name);
    // indexOf matches exactly and case-sensitively, unlike control names; a miss gives -1.
    c.itemIndex = int(c.items.indexOf(text));
    if (c.editable) c.text = text;
}

}  // namespace kepo
