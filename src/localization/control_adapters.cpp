/*
 * Reads and writes the user-visible texts of Qt controls through free functions grouped by kind of
 * text: caption, tool tip, edit text, item lists, column headers, tree nodes, memo lines, and
 * navigation-bar pages and buttons. Each Has* function decides whether a control offers that text.
 * The matching getter and setter pick the concrete Qt call by trying qobject_casts in a fixed
 * order, so Has*, getter and setter must keep the same order of cases to agree on which text they
 * address. Other controls join in through a "caption" or "items" property, or through invokable
 * methods found by signature. OwnedComponents lists the named objects a window holds, for callers
 * to walk.
 */
#include "localization/control_adapters.h"

#include <QAbstractButton>
#include <QAbstractItemModel>
#include <QAbstractItemView>
#include <QAction>
#include <QButtonGroup>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QMenu>
#include <QMetaMethod>
#include <QPlainTextEdit>
#include <QStackedWidget>
#include <QTabWidget>
#include <QTableWidget>
#include <QTextEdit>
#include <QToolBox>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QWidget>

#include <algorithm>

namespace kepo::adapters {
namespace {

// Tab widget holding page w, or null.
QTabWidget* tabWidgetOf(QWidget* w)
{
    // A tab page is a child of the tab widget's internal stack, so the tab widget is the page's
    // grandparent; indexOf confirms that w really is one of its pages and not some other
    // descendant.
    QWidget* stack = w->parentWidget();
    auto* tabs = qobject_cast<QTabWidget*>(stack ? stack->parentWidget() : nullptr);
    return tabs && tabs->indexOf(w) >= 0 ? tabs : nullptr;
}

// Returns the nearest QToolBox above w within the same window, but only when w is itself one of
// its pages. The walk climbs because a page need not be the box's direct child, and it stops at
// the first tool box or at a window boundary.
QToolBox* toolBoxOf(QWidget* w)
{
    for (QWidget* p = w->parentWidget(); p; p = p->parentWidget()) {
        if (auto* box = qobject_cast<QToolBox*>(p))
            return box->indexOf(w) >= 0 ? box : nullptr;
        if (p->isWindow())
            break;
    }
    return nullptr;
}

// The label whose buddy is w (a labelled edit).
QLabel* labelOf(QObject* o)
{
    // Labels are excluded so that a label is never captioned through another label's buddy link.
    auto* w = qobject_cast<QWidget*>(o);
    if (!w || qobject_cast<QLabel*>(o) || !w->window())
        return nullptr;
    // Searches every label in w's window; when several labels have w as buddy, the first one found
    // wins.
    const auto labels = w->window()->findChildren<QLabel*>();
    for (QLabel* l : labels)
        if (l->buddy() == w)
            return l;
    return nullptr;
}

// True only for a QString-typed property, static or dynamic; a missing property gives an invalid
// QVariant and so false.
bool hasStringProperty(QObject* o, const char* name)
{
    const QVariant v = o->property(name);
    return v.isValid() && v.metaType().id() == QMetaType::QString;
}

// Radio group: a group box with a button group among its children.
QButtonGroup* radioGroupOf(QObject* o)
{
    // Only a group box qualifies, and only a QButtonGroup that is its direct child counts.
    if (!qobject_cast<QGroupBox*>(o))
        return nullptr;
    return o->findChild<QButtonGroup*>(QString(), Qt::FindDirectChildrenOnly);
}

// Button order shared by Items and SetItem, so index i means the same button in both.
QList<QAbstractButton*> radioButtons(QButtonGroup* g)
{
    QList<QAbstractButton*> buttons = g->buttons();
    // When every button has a non-negative id, the buttons are sorted by ascending id. An empty
    // group, or any button with a negative id (as QButtonGroup assigns to buttons added without
    // one), keeps the order buttons() returns.
    bool byId = !buttons.isEmpty();
    for (QAbstractButton* b : buttons)
        byId = byId && g->id(b) >= 0;
    if (byId) {
        std::sort(buttons.begin(), buttons.end(),
                  [g](QAbstractButton* a, QAbstractButton* b) { return g->id(a) < g->id(b); });
        for (int i = 0; i < buttons.size(); ++i)
            if (g->id(buttons[i]) != i)
                return buttons;   // ids not 0..n-1: the group's order
    }
    return buttons;
}

// Returns the item model of a generic item view, whose horizontal header supplies the column
// titles. Tree and table widgets are excluded because Columns and SetColumn handle them through
// their header items, and list views are excluded too. A view without a model yields null, so
// HasColumns is false for it.
QAbstractItemModel* headerModel(QObject* o)
{
    if (qobject_cast<QTreeWidget*>(o) || qobject_cast<QTableWidget*>(o))
        return nullptr;
    auto* view = qobject_cast<QAbstractItemView*>(o);
    if (!view || qobject_cast<QListView*>(o))
        return nullptr;
    return view->model();
}

bool hasMethod(QObject* o, const char* signature)
{
    return o->metaObject()->indexOfMethod(QMetaObject::normalizedSignature(signature)) >= 0;
}

}  // namespace

// Covers the same kinds Caption and SetCaption handle; a plain widget counts only when it is a
// window, a tab or tool-box page, or the buddy of a label.
bool HasCaption(QObject* o)
{
    if (auto* w = qobject_cast<QWidget*>(o)) {
        if (w->isWindow() || qobject_cast<QLabel*>(o) || qobject_cast<QAbstractButton*>(o)
            || qobject_cast<QGroupBox*>(o) || tabWidgetOf(w) || toolBoxOf(w))
            return true;
    }
    if (qobject_cast<QAction*>(o) || hasStringProperty(o, "caption"))
        return true;
    return labelOf(o) != nullptr;
}

QString Caption(QObject* o)
{
    // QMenu is tested before isWindow because a menu is a top-level widget, and its caption is its
    // title, not its window title.
    if (auto* w = qobject_cast<QWidget*>(o)) {
        if (auto* menu = qobject_cast<QMenu*>(o))
            return menu->title();
        if (w->isWindow())
            return w->windowTitle();
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->text();
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->text();
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return g->title();
        // A page widget without text of its own takes the text of its tab or tool-box item.
        if (QTabWidget* tabs = tabWidgetOf(w))
            return tabs->tabText(tabs->indexOf(w));
        if (QToolBox* box = toolBoxOf(w))
            return box->itemText(box->indexOf(w));
    }
    if (auto* a = qobject_cast<QAction*>(o))
        return a->text();
    // Checked after the built-in kinds, so a label or button that also has a "caption" property
    // still uses its own text.
    if (hasStringProperty(o, "caption"))
        return o->property("caption").toString();
    // Last resort: an edit that is a label's buddy reports that label's text.
    if (QLabel* l = labelOf(o))
        return l->text();
    return QString();
}

void SetCaption(QObject* o, const QString& text)
{
    if (auto* w = qobject_cast<QWidget*>(o)) {
        // Same case order as Caption, so the text written here is the one Caption reads back.
        if (auto* menu = qobject_cast<QMenu*>(o))
            return menu->setTitle(text);
        if (w->isWindow())
            return w->setWindowTitle(text);
        if (auto* l = qobject_cast<QLabel*>(o))
            return l->setText(text);
        if (auto* b = qobject_cast<QAbstractButton*>(o))
            return b->setText(text);
        if (auto* g = qobject_cast<QGroupBox*>(o))
            return g->setTitle(text);
        if (QTabWidget* tabs = tabWidgetOf(w))
            return tabs->setTabText(tabs->indexOf(w), text);
        if (QToolBox* box = toolBoxOf(w))
            return box->setItemText(box->indexOf(w), text);
    }
    if (auto* a = qobject_cast<QAction*>(o))
        return a->setText(text);
    if (hasStringProperty(o, "caption")) {
        o->setProperty("caption", text);
        return;
    }
    // Writing the caption of a labelled edit changes the label, not the edit.
    if (QLabel* l = labelOf(o))
        l->setText(text);
}

bool HasHint(QObject* o)
{
    // Every widget and action has a tool tip, so any of them qualifies, even with an empty one.
    return qobject_cast<QWidget*>(o) || qobject_cast<QAction*>(o);
}

QString Hint(QObject* o)
{
    if (auto* w = qobject_cast<QWidget*>(o))
        return w->toolTip();
    if (auto* a = qobject_cast<QAction*>(o))
        return a->toolTip();
    return QString();
}

void SetHint(QObject* o, const QString& text)
{
    if (auto* w = qobject_cast<QWidget*>(o))
        w->setToolTip(text);
    else if (auto* a = qobject_cast<QAction*>(o))
        a->setToolTip(text);
}

bool HasText(QObject* o)
{
    // Only single-line edits and combo boxes count; text edits are handled as memos.
    return qobject_cast<QLineEdit*>(o) || qobject_cast<QComboBox*>(o);
}

QString Text(QObject* o)
{
    if (auto* e = qobject_cast<QLineEdit*>(o))
        return e->text();
    // For a combo box this is the current text, whether typed or selected.
    if (auto* c = qobject_cast<QComboBox*>(o))
        return c->currentText();
    return QString();
}

void SetText(QObject* o, const QString& text)
{
    if (auto* e = qobject_cast<QLineEdit*>(o)) {
        e->setText(text);
    } else if (auto* c = qobject_cast<QComboBox*>(o)) {
        // An editable combo takes the text as typed. A non-editable one can only select an
        // existing item whose text matches exactly and case-sensitively, and it is left unchanged
        // when none matches.
        if (c->isEditable())
            c->setEditText(text);
        else if (const int i = c->findText(text); i >= 0)
            c->setCurrentIndex(i);
    }
}

bool HasItems(QObject* o)
{
    if (qobject_cast<QComboBox*>(o) || radioGroupOf(o))
        return true;
    // A custom control qualifies by having a QStringList-typed "items" property.
    const QVariant v = o->property("items");
    return v.isValid() && v.metaType().id() == QMetaType::QStringList;
}

QStringList Items(QObject* o)
{
    QStringList list;
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        for (int i = 0; i < c->count(); ++i)
            list.append(c->itemText(i));
    } else if (QButtonGroup* g = radioGroupOf(o)) {
        for (QAbstractButton* b : radioButtons(g))
            list.append(b->text());
    } else if (HasItems(o)) {
        list = o->property("items").toStringList();
    }
    return list;
}

