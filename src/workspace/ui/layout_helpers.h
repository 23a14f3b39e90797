// Small builders shared by the layout files of TFormLT.
#pragma once

#include "workspace/ui/main_window_widgets.h"

#include <QGridLayout>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QStackedWidget>

namespace kepo {

inline QLabel* MakeLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = new QLabel(caption, parent);
    l->setObjectName(name);
    return l;
}

// The part of an edit's name after its "Edit" prefix ("MEditr0" -> "r0").
inline QString FieldStem(const QString& editName)
{
    const qsizetype i = editName.indexOf("dit", 0, Qt::CaseInsensitive);
    return i >= 0 ? editName.mid(i + 3) : editName;
}

// One value row: caption label, field, spin button, unit.
inline QLineEdit* AddField(QGridLayout* grid, int row, int col, const QString& editName, const QString& caption,
                    const QString& unit = QString(), bool spin = true, const QString& spinName = QString())
{
    QWidget* parent = grid->parentWidget();
    auto* label = MakeLabel(parent, "Lbl" + editName, caption);
    auto* edit = new QLineEdit(parent);
    edit->setObjectName(editName);
    edit->setFixedWidth(66);
    edit->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    label->setBuddy(edit);
    grid->addWidget(label, row, col * 4);
    grid->addWidget(edit, row, col * 4 + 1);
    if (spin) {
        const QString name = spinName.isEmpty() ? "SpinButt" + FieldStem(editName) : spinName;
        grid->addWidget(new TSpinButton(name, parent), row, col * 4 + 2);
        edit->setProperty("kepoSpin", name);   // the spin button follows the field
    }
    if (!unit.isEmpty()) grid->addWidget(MakeLabel(parent, "LblUnit" + editName, unit), row, col * 4 + 3);
    // Unit columns keep one width, so the columns of a box line up.
    grid->setColumnMinimumWidth(col * 4 + 3, 30);
    return edit;
}

inline QGridLayout* FieldGrid(QWidget* parent)
{
    auto* g = new QGridLayout(parent);
    g->setContentsMargins(12, 10, 12, 10);
    g->setHorizontalSpacing(6);
    g->setVerticalSpacing(5);
    g->setColumnStretch(12, 1);
    return g;
}

inline QGroupBox* FieldBox(QWidget* parent, const QString& name, const QString& caption, QGridLayout** grid)
{
    auto* box = new QGroupBox(caption, parent);
    box->setObjectName(name);
    *grid = FieldGrid(box);
    return box;
}

// A layout that fills its widget edge to edge.
template <class Layout>
inline Layout* FlushLayout(QWidget* widget)
{
    auto* layout = new Layout(widget);
    layout->setContentsMargins(0, 0, 0, 0);
    return layout;
}

inline QWidget* Sheet(const QString& name, const QString& caption)
{
    auto* w = new QWidget;
    w->setObjectName(name);
    if (!caption.isEmpty()) w->setProperty("caption", caption);   // sheet caption, localizable
    return w;
}

inline QStackedWidget* InnerPages(QWidget* parent, const QString& name)
{
    auto* s = new QStackedWidget(parent);
    s->setObjectName(name);
    return s;
}

inline QLabel* WarningLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = MakeLabel(parent, name, caption);
    l->setProperty("kepoWarning", true);
    l->hide();
    return l;
}

inline QLabel* TitleLabel(QWidget* parent, const QString& name, const QString& caption)
{
    auto* l = MakeLabel(parent, name, caption);
    l->setProperty("kepoTitle", true);
    l->setMinimumWidth(150);
    return l;
}


}  // namespace kepo
