// kepo fit: import a hand-over, propose, click through the --do actions,
// write the files the window writes, optionally run the contour, and report
// the state (as JSON with --json).
#include "cli/kepo_actions.h"
#include "cli/kepo_commands.h"
#include "cli/kepo_messages.h"

#include "localization/texts.h"
#include "platform/app_paths.h"
#include "platform/ini_file.h"
#include "platform/locale_info.h"
#include "platform/log.h"
#include "platform/text_file.h"
#include "workspace/contour_action.h"
#include "workspace/fitting_session.h"
#include "workspace/fitting_string.h"
#include "workspace/handover.h"
#include "workspace/shell_logic.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>

namespace kepo::cli {

// Name of the fitting data list that the run writes into the working folder.
inline const QString kFittingDataFile = QStringLiteral("fitting-data.txt");

namespace {

// Filled by ParseFitOptions. handOver is the single positional argument, and actions keeps the
// --do texts in the order given.
struct FitOptions {
    QString handOver;
    QString locale;
    bool kcAnswer = false;
    QStringList actions;
    QString outDir;
    bool contour = false;
    bool json = false;
    bool help = false;
};

// The action lines come from FitActions, so every row added there appears here without changing
// this text.
QString FitHelp()
{
    QString text;
    QTextStream s(&text);
    s << "Usage: kepo fit KERARAD.DAT [--locale DEU|ENG|...] [--kc-answer yes|no] [--do ACTION]...\n"
         "                [--out DIR] [--contour] [--json]\n"
         "\n"
         "Imports the hand-over as the fitting application does when it starts, resumes a stored\n"
         "fitting or proposes a lens as \"MORVA Vorschlag\" does, then runs each --do in the order\n"
         "given, as the fitter's clicks would. Writes into DIR what the window writes: KERARAD.DAT\n"
         "(a copy of the hand-over), KERAMEM.MEM, ANPASS.DAT, LDATEN.TXT, the fitting data list as\n"
         "fitting-data.txt, and the log KEPO.LOG.\n"
         "\n"
         "Options:\n"
         "  --locale CODE       Windows language abbreviation (DEU, ENG, ESN, ITA, PLK, ...): the\n"
         "                      language of the texts and the decimal separator. Default: the user's.\n"
         "  --kc-answer yes|no  answer to \"KC-Anpassung betätigen\" (keratoconus hand-overs); default no.\n"
         "                      Every other question is answered No.\n"
         "  --do NAME=VALUE     an action, repeatable (below).\n"
         "  --out DIR           working folder for the files (created if missing); default: the\n"
         "                      current folder.\n"
         "  --contour           run the contour calculator (curvato next to kepo) in DIR as\n"
         "                      \"<< FLUO >>\" does: LINSKONT.KON, LINSKONT.OK, Kontfeedback.TXT;\n"
         "                      LDATEN.TXT only after a completed run.\n"
         "  --json              print the state as one JSON object: seite, indic, vis, torisch, kcwahl,\n"
         "                      ausgtyp, norev, m, design, parameters (45 names with their texts),\n"
         "                      fittingData, messages (with their text keys), contour, files.\n"
         "\n"
         "Actions:\n";
    for (const TFitAction& a : FitActions())
        s << "  " << a.name << "=" << a.argument << "\n      " << a.help << "\n";
    s << "\n"
         "Exit codes: 0 done, 1 bad input (unreadable hand-over, unknown option or action),\n"
         "2 the contour calculation failed. Every error is one line on stderr.\n";
    return text;
}

// Takes both forms. "--out=DIR" yields DIR from the same argument, while "--out DIR" advances i
// past DIR so the caller's loop does not take it for the hand-over. "--out=" gives an empty value,
// and "--out" as the last argument fails.
bool TakeValue(const QStringList& args, int& i, const QString& option, QString& value, QString& error)
{
    const QString& arg = args[i];
    if (arg.startsWith(option + u'=')) {
        value = arg.mid(option.size() + 1);
        return true;
    }
    if (i + 1 >= args.size()) {
        error = QStringLiteral("%1: a value is missing").arg(option);
        return false;
    }
    value = args[++i];
    return true;
}

bool ParseFitOptions(const QStringList& args, FitOptions& o, QString& error)
{
    // Matches the option exactly or followed by '=', so "--outdir" is not taken for --out and ends
    // as an unknown option.
    auto is = [](const QString& arg, const char* option) {
        return arg == QLatin1String(option) || arg.startsWith(QLatin1String(option) + u'=');
    };
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString value;
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o.help = true;
        } else if (arg == QLatin1String("--contour")) {
            o.contour = true;
        } else if (arg == QLatin1String("--json")) {
            o.json = true;
        } else if (is(arg, "--locale")) {
            if (!TakeValue(args, i, QStringLiteral("--locale"), o.locale, error)) return false;
        } else if (is(arg, "--kc-answer")) {
            if (!TakeValue(args, i, QStringLiteral("--kc-answer"), value, error)) return false;
            if (value != QLatin1String("yes") && value != QLatin1String("no")) {
                error = QStringLiteral("--kc-answer %1: expected yes or no").arg(value);
                return false;
            }
            o.kcAnswer = value == QLatin1String("yes");
        } else if (is(arg, "--do")) {
            if (!TakeValue(args, i, QStringLiteral("--do"), value, error)) return false;
            o.actions << value;
        } else if (is(arg, "--out")) {
            if (!TakeValue(args, i, QStringLiteral("--out"), o.outDir, error)) return false;
        } else if (arg.startsWith(u'-') && arg.size() > 1) {
            error = QStringLiteral("unknown option %1 (kepo fit --help lists them)").arg(arg);
            return false;
        } else if (o.handOver.isEmpty()) {
            o.handOver = arg;
        } else {
            error = QStringLiteral("one hand-over file only (%1 and %2 given)").arg(o.handOver, arg);
            return false;
        }
    }
    // --help alone needs no hand-over; every other run needs exactly one.
    if (!o.help && o.handOver.isEmpty()) {
        error = QStringLiteral("no hand-over file given (kepo fit KERARAD.DAT ...)");
        return false;
    }
    return true;
}