bool SetItem(QObject* o, int index, const QString& text)
{
    // Negative indexes and indexes past the end return false and change nothing.
    if (index < 0)
        return false;
    if (auto* c = qobject_cast<QComboBox*>(o)) {
        if (index >= c->count())
            return false;
        c->setItemText(index, text);
        return true;
    }
    if (QButtonGroup* g = radioGroupOf(o)) {
        const auto buttons = radioButtons(g);
        if (index >= buttons.size())
            return false;
        buttons[index]->setText(text);
        return true;
    }
    if (HasItems(o)) {
        // The property is read as a copy, changed, and written back as a whole list in one
        // setProperty call.
        QStringList list = o->property("items").toStringList();
        if (index >= list.size())
            return false;
        list[index] = text;
        o->setProperty("items", list);
        return true;
    }
    return false;
}

bool HasColumns(QObject* o)
{
    return qobject_cast<QTreeWidget*>(o) || qobject_cast<QTableWidget*>(o) || headerModel(o);
}

QStringList Columns(QObject* o)
{
    QStringList list;
    // One entry per column from the header item, so the list length equals columnCount.
    if (auto* t = qobject_cast<QTreeWidget*>(o)) {
        for (int i = 0; i < t->columnCount(); ++i)
            list.append(t->headerItem()->text(i));
    } else if (auto* t = qobject_cast<QTableWidget*>(o)) {
        for (int i = 0; i < t->columnCount(); ++i) {
            // A column without a header item gives an empty string, so later columns keep their
            // positions.
            QTableWidgetItem* item = t->horizontalHeaderItem(i);
            list.append(item ? item->text() : QString());
        }
    } else if (QAbstractItemModel* m = headerModel(o)) {
        for (int i = 0; i < m->columnCount(); ++i)
            list.append(m->headerData(i, Qt::Horizontal).toString());
    }
    return list;
}

