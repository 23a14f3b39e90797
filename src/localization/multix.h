// The localization component: loads language files, fills windows' texts by
// control name (objectName) and looks up free texts by key.
//
// Key forms in a window's section W (C = a control's objectName):
//   W.Caption                 window title
//   W.C.Caption               label/button/group-box/tab/action text; for an
//                             edit that is the buddy of a label: the label
//   W.C.Hint                  tool tip
//   W.C.Text                  text of an edit, text edit or editable combo
//   W.C.Items[i]              item i of a combo box or radio group (a group
//                             box holding a QButtonGroup: button with id i,
//                             else the i-th button of the group)
//   W.C.Columns[i]            header of column i (tree/table widget or view)
//   W.C.item[i]               node i of a tree widget (pre-order)
//   W.C.Lines[i]              memo line i (template only)
//   W.C.Pages[i]              page i of a navigation bar
//   W.C.Pages[i].Button[j]    button j on page i
// Navigation bars: QToolBox (pages = items, buttons = the page's buttons in
// child order), or any widget with the invokable methods
//   int pageCount(), QString pageCaption(int), void setPageCaption(int,QString),
//   int buttonCount(int), QString buttonCaption(int,int),
//   void setButtonCaption(int,int,QString).
// A custom control may also expose a "caption" property (QString) and an
// "items" property (QStringList).
#pragma once

#include "localization/texts.h"
#include "platform/ini_file.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QStringList>

#include <memory>

class QWidget;

namespace kepo {

class TMultiX : public QObject {
    Q_OBJECT
public:
    explicit TMultiX(QObject* owner = nullptr);

    // Folder of the language files; created when missing (failure ignored).
    void setLNGDIR(const QString& dir);
    QString LNGDIR() const { return m_lngDir; }
    // Language texts are scrambled (module-wide, see texts.h).
    void setDeCode(bool on);
    // Name fragments of controls to skip (compared upper-case, trimmed).
    void setUnvalidObjects(const QStringList& fragments) { m_unvalidObjects = fragments; }
    const QStringList& UnvalidObjects() const { return m_unvalidObjects; }
    bool IsValidName(const QString& name) const;

    // name + ".MLD" in LNGDIR as an in-memory INI file, or null.
    std::shared_ptr<IniFile> FileLoad(const QString& name) const;
    // Applies file to each window (null file: nothing changes).
    void FillProps(const QList<QWidget*>& windows, const IniFile* file) const;
    // FileLoad(name), make it the current language file (null when missing),
    // FillProps on the windows. True when the file was found.
    bool LoadLanguage(const QString& name, const QList<QWidget*>& windows);

    QString Misc(const QString& val, const QString& key) const { return kepo::Misc(val, key); }

    // String property by name: "Caption", "Hint", "Text" through the control
    // adapters, any other name through the Qt property of that name.
    QString GetProp(QObject* component, const QString& property) const;
    // Does nothing for an empty value.
    void SetProp(QObject* component, const QString& property, const QString& value) const;
    // False for a component without a name.
    bool HasProperty(QObject* component, const QString& property) const;

    // Writes the template lang + ".MLD" into LNGDIR from the windows and the
    // constants file (default: "sprachen" in the program folder). False with
    // errorText() when the file cannot be written.
    bool FileFill(const QString& lang, const QList<QWidget*>& windows,
                  const QString& constantsFile = QString());
    QString errorText() const { return m_error; }

private:
    QString m_lngDir;
    QStringList m_unvalidObjects;
    QString m_error;
};

}  // namespace kepo