// --- JSON of the fitting --------------------------------------------------

QJsonArray Numbers(const auto& values)
{
    // Each element is converted to double, so integer arrays also come out as JSON numbers.
    QJsonArray a;
    for (const auto& v : values)
        a.append(double(v));
    return a;
}

// Copies the fields of the session's current lens record under their member names, for the "m" key
// of --json.
QJsonObject LensRecord(const TScrolldaten& m)
{
    return QJsonObject{
        {"r0", m.r0},           {"eps", m.eps},     {"epshh", m.epshh},   {"dg", m.dg},       {"d0", m.d0},
        {"r1", m.r1},           {"r2", m.r2},       {"r3", m.r3},         {"d1", m.d1},       {"d2", m.d2},
        {"dpt", m.dpt},         {"bb", m.bb},       {"rb", m.rb},         {"epsper", m.epsper},
        {"scht", m.scht},       {"scht2", m.scht2}, {"schtd0", m.schtd0}, {"scht3", m.scht3}, {"asw", m.asw},
        {"zukctyp", m.zukctyp}, {"kerazahl", m.kerazahl}, {"fi1", m.fi1},
    };
}

// Same for the multi-curve design; its array members go through Numbers.
QJsonObject DesignRecord(const TMultiCurveDesign& T)
{
    return QJsonObject{
        {"r0fl", T.r0fl}, {"r0st", T.r0st}, {"eps", T.eps},   {"eps2", T.eps2}, {"eps3", T.eps3},
        {"eps4", T.eps4}, {"r1st", T.r1st}, {"r1fl", T.r1fl}, {"r2fl", T.r2fl}, {"r2st", T.r2st},
        {"r3fl", T.r3fl}, {"r3st", T.r3st}, {"dg", T.dg},     {"d0", T.d0},     {"d1", T.d1},
        {"d2", T.d2},     {"ovdi", T.ovdi}, {"bandRadius", Numbers(T.bandRadius)}, {"lift", Numbers(T.lift)},
        {"axis", T.axis}, {"sag", Numbers(T.sag)}, {"as", Numbers(T.as)},
        {"quadrantRadius", Numbers(T.quadrantRadius)},
    };
}

