// The `--do` actions of `kepo fit`: one table row per action name, so further
// groups (stepping, clicks, list items) add rows without touching the runner.
// Each action does what the fitter's click would do, on the session.
#pragma once

#include <QString>
#include <QStringList>

#include <functional>
#include <vector>

namespace kepo {
class ContourLink;
class TFittingSession;
}

namespace kepo::cli {

// What an action works on.
struct TActionContext {
    TFittingSession& session;
    ContourLink& link;
    QString outDir;       // the working folder of the run
    QString programDir;   // curvato and the installation files lie here
};

struct TFitAction {
    QString name;         // before the "=": "family", "subtype", ...
    QString argument;     // the value's form for --help: "vanto|telk|...", "N"
    QString help;         // one line for --help
    // Runs the action with the text after the "="; false with a one-line
    // reason (bad value, or not possible on the current page).
    std::function<bool(TActionContext& context, const QString& value, QString& error)> run;
};

// The page actions: family, subtype, zu-design, kc-type, porlen-geometry,
// telk-variant.
std::vector<TFitAction> PageActions();

// The stepping actions: step, click, item (kepo_step_actions.cpp).
std::vector<TFitAction> StepActions();

// Every action, in --help order. Further groups append their rows here.
std::vector<TFitAction> FitActions();

// Splits "name=value" and runs the action of that name; false with a reason
// for an unknown name, a missing "=" or a failed action.
bool RunFitAction(const std::vector<TFitAction>& actions, TActionContext& context, const QString& actionText,
                  QString& error);

// Whole number in [low, high] from text, or false.
bool ParseIndex(const QString& text, int low, int high, int& value);

}  // namespace kepo::cli
