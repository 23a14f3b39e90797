// Uniform access to the texts of Qt controls under the names the language
// files use (Caption, Hint, Text, Items, Columns, item, Lines, Pages).
#pragma once

#include <QObject>
#include <QString>
#include <QStringList>

class QWidget;

namespace kepo::adapters {

bool HasCaption(QObject* o);
QString Caption(QObject* o);
void SetCaption(QObject* o, const QString& text);

bool HasHint(QObject* o);
QString Hint(QObject* o);
void SetHint(QObject* o, const QString& text);

bool HasText(QObject* o);
QString Text(QObject* o);
void SetText(QObject* o, const QString& text);

// Items of a combo box or radio group; Columns of a list/table/tree; item
// (nodes) of a tree; Lines of a memo. Set returns false for an index out of
// range (nothing changes then).
bool HasItems(QObject* o);
QStringList Items(QObject* o);
bool SetItem(QObject* o, int index, const QString& text);

bool HasColumns(QObject* o);
QStringList Columns(QObject* o);
bool SetColumn(QObject* o, int index, const QString& text);

bool HasNodes(QObject* o);
QStringList Nodes(QObject* o);
bool SetNode(QObject* o, int index, const QString& text);

bool IsMemo(QObject* o);
QStringList MemoLines(QObject* o);

// Navigation bars.
bool HasPages(QObject* o);
int PageCount(QObject* o);
QString PageCaption(QObject* o, int page);
void SetPageCaption(QObject* o, int page, const QString& text);
int ButtonCount(QObject* o, int page);
QString ButtonCaption(QObject* o, int page, int button);
void SetButtonCaption(QObject* o, int page, int button, const QString& text);

// The named controls owned by a window: its descendants with an object name,
// not descending into other windows; Qt's own parts ("qt_" names) are left out.
QList<QObject*> OwnedComponents(QWidget* window);

}  // namespace kepo::adapters