QJsonArray ParameterRows(const contour::TParameterTable& table)
{
    // Row 0 is left out; every later row gives its name and value text.
    QJsonArray rows;
    for (int r = 1; r < table.RowCount(); ++r)
        rows.append(QJsonObject{{"name", QString::fromStdString(table.Row(r).Name)},
                                {"value", QString::fromStdString(table.Row(r).Value)}});
    return rows;
}

QString StageName(ContourRunResult::Stage stage)
{
    // A stage outside these cases gives an empty string.
    switch (stage) {
    case ContourRunResult::Stage::DataNotWritten: return QStringLiteral("data-not-written");
    case ContourRunResult::Stage::SoftLensPage: return QStringLiteral("soft-lens-page");
    case ContourRunResult::Stage::NotStarted: return QStringLiteral("not-started");
    case ContourRunResult::Stage::TimedOut: return QStringLiteral("timed-out");
    case ContourRunResult::Stage::FeedbackUnreadable: return QStringLiteral("feedback-unreadable");
    case ContourRunResult::Stage::Completed: return QStringLiteral("completed");
    }
    return {};
}

// The German constants next to the program and the loaded language file.
TTextKeyIndex TextKeys(const QString& programDir)
{
    // Language file entries are added first, then the constants parsed from the "sprachen" file in
    // the program folder. A source that is absent or unreadable simply adds nothing.
    TTextKeyIndex index;
    if (const auto language = CurrentLanguageFile()) {
        QList<QPair<QString, QString>> entries;
        for (const QString& key : language->ReadSection(kRessourceSection))
            entries.append({key, language->ReadString(kRessourceSection, key, QString())});
        index.add(entries);
    }
    QStringList lines;
    if (ReadAnsiLines(QDir(programDir).filePath(QStringLiteral("sprachen")), lines))
        index.add(ParseConstants(lines));
    return index;
}

bool WriteFittingData(const QString& dir, const QStringList& lines, QString& error)
{
    // Writes the list through WriteAnsiLines, which fills error on failure.
    return WriteAnsiLines(QDir(dir).filePath(kFittingDataFile), lines, &error);
}

// One run of kepo fit, or of a command that extends it through TFitExtension. It keeps references
// to the options and streams, so they must outlive it. Members are destroyed in reverse order of
// declaration, so the session goes before the prompter and log declared above it.
class FitRun {
public:
    FitRun(const FitOptions& o, QTextStream& out, QTextStream& err, const TFitExtension* extension = nullptr)
        : m_o(o), m_out(out), m_err(err), m_ext(extension) {}
    int run();

private:
    int fail(int code, const QString& line)
    {
        // Prefixes the extension's command name, or "fit", e.g. "kepo fit: --out x: the folder
        // cannot be created".
        m_err << "kepo " << (m_ext ? m_ext->command : QStringLiteral("fit")) << ": " << line << "\n";
        m_err.flush();
        return code;
    }
    bool setLocale(QString& error);
    void report(const QStringList& fittingData, const std::optional<TContourActionResult>& contour);

    const FitOptions& m_o;
    QTextStream& m_out;
    QTextStream& m_err;
    const TFitExtension* m_ext = nullptr;
    QStringList m_extLines;
    QJsonObject m_extJson;
    QString m_programDir;
    QString m_outDir;
    // The upper-cased abbreviation actually used: "eng" given to --locale becomes "ENG".
    QString m_locale;
    // Decimal separator handed to the session settings and to the hand-over step.
    QChar m_separator;
    TLanguageSetup m_setup;
    std::unique_ptr<TKepoPrompter> m_prompter;
    LogFile m_log;
    std::unique_ptr<TFittingSession> m_session;
    ContourLink m_link;
    // Copy of the link's table taken once the parameters are in it; the report and the extension
    // read this copy.
    contour::TParameterTable m_parameters;
    // Full paths of the output files found after the run.
    QStringList m_files;
};

