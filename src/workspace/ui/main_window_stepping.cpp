// TFormLT: the spin buttons, adjust buttons, radio groups and check boxes of
// the family pages, connected by control name to the stepping rules. A
// handler only forwards the click; held spin buttons repeat it.
#include "workspace/ui/main_window.h"

#include "platform/log.h"
#include "platform/prompter.h"
#include "workspace/session_stepping.h"
#include "workspace/ui/main_window_widgets.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>

namespace kepo {

namespace {

// The QString is built from the view's pointer and length, so the name does not need a terminating
// null. Its bytes are read as Latin-1.
QString Name(std::string_view name) { return QString::fromLatin1(name.data(), qsizetype(name.size())); }

// The soft fields as the fitter may have typed them; the rules step texts.
constexpr const char* kSoftFields[] = {"Editconforad", "Editconfodm", "Editconfd0"};

}  // namespace

// Connects every listed spin button, adjust button and choice control that is found by object
// name. Names with no matching widget are skipped without a message, so calling this before the
// pages exist connects nothing.
void TFormLT::ConnectStepping()
{
    for (const TSpinInfo& info : SpinButtons()) {
        const QString name = Name(info.name);
        auto* spin = findChild<TSpinButton*>(name);
        if (!spin) continue;
        const bool soft = info.family == kFamilySoft;
        // Each spin button gets two connections, one for each direction, and each lambda captures
        // its own dir.
        for (TStepDir dir : {TStepDir::Up, TStepDir::Down}) {
            auto click = [this, name, dir, soft] {
                ForwardStep("SpinButtonClick", [&] {
                    // For soft-family spins, the texts of the three soft fields are copied into
                    // the session controls before the rule runs. The rule steps those stored
                    // texts, not the widgets, so skipping this copy would step stale values.
                    if (soft) {
                        TPageControls& c = FSession->Controls();
                        std::string* texts[] = {&c.Editconforad, &c.Editconfodm, &c.Editconfd0};
                        for (int i = 0; i < 3; ++i)
                            if (auto* e = qobject_cast<QLineEdit*>(Control(kSoftFields[i])))
                                *texts[i] = e->text().toStdString();
                    }
                    return StepControl(*FSession, name, dir);
                });
            };
            connect(spin, dir == TStepDir::Up ? &TSpinButton::upClick : &TSpinButton::downClick, this, click);
        }
    }
    for (std::string_view b : AdjustButtons()) {
        const QString name = Name(b);
        if (auto* button = findChild<QPushButton*>(name))
            connect(button, &QPushButton::clicked, this,
                    [this, name] { ForwardStep("AdjustButtonClick", [&] { return ClickControl(*FSession, name); }); });
    }
    for (std::string_view c : ChoiceControls()) {
        const QString name = Name(c);
        auto select = [this, name](int item) {
            ForwardStep("ChoiceClick", [&] { return SelectItem(*FSession, name, item); });
        };
        // A radio group passes on the clicked item index. A check box maps to item 1 when checked
        // and 0 when not, so both kinds of control go through SelectItem.
        if (auto* group = findChild<TRadioGroup*>(name))
            connect(group, &TRadioGroup::itemClicked, this, select);
        else if (auto* box = findChild<QCheckBox*>(name))
            connect(box, &QCheckBox::clicked, this, [select](bool checked) { select(checked ? 1 : 0); });
    }
}

// Runs one rule and updates the page from its result. Any exception is logged and shown in a
// prompt, prefixed with the handler name, so it does not propagate out of the slot.
void TFormLT::ForwardStep(const char* handler, const std::function<TSessionStep()>& step)
{
    try {
        const TSessionStep r = step();
        // A refreshed result redraws the whole view, and the partial updates below are skipped.
        if (r.refreshed) {
            ApplyView(FSession->View());
            return;
        }
        // An empty badField leaves the focus where it is.
        if (QWidget* field = r.badField.isEmpty() ? nullptr : Control(r.badField)) field->setFocus();
        // Without a refresh the page keeps its view; only the values the
        // rule changed are shown.
        const TPageControls& c = FSession->Controls();
        const std::string* texts[] = {&c.Editconforad, &c.Editconfodm, &c.Editconfd0};
        for (int i = 0; i < 3; ++i)
            if (auto* e = qobject_cast<QLineEdit*>(Control(kSoftFields[i])))
                if (e->text() != QString::fromStdString(*texts[i])) e->setText(QString::fromStdString(*texts[i]));
        // Each of the three flags drives two boxes. For example, c.CheckBoxKC sets both
        // CheckBoxKCSph and CheckBoxKCTo.
        for (auto [stem, on] : {std::pair{"CheckBoxNegAS", c.CheckBoxNegAS}, {"CheckBoxReverse", c.CheckBoxReverse},
                                {"CheckBoxKC", c.CheckBoxKC}})
            for (const char* sx : {"Sph", "To"})
                if (auto* box = qobject_cast<QCheckBox*>(Control(QString(stem) + sx))) box->setChecked(on);
        // The profile picture is shown only when the rule returns a non-empty one.
        if (!r.profilePicture.isEmpty()) ShowSoftProfilePicture(r.profilePicture);
    } catch (const std::exception& e) {
        const QString text = QString::fromLatin1(handler) + ": " + QString::fromLocal8Bit(e.what());
        LogToApplication(kLogError, text);
        CurrentPrompter().error(text);
    } catch (...) {
        const QString text = QString::fromLatin1(handler) + ": unknown error";
        LogToApplication(kLogError, text);
        CurrentPrompter().error(text);
    }
}

}  // namespace kepo