bool SetColumn(QObject* o, int index, const QString& text)
{
    if (index < 0)
        return false;
    if (auto* t = qobject_cast<QTreeWidget*>(o)) {
        if (index >= t->columnCount())
            return false;
        t->headerItem()->setText(index, text);
        return true;
    }
    if (auto* t = qobject_cast<QTableWidget*>(o)) {
        if (index >= t->columnCount())
            return false;
        // A missing header item is created; the table takes ownership of the new item.
        if (QTableWidgetItem* item = t->horizontalHeaderItem(index))
            item->setText(text);
        else
            t->setHorizontalHeaderItem(index, new QTableWidgetItem(text));
        return true;
    }
    if (QAbstractItemModel* m = headerModel(o)) {
        if (index >= m->columnCount())
            return false;
        // The result is the model's own answer, so a model that does not accept header changes
        // yields false.
        return m->setHeaderData(index, Qt::Horizontal, text);
    }
    return false;
}

bool HasNodes(QObject* o)
{
    return qobject_cast<QTreeWidget*>(o) != nullptr;
}

QStringList Nodes(QObject* o)
{
    QStringList list;
    // QTreeWidgetItemIterator visits items in pre-order, including collapsed children, and column
    // 0 text is taken. For root A with children A1 and A2, followed by root B, the list is A, A1,
    // A2, B.
    if (auto* t = qobject_cast<QTreeWidget*>(o))
        for (QTreeWidgetItemIterator it(t); *it; ++it)
            list.append((*it)->text(0));
    return list;
}