// Must run before the session is built, because the session settings take m_separator and m_setup
// from it.
bool FitRun::setLocale(QString& error)
{
    m_locale = m_o.locale.isEmpty() ? CurrentLanguage() : m_o.locale.trimmed().toUpper();
    // An abbreviation that LocaleOfAbbreviation does not know is an error only when it was given
    // with --locale; the user's own language goes on without a locale.
    const auto locale = LocaleOfAbbreviation(m_locale);
    if (!m_o.locale.isEmpty() && !locale) {
        error = QStringLiteral("--locale %1: unknown language abbreviation").arg(m_o.locale);
        return false;
    }
    SetLanguageOverride(m_locale);
    // A named locale brings its separator; otherwise the user's (or
    // KEPO_DECIMAL_SEPARATOR) holds.
    m_separator = !m_o.locale.isEmpty() && locale ? locale->decimalPoint().front() : DecimalSeparator();
    SetDecimalSeparatorOverride(m_separator);

    m_setup = LanguageSetupFor(m_locale);
    // The previous language file is cleared first, so a setup without one leaves none loaded.
    // Otherwise the file is loaded from the DATABASE folder named under PATH in the program's ini
    // file.
    SetCurrentLanguageFile(nullptr);
    if (!m_setup.languageFile.isEmpty()) {
        const IniFile ini(getinifilename(m_programDir));
        const QString dataDir =
            ProgramSubFolder(m_programDir, ini.ReadString(QStringLiteral("PATH"), QStringLiteral("DATABASE"), QString()));
        SetCurrentLanguageFile(LoadLanguageFile(dataDir, m_setup.languageFile));
    }
    return true;
}

