/*
 * Moves translated texts between language files and the controls of application windows.
 * LoadLanguage reads a file through LoadLanguageFile and publishes it as the module-wide current
 * file that Misc reads. FillProps then looks up keys of the form Window.Control.Property in each
 * window's section and writes the matching texts through the control adapters. FileFill goes the
 * other way: it reads the same controls' texts and writes them under the same keys into a
 * template, adding the text constants of a source file as the resource section. The module-wide
 * scramble flag decides whether texts read from a file are unscrambled first.
 */
#include "localization/multix.h"

#include "localization/control_adapters.h"
#include "platform/app_paths.h"
#include "platform/log.h"
#include "platform/text_file.h"

#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QWidget>

namespace kepo {
namespace {

using namespace adapters;

// Entries of a window's section by lower-case key (first occurrence wins).
QHash<QString, QString> sectionEntries(const IniFile& file, const QString& section)
{
    // Keys are lower-cased so lookups ignore case; when a key repeats in a section, its first
    // value wins.
    QHash<QString, QString> map;
    for (const QString& line : file.ReadSectionValues(section)) {
        const qsizetype eq = line.indexOf(u'=');
        const QString key = line.left(eq).toLower();
        if (!map.contains(key))
            map.insert(key, line.mid(eq + 1));
    }
    return map;
}

// Builds an indexed key: for example, prefix "Main.Box." with name "Items" and index 2 gives
// "Main.Box.Items[2]".
QString indexed(const QString& prefix, const char* name, int i)
{
    return prefix + QLatin1String(name) + u'[' + QString::number(i) + u']';
}

QString plain(const QString& text)
{
    // Unscrambles only while the module-wide flag is on; otherwise the text is used as stored.
    return DeCodeEnabled() ? DeCodeText(text) : text;
}

}  // namespace

TMultiX::TMultiX(QObject* owner) : QObject(owner)
{
    // The flag is module-wide, so constructing a TMultiX turns unscrambling off for every user of
    // the texts module.
    setDeCode(false);
}

void TMultiX::setLNGDIR(const QString& dir)
{
    m_lngDir = dir;
    // The result of mkpath is not checked.
    if (!dir.isEmpty() && !QFileInfo::exists(dir))
        QDir().mkpath(dir);   // a failure shows when a file is loaded
}

void TMultiX::setDeCode(bool on)
{
    SetDeCode(on);
}

bool TMultiX::IsValidName(const QString& name) const
{
    // Example: fragment " btn " and name "okBtn" compare as "BTN" and "OKBTN", so the name is
    // rejected. Empty fragments never reject a name.
    const QString n = name.trimmed().toUpper();
    for (const QString& fragment : m_unvalidObjects) {
        const QString f = fragment.trimmed().toUpper();
        if (!f.isEmpty() && n.contains(f))
            return false;
    }
    return true;
}

std::shared_ptr<IniFile> TMultiX::FileLoad(const QString& name) const
{
    return LoadLanguageFile(m_lngDir, name);
}

void TMultiX::FillProps(const QList<QWidget*>& windows, const IniFile* file) const
{
    if (!file)
        return;
    for (QWidget* window : windows) {
        if (!window)
            continue;
        const QString w = window->objectName();
        // A window's section is named after its objectName; a window with no entries there is
        // skipped.
        const QHash<QString, QString> entries = sectionEntries(*file, w);
        if (entries.isEmpty())
            continue;
        // An absent key yields an empty string, and every setter below is skipped for empty text,
        // so controls without entries keep their current texts.
        auto entry = [&entries](const QString& key) {
            return plain(entries.value(key.toLower()));
        };
        const QString caption = entry(w + QStringLiteral(".Caption"));
        // The window title is replaced only when the window's own name passes IsValidName;
        // component names are not filtered here.
        if (!caption.isEmpty() && IsValidName(w))
            window->setWindowTitle(caption);

        for (QObject* c : OwnedComponents(window)) {
            const QString prefix = w + u'.' + c->objectName() + u'.';
            QString text;
            if (HasCaption(c) && !(text = entry(prefix + QStringLiteral("Caption"))).isEmpty())
                SetCaption(c, text);
            if (HasHint(c) && !(text = entry(prefix + QStringLiteral("Hint"))).isEmpty())
                SetHint(c, text);
            if (HasText(c) && !(text = entry(prefix + QStringLiteral("Text"))).isEmpty())
                SetText(c, text);
            // Only indexes that exist on the control are looked up, so extra indexed keys in the
            // file are ignored. Memo lines are written to templates only and are never applied
            // here.
            if (HasItems(c)) {
                const auto n = Items(c).size();
                for (int i = 0; i < n; ++i)
                    if (!(text = entry(indexed(prefix, "Items", i))).isEmpty())
                        SetItem(c, i, text);
            }
            if (HasColumns(c)) {
                const auto n = Columns(c).size();
                for (int i = 0; i < n; ++i)
                    if (!(text = entry(indexed(prefix, "Columns", i))).isEmpty())
                        SetColumn(c, i, text);
            }
            if (HasNodes(c)) {
                const auto n = Nodes(c).size();
                for (int i = 0; i < n; ++i)
                    if (!(text = entry(indexed(prefix, "item", i))).isEmpty())
                        SetNode(c, i, text);
            }
            if (HasPages(c)) {
                const int pages = PageCount(c);
                for (int p = 0; p < pages; ++p) {
                    // Button keys hang off the page key, for example
                    // "Main.Bar.Pages[0].Button[1]".
                    const QString pageKey = indexed(prefix, "Pages", p);
                    if (!(text = entry(pageKey)).isEmpty())
                        SetPageCaption(c, p, text);
                    const int buttons = ButtonCount(c, p);
                    for (int b = 0; b < buttons; ++b)
                        if (!(text = entry(indexed(pageKey + u'.', "Button", b))).isEmpty())
                            SetButtonCaption(c, p, b, text);
                }
            }
        }
    }
}

bool TMultiX::LoadLanguage(const QString& name, const QList<QWidget*>& windows)
{
    // A null file, for a missing or unloadable language, is still made current, so Misc then
    // returns its fallback values and the windows stay as they are.
    std::shared_ptr<IniFile> file = FileLoad(name);
    SetCurrentLanguageFile(file);
    FillProps(windows, file.get());
    return file != nullptr;
}

QString TMultiX::GetProp(QObject* component, const QString& property) const
{
    if (!component)
        return QString();
    // The three adapter-backed names match case-insensitively; any other name is used as a Qt
    // property name and must match exactly.
    if (property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        return HasCaption(component) ? Caption(component) : QString();
    if (property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
        return HasHint(component) ? Hint(component) : QString();
    if (property.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        return HasText(component) ? Text(component) : QString();
    // A non-string or missing property gives an empty string.
    const QVariant v = component->property(property.toLatin1().constData());
    return v.metaType().id() == QMetaType::QString ? v.toString() : QString();
}

void TMultiX::SetProp(QObject* component, const QString& property, const QString& value) const
{
    // An empty value never clears a text.
    if (!component || value.isEmpty())
        return;
    if (property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0) {
        if (HasCaption(component))
            SetCaption(component, value);
    } else if (property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0) {
        if (HasHint(component))
            SetHint(component, value);
    } else if (property.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0) {
        if (HasText(component))
            SetText(component, value);
    } else if (HasProperty(component, property)) {
        component->setProperty(property.toLatin1().constData(), value);
    }
}

bool TMultiX::HasProperty(QObject* component, const QString& property) const
{
    // An unnamed component reports no properties at all, since language keys are built from object
    // names.
    if (!component || component->objectName().isEmpty())
        return false;
    if (property.compare(QLatin1String("Caption"), Qt::CaseInsensitive) == 0)
        return HasCaption(component);
    if (property.compare(QLatin1String("Hint"), Qt::CaseInsensitive) == 0)
        return HasHint(component);
    if (property.compare(QLatin1String("Text"), Qt::CaseInsensitive) == 0)
        return HasText(component);
    const QVariant v = component->property(property.toLatin1().constData());
    return v.isValid() && v.metaType().id() == QMetaType::QString;
}

bool TMultiX::FileFill(const QString& lang, const QList<QWidget*>& windows,
                       const QString& constantsFile)
{
    // Cleared first so that errorText reflects only this run.
    m_error.clear();
    const QString path = LanguageFilePath(m_lngDir, lang);
    IniFile ini;
    ini.setStripQuotes(false);
    // An existing file is loaded so that sections and entries not produced below, such as those
    // for other windows, survive; WriteString replaces matching keys with the controls' current
    // texts.
    if (QFileInfo::exists(path))
        ini.load(path);   // an unreadable template is not overwritten
    else
        ini.setFileName(path);
    // Autosave is off so that the whole template is written once, by UpdateFile at the end.
    ini.setAutoSave(false);

    for (QWidget* window : windows) {
        if (!window)
            continue;
        const QString w = window->objectName();
        const QString caption = window->windowTitle();
        // A title equal to the window's name is treated as unset and is not written.
        if (!caption.isEmpty() && caption != w && IsValidName(w))
            ini.WriteString(w, w + QStringLiteral(".Caption"), caption);

        for (QObject* c : OwnedComponents(window)) {
            const QString name = c->objectName();
            // Names starting with "out" and names rejected by IsValidName get no entries.
            if (name.startsWith(QLatin1String("out")) || !IsValidName(name))
                continue;
            const QString prefix = w + u'.' + name + u'.';
            if (HasCaption(c)) {
                const QString text = Caption(c);
                // Captions equal to the control's name, or a lone "-", are left out.
                if (!text.isEmpty() && text != name && text != u"-")
                    ini.WriteString(w, prefix + QStringLiteral("Caption"), text);
            }
            if (HasHint(c) && !Hint(c).isEmpty())
                ini.WriteString(w, prefix + QStringLiteral("Hint"), Hint(c));
            if (HasText(c) && !Text(c).isEmpty())
                ini.WriteString(w, prefix + QStringLiteral("Text"), Text(c));
            if (IsMemo(c)) {
                const QStringList lines = MemoLines(c);
                // Lines are written until one equals the control's name: a memo "Notes" holding
                // "Hi", "Notes", "x" yields only Lines[0]=Hi.
                for (int i = 0; i < lines.size() && lines[i] != name; ++i)
                    ini.WriteString(w, indexed(prefix, "Lines", i), lines[i]);
            }
            if (HasItems(c)) {
                const QStringList items = Items(c);
                // Unlike captions, items, columns, nodes, pages and buttons are written even when
                // empty, so every index keeps a key.
                for (int i = 0; i < items.size(); ++i)
                    ini.WriteString(w, indexed(prefix, "Items", i), items[i]);
            }
            if (HasColumns(c)) {
                const QStringList columns = Columns(c);
                for (int i = 0; i < columns.size(); ++i)
                    ini.WriteString(w, indexed(prefix, "Columns", i), columns[i]);
            }
            if (HasNodes(c)) {
                const QStringList nodes = Nodes(c);
                for (int i = 0; i < nodes.size(); ++i)
                    ini.WriteString(w, indexed(prefix, "item", i), nodes[i]);
            }
            if (HasPages(c)) {
                const int pages = PageCount(c);
                for (int p = 0; p < pages; ++p) {
                    const QString pageKey = indexed(prefix, "Pages", p);
                    ini.WriteString(w, pageKey, PageCaption(c, p));
                    const int buttons = ButtonCount(c, p);
                    for (int b = 0; b < buttons; ++b)
                        ini.WriteString(w, indexed(pageKey + u'.', "Button", b),
                                        ButtonCaption(c, p, b));
                }
            }
        }
    }

    const QString constants = constantsFile.isEmpty()
                                  ? ProgramFolder() + QStringLiteral("/sprachen")
                                  : constantsFile;
    QStringList lines;
    QString readError;
    // A missing or unreadable constants file does not stop the template. The file is still
    // written, without the resource section, and the error is logged and kept for errorText.
    bool constantsRead = ReadAnsiLines(constants, lines, &readError);
    if (constantsRead) {
        for (const auto& [key, value] : ParseConstants(lines))
            ini.WriteString(kRessourceSection, key, value);
    } else {
        m_error = QStringLiteral("Text constants not read, section %1 left out: %2")
                      .arg(kRessourceSection, readError);
        LogToApplication(kLogError, m_error);
    }

    // A write failure replaces any constants error with the file's own error text.
    if (!ini.UpdateFile()) {
        m_error = ini.errorText();
        return false;
    }
    // True only when the constants were read and the file was written.
    return constantsRead;
}

}  // namespace kepo