bool SetNode(QObject* o, int index, const QString& text)
{
    auto* t = qobject_cast<QTreeWidget*>(o);
    if (!t || index < 0)
        return false;
    int i = 0;
    // Counts items in the same pre-order as Nodes, so in the example above index 2 renames A2; an
    // index past the last item returns false.
    for (QTreeWidgetItemIterator it(t); *it; ++it, ++i)
        if (i == index) {
            (*it)->setText(0, text);
            return true;
        }
    return false;
}

bool IsMemo(QObject* o)
{
    return qobject_cast<QPlainTextEdit*>(o) || qobject_cast<QTextEdit*>(o);
}

QStringList MemoLines(QObject* o)
{
    QString text;
    if (auto* e = qobject_cast<QPlainTextEdit*>(o))
        text = e->toPlainText();
    else if (auto* e = qobject_cast<QTextEdit*>(o))
        text = e->toPlainText();
    // Without this, an empty memo would give one empty line, since splitting an empty string
    // yields one empty element.
    if (text.isEmpty())
        return {};
    // Splits on line feeds only, so a memo holding "a\nb" gives "a" and "b".
    return text.split(u'\n');
}

bool HasPages(QObject* o)
{
    // A custom control joins by having a method with exactly the signature pageCount();
    // indexOfMethod finds slots, signals and Q_INVOKABLE methods.
    return qobject_cast<QToolBox*>(o) || hasMethod(o, "pageCount()");
}

int PageCount(QObject* o)
{
    if (auto* box = qobject_cast<QToolBox*>(o))
        return box->count();
    // Stays 0 when the method is missing or the call fails, so callers then see no pages.
    int n = 0;
    if (hasMethod(o, "pageCount()"))
        QMetaObject::invokeMethod(o, "pageCount", Qt::DirectConnection, Q_RETURN_ARG(int, n));
    return n;
}