int FitRun::run()
{
    m_programDir = QCoreApplication::applicationDirPath();
    // An absolute path keeps every later filePath independent of the current folder. mkpath also
    // succeeds when the folder already exists.
    m_outDir = QDir(m_o.outDir.isEmpty() ? QDir::currentPath() : m_o.outDir).absolutePath();
    if (!QDir().mkpath(m_outDir))
        return fail(kExitBadInput, QStringLiteral("--out %1: the folder cannot be created").arg(m_o.outDir));

    QString error;
    if (!setLocale(error))
        return fail(kExitBadInput, error);

    // The hand-over goes into the working folder as the host puts it there.
    const QFileInfo source(m_o.handOver);
    if (!source.isFile() || !source.isReadable())
        return fail(kExitBadInput, QStringLiteral("%1: the hand-over file cannot be read").arg(m_o.handOver));
    const QString handOver = QDir(m_outDir).filePath(kHandOverFile);
    // Copying is skipped when the given file already is the hand-over file of the working folder;
    // otherwise removing it first would delete the only copy.
    if (QFileInfo(handOver).absoluteFilePath() != source.absoluteFilePath()) {
        // QFile::copy does not overwrite an existing file, hence the remove first.
        QFile::remove(handOver);
        if (!QFile::copy(source.absoluteFilePath(), handOver))
            return fail(kExitBadInput, QStringLiteral("%1: cannot be written").arg(handOver));
    }

    // Log and prompter are installed before the session and the hand-over step are built, which
    // receive them and report through them.
    m_log.SetFileName(QDir(m_outDir).filePath(QStringLiteral("KEPO.LOG")));
    SetApplicationLog(&m_log);
    m_prompter = std::make_unique<TKepoPrompter>(m_o.kcAnswer);
    SetPrompter(m_prompter.get());

    TSessionSettings settings;
    settings.decimalSeparator = m_separator;
    settings.workingDir = m_outDir;
    settings.hideFirstZuKcTypes = m_setup.hideFirstZuKcTypes;
    {
        // Templates come from the TEMPLATES folder named under PATH in the same ini file.
        const IniFile ini(getinifilename(m_programDir));
        settings.templatePath = ProgramSubFolder(
            m_programDir, ini.ReadString(QStringLiteral("PATH"), QStringLiteral("TEMPLATES"), QString()));
    }
    m_session = std::make_unique<TFittingSession>(*m_prompter, m_log, settings);
    TFittingSession& session = *m_session;
    // Set after construction and before the hand-over step and any action read the state.
    session.State().TelkFirst = m_setup.TelkFirst;
    session.State().CurrentLanguage = m_locale.toStdString();

    // A SYSDATOK.DEF in the working folder takes precedence over the one next to the program.
    QString definition = QDir(m_outDir).filePath(QStringLiteral("SYSDATOK.DEF"));
    if (!QFileInfo::exists(definition))
        definition = QDir(m_programDir).filePath(QStringLiteral("SYSDATOK.DEF"));
    if (!m_link.sysdatholen(definition, &error))
        return fail(kExitBadInput, error);

    HandOverEnv env;
    env.workingDir = m_outDir;
    env.prompter = m_prompter.get();
    env.log = &m_log;
    env.decimalSeparator = m_separator;
    const HandOverOutcome outcome = RunHandOverShowStep(session.State(), session.Design(), env);
    if (outcome == HandOverOutcome::Unreadable)
        return fail(kExitBadInput, QStringLiteral("%1: the hand-over file cannot be read").arg(m_o.handOver));
    // Invalid radii are detected through the message the prompter recorded, and they also end the
    // run with exit 1.
    if (m_prompter->shown(kErrRadiusText, kErrRadiusKey))
        return fail(kExitBadInput, QStringLiteral("%1: the radii are not valid numbers").arg(m_o.handOver));

    // A stored fitting is resumed; any other outcome gets a proposal, as "MORVA Vorschlag" does.
    if (outcome == HandOverOutcome::StoredFitting)
        session.StartFitting();
    else
        session.MorvaOfferBTNClick();

    const std::vector<TFitAction> actions = FitActions();
    TActionContext context{session, m_link, m_outDir, m_programDir};
    // Actions run in the given order. The first failure stops the run with exit 1 before any file
    // below is written.
    for (const QString& actionText : m_o.actions)
        if (!RunFitAction(actions, context, actionText, error))
            return fail(kExitBadInput, error);

    // What "<< FLUO >>" writes, with or without the calculator.
    std::optional<TContourActionResult> contour;
    // With --contour, RunContourAction writes the files and runs the calculator. The table is
    // copied afterwards, so the report shows what was written.
    if (m_o.contour) {
        TContourActionOptions options;
        options.applicationDir = m_programDir;
        contour = RunContourAction(session, m_link, options);
        m_parameters = m_link.table();
    } else {
        // Without the calculator, the same parameters are assembled into the link's table and err3
        // is set to "?" before the table is copied. Then ANPASS.DAT and the fitting string are
        // written.
        AssembleLensParameters(session.State().seite, session.State(), session.Design(),
                               AssemblyControlsOf(session), m_link.mutableTable(), &m_log);
        m_link.setValue(QStringLiteral("err3"), QStringLiteral("?"));
        m_parameters = m_link.table();
        if (!m_link.datenspeichern(QDir(m_outDir).filePath(QStringLiteral("ANPASS.DAT")), &error))
            return fail(kExitBadInput, error);
        if (!WriteFittingString(session.State(), session.Design(), env))
            return fail(kExitBadInput, QStringLiteral("%1: cannot be written").arg(kFittingStringFile));
    }
    // Built and written in both branches.
    const QStringList fittingData = FittingDataList(session, m_link, m_programDir);
    if (!WriteFittingData(m_outDir, fittingData, error))
        return fail(kExitBadInput, error);

    // Only files that exist are listed, in this fixed order; files left in the same folder by an
    // earlier run count too.
    for (const char* name : {"KERAMEM.MEM", "ANPASS.DAT", "LDATEN.TXT", "fitting-data.txt", "LINSKONT.KON",
                             "LINSKONT.OK", "Kontfeedback.TXT", "KEPO.LOG"})
        if (QFileInfo::exists(QDir(m_outDir).filePath(QLatin1String(name))))
            m_files << QDir(m_outDir).filePath(QLatin1String(name));
    if (m_ext && !m_ext->listFiles)
        m_files.clear();
    // The extension may add text lines and JSON keys. A nonzero code ends the run before the
    // report, after prompter and log are uninstalled.
    if (m_ext && m_ext->afterFit) {
        if (const int code = m_ext->afterFit(*m_session, m_parameters, m_extLines, m_extJson, error); code != kExitDone) {
            SetPrompter(nullptr);
            SetApplicationLog(nullptr);
            return fail(code, error);
        }
    }

    // The report comes before the contour checks, so the state is printed even when the run then
    // exits with 2.
    report(fittingData, contour);
    // Cleared after the report, so once the run ends no global prompter or log points at this
    // run's members.
    SetPrompter(nullptr);
    SetApplicationLog(nullptr);

    if (contour) {
        const ContourRunResult& r = contour->run;
        // Stages other than Completed and SoftLensPage fail, as does any result that
        // ContourRunFailed rejects. A failure exits with 2 and the contour message on one line.
        const bool failed = (r.stage != ContourRunResult::Stage::Completed &&
                             r.stage != ContourRunResult::Stage::SoftLensPage) ||
                            ContourRunFailed(r);
        if (failed)
            return fail(kExitContourFailed, QString(contour->message.text).replace(u'\n', u' ').simplified());
        // A completed run whose fitting string could not be written exits with 1.
        if (r.stage == ContourRunResult::Stage::Completed && !contour->fittingStringWritten)
            return fail(kExitBadInput, QStringLiteral("%1: cannot be written").arg(kFittingStringFile));
    }
    return kExitDone;
}

