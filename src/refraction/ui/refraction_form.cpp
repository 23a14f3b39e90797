/*
 * Builds a modal refraction dialog from stacked panels and named controls, and keeps it in step
 * with the logic's form model. Each user action (typing, focus change, a signal wired through On,
 * showing, closing) goes through Run: it reads every registered control into the model, calls the
 * handler, then ApplyModel writes the model back. ApplyModel compares each control with m_applied,
 * the state last written or read, and touches only properties that differ, so captions set
 * elsewhere stay. Data-panel labels are created when the model has a data control without a
 * widget, and deleted once the model drops it.
 */
#include "refraction/ui/refraction_form.h"

#include "platform/app_paths.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/prompter.h"

#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFocusEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QGroupBox>
#include <QSignalBlocker>
#include <QVBoxLayout>

#include <algorithm>
#include <exception>

namespace kepo {
namespace {

// Captions of buttons and labels: the CR of a CR LF line break is dropped.
QString Shown(const QString& text)
{
    // Works on a copy; all CR characters are removed, wherever they appear.
    QString t = text;
    t.remove(u'\r');
    return t;
}

// Style for edits the model marks highlighted; ApplyControl sets it or clears it with an empty
// sheet.
const char* kHighlight = "QLineEdit{background:#0000ff;color:white;font-weight:bold;}";

}  // namespace

// The dialog has a fixed size; clientWidth is used for the window width and for default label
// widths. Layout margins and spacing are zero, so panels touch and their design heights add up to
// the client height.
TRefractionForm::TRefractionForm(TRefractionDialogLogic& logic, const QString& formName, int clientWidth,
                                 QWidget* parent)
    : QDialog(parent), m_logic(logic), m_clientWidth(clientWidth)
{
    setObjectName(formName);
    setModal(true);
    setWindowFlags(Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    m_layout = new QVBoxLayout(this);
    m_layout->setContentsMargins(0, 0, 0, 0);
    m_layout->setSpacing(0);
    // The DataPanel rules apply through the object name that AddPanel registers under "DataPanel";
    // labels created later inside that panel get white text.
    setStyleSheet(QStringLiteral(
        "QLineEdit[readOnly=\"true\"]{background:#eef1f5;}"
        "QWidget#DataPanel{background:#004080;}"
        "QWidget#DataPanel QLabel{color:white;}"));
}

// Takes the language code from the current language and delegates to the two-argument form.
void TRefractionForm::SetIniName(const QString& path) { SetIniName(path, CCTransformer(CurrentLanguage())); }

// The language code goes into the logic before the path; ApplyModel then writes whatever the logic
// put into the model.
void TRefractionForm::SetIniName(const QString& path, const QString& languageCode)
{
    m_logic.SetLanguageCode(languageCode);
    m_logic.SetIniName(path);
    ApplyModel();
}

void TRefractionForm::SetValueList(const QStringList& lines)
{
    m_logic.SetValueList(lines);
}

// A stretch panel gets layout stretch 1 and no fixed height, and -1 is stored as its design
// height. ApplyControl uses the stored height when the model height is negative. The panel named
// "DataPanel" becomes the parent of the data labels made in ApplyModel.
QWidget* TRefractionForm::AddPanel(const QString& name, int designHeight, bool stretch)
{
    auto* panel = new QWidget(this);
    panel->setAttribute(Qt::WA_StyledBackground, true);
    m_layout->addWidget(panel, stretch ? 1 : 0);
    if (!stretch) panel->setFixedHeight(designHeight);
    m_designHeights.insert(name.toLower(), stretch ? -1 : designHeight);
    Register(name, panel);
    if (name == u"DataPanel") m_dataPanel = panel;
    return panel;
}

void TRefractionForm::AddStretch() { m_layout->addStretch(1); }

// Lookups ignore case because keys are lower-cased, while the object name keeps its case;
// eventFilter passes that name to the field handlers. Registering a name again replaces the hash
// entry.
void TRefractionForm::Register(const QString& name, QWidget* w)
{
    w->setObjectName(name);
    m_widgets.insert(name.toLower(), w);
}

// The caption label sits 18 px above the edit and is 40 px wider. The event filter turns focus
// changes into field enter and exit handlers.
QLineEdit* TRefractionForm::AddEdit(QWidget* panel, const QString& name, int x, int y, int w)
{
    auto* edit = new QLineEdit(panel);
    Register(name, edit);
    edit->setGeometry(x, y + 18, w, 24);
    auto* label = new QLabel(panel);
    label->setBuddy(edit);
    label->setGeometry(x, y, w + 40, 17);
    m_labels.insert(name.toLower(), label);
    edit->installEventFilter(this);
    // textEdited fires only for typing, not for setText, so ApplyModel writing texts does not
    // start this handler.
    connect(edit, &QLineEdit::textEdited, this, [this, name] { Run([this, name] { EditChangedEvent(name); }); });
    return edit;
}

QComboBox* TRefractionForm::AddCombo(QWidget* panel, const QString& name, int x, int y, int w)
{
    auto* box = new QComboBox(panel);
    Register(name, box);
    box->setGeometry(x, y, w, 24);
    // Combo boxes get the focus filter as edits do; check boxes and radio buttons do not, so they
    // raise no field enter or exit.
    box->installEventFilter(this);
    return box;
}

QCheckBox* TRefractionForm::AddCheck(QWidget* panel, const QString& name, int x, int y, int w)
{
    auto* box = new QCheckBox(panel);
    Register(name, box);
    box->setGeometry(x, y, w, 22);
    return box;
}

QRadioButton* TRefractionForm::AddRadio(QWidget* panel, const QString& name, int x, int y, int w)
{
    auto* b = new QRadioButton(panel);
    Register(name, b);
    b->setGeometry(x, y, w, 22);
    return b;
}

QPushButton* TRefractionForm::AddButton(QWidget* panel, const QString& name, int x, int y, int w, int h)
{
    auto* b = new QPushButton(panel);
    Register(name, b);
    b->setGeometry(x, y, w, h);
    // Without autoDefault a focused button does not become the dialog's default, so Return in a
    // field does not press it.
    b->setAutoDefault(false);
    if (name == u"OrderBtn") b->setProperty("kepoPrimary", true);
    return b;
}

QLabel* TRefractionForm::AddLabel(QWidget* panel, const QString& name, int x, int y, int w, bool title)
{
    auto* l = new QLabel(panel);
    Register(name, l);
    // Without a width the label reaches to the right edge, so a translated
    // caption of any length fits.
    l->setGeometry(x, y, w > 0 ? w : std::max(40, m_clientWidth - x - 8), title ? 24 : 18);
    l->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    if (title) l->setProperty("kepoTitle", true);
    return l;
}

void TRefractionForm::Run(const std::function<void()>& handler)
{
    // Calls made while a run is in progress (focus events, signals raised by the handler or by
    // ApplyModel) are dropped, not queued.
    if (m_running) return;
    m_running = true;
    TFormModel& f = m_logic.Form();
    // What the user typed or chose goes into the model first.
    for (auto it = m_widgets.cbegin(); it != m_widgets.cend(); ++it) {
        TControlState* c = f.Find(it.key());
        if (c == nullptr) continue;
        TControlState& applied = m_applied[it.key()];
        if (auto* e = qobject_cast<QLineEdit*>(it.value())) {
            c->text = applied.text = e->text();
        } else if (auto* b = qobject_cast<QComboBox*>(it.value())) {
            c->itemIndex = applied.itemIndex = b->currentIndex();
            // The typed text of a combo box counts only when the model marks it editable.
            if (c->editable) c->text = applied.text = b->currentText();
        } else if (auto* k = qobject_cast<QCheckBox*>(it.value())) {
            c->checked = applied.checked = k->isChecked();
        } else if (auto* r = qobject_cast<QRadioButton*>(it.value())) {
            c->checked = applied.checked = r->isChecked();
        }
    }
    // On an exception the error is logged and shown, and the model is still applied, so whatever
    // the handler changed before it threw reaches the controls.
    try {
        handler();
    } catch (const std::exception& e) {
        const QString text = QString::fromUtf8(e.what());
        LogToApplication(QStringLiteral("ERROR: "), text);
        CurrentPrompter().error(text);
    }
    ApplyModel();
    m_running = false;
}

// A null applied means the control was never written: the cached state is reset and every property
// is written. Otherwise only properties that differ from the cache are written. At the end the
// cache takes the whole model state.
void TRefractionForm::ApplyControl(const TControlState& c, TControlState* applied)
{
    QWidget* w = Control(c.name);
    if (w == nullptr) return;
    const bool fresh = applied == nullptr;
    TControlState& a = m_applied[c.name.toLower()];
    if (fresh) a = TControlState();

    if (auto* e = qobject_cast<QLineEdit*>(w)) {
        if (fresh || a.text != c.text) e->setText(c.text);
        if (fresh || a.readOnly != c.readOnly) e->setReadOnly(c.readOnly);
        if (fresh || a.highlighted != c.highlighted)
            e->setStyleSheet(c.highlighted ? QString::fromLatin1(kHighlight) : QString());
        // The edit's caption label follows the model's label text and visibility; the edit's own
        // visibility is set further down.
        if (QLabel* l = EditLabel(c.name)) {
            if (fresh || a.label != c.label) l->setText(Shown(c.label));
            if (fresh || a.visible != c.visible) l->setVisible(c.visible);
        }
    } else if (auto* b = qobject_cast<QComboBox*>(w)) {
        if (fresh || a.editable != c.editable) b->setEditable(c.editable);
        // New items clear the box. -2 is a value currentIndex never returns, so the index is
        // always set again for the new list.
        if (fresh || a.items != c.items) {
            b->clear();
            b->addItems(c.items);
            a.itemIndex = -2;
        }
        if (fresh || a.itemIndex != c.itemIndex) b->setCurrentIndex(c.itemIndex);
        // The edit text is also written when the box shows something else, for example after
        // setCurrentIndex replaced it.
        if (c.editable && (fresh || a.text != c.text || b->currentText() != c.text)) b->setEditText(c.text);
        if (fresh || a.placeholder != c.placeholder) {
            b->setPlaceholderText(c.placeholder);
            // An editable box shows its placeholder in its line edit, so that edit gets it too.
            if (b->lineEdit()) b->lineEdit()->setPlaceholderText(c.placeholder);
        }
    } else if (auto* k = qobject_cast<QCheckBox*>(w)) {
        if (fresh || a.text != c.text) k->setText(Shown(c.text));
        if (fresh || a.checked != c.checked) k->setChecked(c.checked);
    } else if (auto* r = qobject_cast<QRadioButton*>(w)) {
        if (fresh || a.text != c.text) r->setText(Shown(c.text));
        if (fresh || a.checked != c.checked) r->setChecked(c.checked);
    } else if (auto* p = qobject_cast<QPushButton*>(w)) {
        if (fresh || a.text != c.text) p->setText(Shown(c.text));
    } else if (auto* g = qobject_cast<QGroupBox*>(w)) {
        if (fresh || a.text != c.text) g->setTitle(Shown(c.text));
    } else if (auto* l = qobject_cast<QLabel*>(w)) {
        // A label that has never been written carries no sheet from here, so only an alert that
        // turns off needs an explicit clear.
        if (fresh || a.alert != c.alert) {
            if (c.alert) l->setStyleSheet(QStringLiteral("QLabel{background:#c00000;color:white;}"));
            else if (!fresh) l->setStyleSheet(QString());
        }
        if (fresh || a.text != c.text) {
            l->setText(Shown(c.text));
            // Data captions are resized to their text so captions of any length show in full;
            // ensurePolished makes the style-sheet font count in the size.
            if (c.kind == TControlKind::DataCaption) {
                l->ensurePolished();
                l->adjustSize();
            }
        }
    } else if (auto* list = qobject_cast<QListWidget*>(w)) {
        if (fresh || a.items != c.items) {
            list->clear();
            list->addItems(c.items);
        }
    }
    // Panel height: a negative model height means the design height from AddPanel, and a stretch
    // panel (design -1) gets no fixed height. Height 0 hides the panel. Example: model height -1
    // with design 120 gives a fixed height of 120, visible if the model says so; model height 0
    // hides it whatever its visible flag.
    if (c.kind == TControlKind::Panel && !qobject_cast<QGroupBox*>(w)) {
        const int design = m_designHeights.value(c.name.toLower(), -1);
        if (fresh || a.height != c.height) {
            const int h = c.height < 0 ? design : c.height;
            if (h >= 0) w->setFixedHeight(h);
        }
        const bool shown = c.visible && c.height != 0;
        if (fresh || a.visible != c.visible || a.height != c.height) w->setVisible(shown);
    } else if (fresh || a.visible != c.visible) {
        w->setVisible(c.visible);
    }
    if (fresh || a.enabled != c.enabled) w->setEnabled(c.enabled);
    a = c;
}

// Data labels are the widgets whose lower-case names begin with "_label" or "_field"; those the
// model no longer has are removed.
void TRefractionForm::RemoveStaleDataLabels()
{
    const TFormModel& f = m_logic.Form();
    for (auto it = m_widgets.begin(); it != m_widgets.end();) {
        const QString name = it.key();
        if ((name.startsWith(u"_label") || name.startsWith(u"_field")) && !f.Has(name)) {
            // Deletion is deferred to the event loop. Dropping the m_applied entry makes a label
            // created again under the same name count as fresh.
            it.value()->deleteLater();
            m_applied.remove(name);
            it = m_widgets.erase(it);
        } else {
            ++it;
        }
    }
}

// Order: stale data labels go first, missing ones are created, each control is written, then
// caption, size, focus and a close request follow.
void TRefractionForm::ApplyModel()
{
    TFormModel& f = m_logic.Form();
    RemoveStaleDataLabels();
    for (const TControlState& c : f.Controls()) {
        // Data labels are created only when a DataPanel exists. Values are bold, 80 px wide and
        // aligned as the model says. Captions are only placed; their first text sets their size
        // through adjustSize in ApplyControl.
        if ((c.kind == TControlKind::DataCaption || c.kind == TControlKind::DataValue) && !Control(c.name) &&
            m_dataPanel != nullptr) {
            auto* l = new QLabel(m_dataPanel);
            Register(c.name, l);
            if (c.kind == TControlKind::DataValue) {
                QFont bold = l->font();
                bold.setBold(true);
                l->setFont(bold);
                l->setGeometry(c.x, c.y, 80, 18);
                l->setAlignment((c.leftAligned ? Qt::AlignLeft : Qt::AlignRight) | Qt::AlignVCenter);
            } else {
                l->move(c.x, c.y);
            }
        }
        // Looked up before writing: a control without a cache entry, such as a label just created,
        // is written in full.
        const auto it = m_applied.find(c.name.toLower());
        QWidget* w = Control(c.name);
        if (w == nullptr) continue;
        // With signals blocked, writes such as setChecked or setCurrentIndex do not start handlers
        // connected through On.
        const QSignalBlocker block(w);
        ApplyControl(c, it == m_applied.end() ? nullptr : &*it);
    }
    if (m_appliedCaption != f.caption) {
        setWindowTitle(Shown(f.caption));
        m_appliedCaption = f.caption;
    }
    // f.height is a window height: the client height is 34 less, so 600 gives 566. Zero or
    // negative heights are ignored.
    if (m_appliedHeight != f.height && f.height > 0) {
        setFixedSize(m_clientWidth, f.height - kFrameHeight);
        m_appliedHeight = f.height;
    }
    // Focus requests are used once. They are cleared even when the control is missing or hidden.
    if (!f.focus.isEmpty()) {
        if (QWidget* w = Control(f.focus); w != nullptr && w->isVisible()) w->setFocus(Qt::OtherFocusReason);
        f.focus.clear();
    }
    if (f.closeRequested) {
        // The flag is cleared before accept, so an ApplyModel reached again through done does not
        // accept a second time.
        f.closeRequested = false;
        accept();
    }
}

bool TRefractionForm::eventFilter(QObject* watched, QEvent* event)
{
    // Focus events caused by the form's own runs, such as setFocus in ApplyModel, start no
    // handlers. The event is always passed on to QDialog.
    if (!m_running && (event->type() == QEvent::FocusIn || event->type() == QEvent::FocusOut)) {
        const QString name = watched->objectName();
        const auto reason = static_cast<QFocusEvent*>(event)->reason();
        // Pop-ups of a combo box and message boxes do not leave the field.
        if (reason != Qt::PopupFocusReason && reason != Qt::ActiveWindowFocusReason && !name.isEmpty()) {
            if (event->type() == QEvent::FocusIn) Run([this, name] { m_logic.FieldEnter(name); });
            else Run([this, name] { FieldExitEvent(name); });
        }
    }
    return QDialog::eventFilter(watched, event);
}

void TRefractionForm::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Only shows started by the program run ActivateEvent; spontaneous ones from the window system
    // do not.
    if (!event->spontaneous()) Run([this] { ActivateEvent(); });
}

void TRefractionForm::done(int result)
{
    // accept and reject both end here, so CloseEvent runs before the dialog closes.
    Run([this] { CloseEvent(); });
    QDialog::done(result);
}

}  // namespace kepo