QString PageCaption(QObject* o, int page)
{
    if (auto* box = qobject_cast<QToolBox*>(o))
        return box->itemText(page);
    QString s;
    // Each invocation is guarded by the exact normalized signature, so a method with a different
    // parameter list is never called.
    if (hasMethod(o, "pageCaption(int)"))
        QMetaObject::invokeMethod(o, "pageCaption", Qt::DirectConnection, Q_RETURN_ARG(QString, s),
                                  Q_ARG(int, page));
    return s;
}

void SetPageCaption(QObject* o, int page, const QString& text)
{
    if (auto* box = qobject_cast<QToolBox*>(o))
        return box->setItemText(page, text);
    // Without a matching setPageCaption, the call does nothing.
    if (hasMethod(o, "setPageCaption(int,QString)"))
        QMetaObject::invokeMethod(o, "setPageCaption", Qt::DirectConnection, Q_ARG(int, page),
                                  Q_ARG(QString, text));
}

namespace {
QList<QAbstractButton*> toolBoxButtons(QToolBox* box, int page)
{
    // A page index out of range gives a null widget and so an empty list. Otherwise the list holds
    // every button below the page at any depth, in child order.
    QWidget* w = box->widget(page);
    return w ? w->findChildren<QAbstractButton*>() : QList<QAbstractButton*>();
}
}  // namespace

int ButtonCount(QObject* o, int page)
{
    // The count is recomputed from the page's children on each call, so buttons added or removed
    // since the last call are reflected.
    if (auto* box = qobject_cast<QToolBox*>(o))
        return int(toolBoxButtons(box, page).size());
    int n = 0;
    if (hasMethod(o, "buttonCount(int)"))
        QMetaObject::invokeMethod(o, "buttonCount", Qt::DirectConnection, Q_RETURN_ARG(int, n),
                                  Q_ARG(int, page));
    return n;
}

QString ButtonCaption(QObject* o, int page, int button)
{
    if (auto* box = qobject_cast<QToolBox*>(o)) {
        const auto buttons = toolBoxButtons(box, page);
        // An out-of-range button index gives an empty string rather than failing.
        return button >= 0 && button < buttons.size() ? buttons[button]->text() : QString();
    }
    QString s;
    if (hasMethod(o, "buttonCaption(int,int)"))
        QMetaObject::invokeMethod(o, "buttonCaption", Qt::DirectConnection,
                                  Q_RETURN_ARG(QString, s), Q_ARG(int, page), Q_ARG(int, button));
    return s;
}

void SetButtonCaption(QObject* o, int page, int button, const QString& text)
{
    if (auto* box = qobject_cast<QToolBox*>(o)) {
        const auto buttons = toolBoxButtons(box, page);
        // Out-of-range indexes change nothing.
        if (button >= 0 && button < buttons.size())
            buttons[button]->setText(text);
        return;
    }
    if (hasMethod(o, "setButtonCaption(int,int,QString)"))
        QMetaObject::invokeMethod(o, "setButtonCaption", Qt::DirectConnection, Q_ARG(int, page),
                                  Q_ARG(int, button), Q_ARG(QString, text));
}

namespace {
void collect(QObject* parent, QList<QObject*>& out)
{
    for (QObject* child : parent->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        // Child windows are skipped together with their whole subtree, except menus, which are
        // top-level widgets yet belong to this window.
        const bool ownWindow = w && w->isWindow() && !qobject_cast<QMenu*>(w);
        if (ownWindow)
            continue;   // another window owns its controls
        // Unnamed objects and Qt's internal "qt_" parts are left out of the result but are still
        // searched, so their named descendants are found.
        if (!child->objectName().isEmpty() && !child->objectName().startsWith(QLatin1String("qt_")))
            out.append(child);
        collect(child, out);
    }
}
}  // namespace

// The order is depth-first pre-order over children(). Non-widget objects such as actions and
// button groups are included when they are named. A null window gives an empty list.
QList<QObject*> OwnedComponents(QWidget* window)
{
    QList<QObject*> out;
    if (window)
        collect(window, out);
    return out;
}

}  // namespace kepo::adapters