void FitRun::report(const QStringList& fittingData, const std::optional<TContourActionResult>& contour)
{
    const TFittingState& st = m_session->State();
    // Each message is paired with the text keys found for its text. The messages array is used
    // only by the JSON form.
    const TTextKeyIndex keys = TextKeys(m_programDir);
    QJsonArray messages;
    for (const TKepoPrompter::Message& m : m_prompter->messages()) {
        QJsonObject o{{"kind", KindName(m.kind)},
                      {"keys", QJsonArray::fromStringList(keys.keysOf(m.text))},
                      {"text", m.text}};
        // Only questions carry the answer the prompter gave.
        if (m.kind == Prompter::Kind::Question)
            o.insert("answer", m.answer);
        messages.append(o);
    }
    // Text form: a "seite N: typ=... uTyp=..." line from the parameter table, the contour stage
    // line, one line per message with line breaks flattened, the extension's lines, then the file
    // names.
    if (!m_o.json) {
        std::string typ, uTyp;
        m_parameters.GetText("typ", typ);
        m_parameters.GetText("uTyp", uTyp);
        m_out << "seite " << st.seite << ": typ=" << QString::fromStdString(typ)
              << " uTyp=" << QString::fromStdString(uTyp) << "\n";
        if (contour)
            m_out << "contour: " << StageName(contour->run.stage) << ", code " << contour->run.feedback.code
                  << ", err3 " << contour->run.feedback.err3 << "\n";
        for (const TKepoPrompter::Message& m : m_prompter->messages())
            m_out << KindName(m.kind) << ": " << QString(m.text).replace(u'\n', u' ').simplified() << "\n";
        for (const QString& line : m_extLines)
            m_out << line << "\n";
        if (!m_files.isEmpty()) {
            m_out << "files in " << QDir::toNativeSeparators(m_outDir) << ":\n";
            for (const QString& f : m_files)
                m_out << "  " << QFileInfo(f).fileName() << "\n";
        }
        m_out.flush();
        return;
    }
    QJsonArray indic, vis;
    for (int v : st.indic) indic.append(v);
    for (bool v : st.vis) vis.append(v);
    QJsonObject root{
        {"seite", st.seite},
        {"indic", indic},
        {"vis", vis},
        {"torisch", st.torisch},
        {"kcwahl", int(st.kcwahl)},
        {"ausgtyp", QString::fromStdString(st.ausgtyp)},
        {"norev", st.norev},
        {"konturok", st.konturok},
        {"m", LensRecord(st.m)},
        {"design", DesignRecord(m_session->Design())},
        {"parameters", ParameterRows(m_parameters)},
        {"fittingData", QJsonArray::fromStringList(fittingData)},
        {"messages", messages},
        {"locale", m_locale},
        {"outDir", m_outDir},
        {"files", QJsonArray::fromStringList(m_files)},
    };
    // The contour key is present only after --contour.
    if (contour) {
        root.insert("contour", QJsonObject{{"stage", StageName(contour->run.stage)},
                                           {"code", contour->run.feedback.code},
                                           {"err3", contour->run.feedback.err3},
                                           {"fittingStringWritten", contour->fittingStringWritten}});
    }
    // Extension keys go in last, so a key of the same name replaces the one set above.
    for (auto it = m_extJson.constBegin(); it != m_extJson.constEnd(); ++it)
        root.insert(it.key(), it.value());
    // The whole state is one compact JSON object on a single line.
    m_out << QJsonDocument(root).toJson(QJsonDocument::Compact) << "\n";
    m_out.flush();
}

}  // namespace

// Parse errors here are always prefixed "kepo fit". --help prints the text and runs nothing, even
// without a hand-over.
TKepoCommand FitCommand()
{
    return {QStringLiteral("fit"),
            QStringLiteral("fit KERARAD.DAT [--locale CODE] [--kc-answer yes|no] [--do ACTION]... [--out DIR] "
                           "[--contour] [--json]"),
            FitHelp(),
            [](const QStringList& args, QTextStream& out, QTextStream& err) {
                FitOptions o;
                QString error;
                if (!ParseFitOptions(args, o, error)) {
                    err << "kepo fit: " << error << "\n";
                    return kExitBadInput;
                }
                if (o.help) {
                    out << FitHelp();
                    return kExitDone;
                }
                FitRun run(o, out, err);
                return run.run();
            }};
}

// Entry for commands built on fit: the same parsing and run, with the extension's command name in
// error lines and its afterFit hook.
int RunFit(const QStringList& args, const TFitExtension& extension, QTextStream& out, QTextStream& err)
{
    FitOptions o;
    QString error;
    if (!ParseFitOptions(args, o, error)) {
        err << "kepo " << extension.command << ": " << error << "\n";
        return kExitBadInput;
    }
    FitRun run(o, out, err, &extension);
    return run.run();
}

std::vector<TKepoCommand> KepoCommands()
{
    // The list order is the order of kepo --help.
    std::vector<TKepoCommand> all{FitCommand(), PictureCommand(), ImportOrderCommand()};
    // Further commands append their rows here.
    return all;
}

QString KepoHelp()
{
    QString text;
    QTextStream s(&text);
    // All usage lines come first, then each command's help text in the same order.
    s << "kepo: the fitting logic without a window, for integrators, scripts and tests.\n\nUsage:\n";
    for (const TKepoCommand& c : KepoCommands())
        s << "  kepo " << c.usage << "\n";
    s << "  kepo --help\n";
    for (const TKepoCommand& c : KepoCommands())
        s << "\n" << c.help;
    s << "\nExample (the demo hand-over, contour included, state as JSON):\n"
         "  kepo fit resources/demo/KERARAD.DAT --out /tmp/fit --do family=vanto --contour --json\n";
    return text;
}

}  // namespace kepo::cli
