/*
 * Runs one calculation as a fixed sequence of stages over a shared TCalcRun. The parameter table
 * is built and filled from the input file. RunReadingStage turns the parameters into lens and
 * toric descriptions, the feasibility and value checks reject out-of-range input, RunContourStage
 * computes the sag samples, and RunClosureStage writes err3 and the ortho eccentricity back into
 * the table. Each stage can make run.Code negative, and the later computing stages and the contour
 * save run only while it is >= 0. Closure and feedback run in every case. Each stage is wrapped so
 * that an exception is logged as a failed stage and the run continues.
 */
#include "contour_calculator/pipeline.h"

#include <algorithm>
#include <cmath>
#include <exception>

#include "contour_calculator/contour_numerics.h"
#include "contour_calculator/numerics_surface.h"
#include "contour_calculator/pipeline_log.h"
#include "contour_exchange/exchange_files.h"
#include "contour_exchange/text_codec.h"
#include "contour_exchange/value_text.h"

namespace kepo::contour {

namespace {

constexpr std::string_view kLogRule = "---------------------------------------------------------------------";
constexpr std::string_view kContourProblem = "Probleme beim Rechnen";
constexpr std::string_view kLogStart = "----------------------- START CALCULATE -----------------------------";

// The two kinds of read of the reading stage.
class TStageReader {
public:
    // Holds a reference to the run, so it must not outlive it. Names taken here are listed in
    // run.Taken for RunValueCheck.
    explicit TStageReader(TCalcRun& run) : m_run(run) {}

    // Takes the value when it is a number; records the name only when the
    // value is there but not a number.
    bool Optional(std::string_view name, double& field)
    {
        double value = 0.0;
        const int code = m_run.Values.GetNumber(name, value);
        // The field changes only on success, so a default assigned before the call survives a
        // missing value.
        if (code == kFound) {
            field = value;
            Take(name, value);
            return true;
        }
        if (code == kNotANumber)
            Record(name);
        return false;
    }

    // Records the name whenever there is no number (missing, "?", invalid).
    bool Mandatory(std::string_view name, double& field)
    {
        double value = 0.0;
        const int code = m_run.Values.GetNumber(name, value);
        // The field is overwritten even on failure, so a default assigned earlier is lost.
        field = value;
        if (code != kFound) {
            Record(name);
            return false;
        }
        Take(name, value);
        return true;
    }

    bool MandatoryBool(std::string_view name, bool& field)
    {
        // Booleans are not added to Taken, so the value check never sees them.
        const int code = m_run.Values.GetBool(name, field);
        if (code != kFound) {
            Record(name);
            return false;
        }
        return true;
    }

    bool AnyRecorded() const { return m_recorded; }

private:
    void Take(std::string_view name, double value) { m_run.Taken.emplace_back(std::string(name), value); }

    // Each failure appends "name, ", giving e.g. the prefix followed by "r0, dg, ". m_recorded
    // decides whether step 17 blanks the message.
    void Record(std::string_view name)
    {
        m_run.Code = kCodeReadError;
        std::string text(name);
        text += ", ";
        AppendMessage(m_run, text);
        m_recorded = true;
    }

    TCalcRun& m_run;
    bool m_recorded = false;
};

bool Contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// What a parameter measures, for the value check.
enum class TValueKind { Radius, Diameter, Length, Share };

struct TValueRule {
    std::string_view Name;
    TValueKind Kind;
};

// A taken name that is not in this table is never range-checked.
constexpr TValueRule kValueRules[] = {
    {"r0", TValueKind::Radius},     {"r0st", TValueKind::Radius},   {"r0fl", TValueKind::Radius},
    {"r1fl", TValueKind::Radius},   {"r2fl", TValueKind::Radius},   {"r3fl", TValueKind::Radius},
    {"r1st", TValueKind::Radius},   {"r2st", TValueKind::Radius},   {"r3st", TValueKind::Radius},
    {"r11", TValueKind::Radius},    {"r12", TValueKind::Radius},    {"r13", TValueKind::Radius},
    {"r21", TValueKind::Radius},    {"r22", TValueKind::Radius},    {"r23", TValueKind::Radius},
    {"r31", TValueKind::Radius},    {"r32", TValueKind::Radius},    {"r33", TValueKind::Radius},
    {"rb", TValueKind::Radius},     {"dg", TValueKind::Diameter},   {"d0", TValueKind::Length},
    {"d1", TValueKind::Length},     {"d2", TValueKind::Length},     {"bb", TValueKind::Length},
    {"vb", TValueKind::Length},     {"ovdi", TValueKind::Length},   {"spt", TValueKind::Share},
};

bool Plausible(TValueKind kind, double value)
{
    switch (kind) {
    case TValueKind::Radius:
    // Radii and diameters must be positive; lengths may be 0; a share must lie in [0, 1].
    case TValueKind::Diameter: return value > 0.0 && value <= kMaxLensLength;
    case TValueKind::Length: return value >= 0.0 && value <= kMaxLensLength;
    case TValueKind::Share: return value >= 0.0 && value <= 1.0;
    }
    return false;
}

}  // namespace

// The message is cut to kMessageLength. Since AppendMessage cuts it again, names appended after
// the limit are dropped.
void SetMessage(TCalcRun& run, std::string_view text) { run.Message = Utf8Left(text, kMessageLength); }

void AppendMessage(TCalcRun& run, std::string_view text)
{
    std::string joined = run.Message;
    joined += text;
    SetMessage(run, joined);
}

// Lens, toric and Taken are reset, so each run starts clean. Order matters: flags set in earlier
// steps (Eps1Present, ToricByRadii, Quadrant, QuadrantRadii) decide which later parameters are
// mandatory.
void RunReadingStage(TCalcRun& run)
{
    run.Lens = TCalcLens{};
    run.Toric = TCalcToric{};
    run.Taken.clear();
    TCalcLens& lens = run.Lens;
    TCalcToric& toric = run.Toric;
    TStageReader read(run);
    SetMessage(run, kReadErrorPrefix);

    // 1-2: bevel share and computation constants
    if (!read.Optional("spt", lens.spt))
        lens.spt = 0.33333;
    // Fixed constants matching the 0.1 mm sampling and 0.01 mm integration that
    // kMaxIntegrationSteps is sized for; a factor of 2 gives B = 0.02 in SetGrowth.
    lens.SampleStep = 0.1;
    lens.IntegrationStep = 0.01;
    lens.GrowthOffset = 0.01;
    lens.IntegrationThreshold = 0.05;
    lens.GrowthSlopeFactor = 2;
    lens.ScaleRadius = 1.0;
    lens.ScaleDiameter = 1.0;
    lens.ScaleThird = 1.0;

    // 3: type and orthokeratology
    std::string typeText;
    run.Values.GetText("uTyp", typeText);
    lens.TypeText = Utf8Left(typeText, 25);
    lens.OrthoType = 0;
    // "o2" is tested second, so a type text that contains both gives type 2.
    if (Contains(lens.TypeText, "o1"))
        lens.OrthoType = 1;
    if (Contains(lens.TypeText, "o2"))
        lens.OrthoType = 2;
    if (lens.OrthoType != 0) {
        const bool orthoToric = Contains(lens.TypeText, "ori");
        // The start value -0.3 is written before the eps reads below, so they take it in. "ori"
        // selects eps1, the same parameter the closure stage writes back.
        run.Values.SetNumber(orthoToric ? "eps1" : "eps", -0.3);
    }

    // 4-6: aspheric centre, second meridian, zone angles
    lens.AsphericCentre = read.Optional("eps", lens.eps);
    lens.Eps1Present = read.Optional("eps1", lens.eps1);
    toric.eps1 = lens.eps1;
    if (lens.AsphericCentre || lens.Eps1Present) {
        read.Mandatory("phi1", lens.phi1);
        // phi2 is required only when phi1 exceeds 0.001; otherwise it keeps its reset value.
        if (lens.phi1 > 0.001)
            read.Mandatory("phi2", lens.phi2);
    }
    lens.OblateCentre = lens.AsphericCentre && lens.eps < 0;

    // 7: second asphere
    lens.Eps2Present = read.Optional("eps2", lens.eps2);
    if (lens.AsphericCentre || lens.Eps1Present)
        lens.SecondAsphere = lens.Eps2Present;

    // 8: quadrant lens
    if (lens.Eps1Present) {
        toric.Eps3Present = read.Optional("eps3", toric.eps3);
        toric.Quadrant = read.Optional("eps4", toric.eps4);
        if (toric.Quadrant) {
            lens.SecondAsphere = false;
            read.Mandatory("phi4", lens.phi4);
            read.Mandatory("eps2", lens.eps2);
            read.Mandatory("eps3", toric.eps3);
            read.Mandatory("eps4", toric.eps4);
            if (read.Optional("r2fl", lens.r2fl)) {
                read.Mandatory("r21", toric.r21);
                read.Mandatory("r22", toric.r22);
                read.Mandatory("r23", toric.r23);
                read.Mandatory("d1", lens.d1);
            } else {
                lens.r2fl = toric.r21 = toric.r22 = toric.r23 = lens.d1 = 13.0;
            }
        }
    }

    // 9: the second asphere needs its start angle
    if (lens.SecondAsphere) {
        const bool phi3Valid = read.Optional("phi3", lens.phi3);
        // The second asphere survives only with a numeric phi3 above 2, and only then is phi4
        // required.
        lens.SecondAsphere = phi3Valid && lens.phi3 > 2;
        if (lens.SecondAsphere)
            read.Mandatory("phi4", lens.phi4);
    }

    // 10
    if (lens.OrthoType != 0) {
        lens.OblateCentre = true;
        lens.OrthoK = true;
    }

    // 11: base radii
    toric.ToricByRadii = read.Optional("r0st", lens.r0st);
    toric.QuadrantRadii = read.Optional("r11", toric.r11);
    // Any toric or quadrant form needs r0st and r0fl instead of r0. A name read by Optional and
    // then Mandatory is added to Taken twice.
    if (lens.Eps1Present || toric.ToricByRadii || toric.Quadrant || toric.QuadrantRadii) {
        read.Mandatory("r0st", lens.r0st);
        read.Mandatory("r0fl", lens.r0fl);
    } else {
        read.Mandatory("r0", lens.r0);
    }
    lens.CutRadius = lens.r0;
    lens.r0Work = lens.r0;

    // 12: bevel
    read.MandatoryBool("bev", lens.bev);
    if (lens.bev) {
        read.Mandatory("rb", lens.rb);
        read.Mandatory("bb", lens.bb);
        read.Mandatory("vb", lens.vb);
    }

    // 13: peripheral curves
    lens.NumCurves = 0;
    // A toric lens given by radii is treated as having no eps1, so it can take peripheral curves.
    if (toric.ToricByRadii)
        lens.Eps1Present = false;
    // Each further radius present adds a curve and requires its diameter. Example: r1fl and r2fl
    // present, r3fl missing gives NumCurves = 3 and requires d0 and d1.
    if (!lens.Eps1Present && !toric.QuadrantRadii) {
        lens.NumCurves = 1;
        if (read.Optional("r1fl", lens.r1fl)) {
            // An aspheric centre with an r1fl becomes an aspheric centre with a spherical
            // periphery, and its AsphericCentre flag is cleared, so the aspheric contour path is
            // no longer taken.
            lens.AsphCentreSphPeriphery = lens.AsphericCentre || std::fabs(lens.eps1) > 0.06;
            if (lens.AsphCentreSphPeriphery)
                lens.AsphericCentre = false;
            lens.NumCurves = 2;
            read.Mandatory("d0", lens.d0);
            if (toric.ToricByRadii) {
                read.Mandatory("r1st", toric.r1st);
                read.Optional("ovdi", toric.ovdi);
            }
            if (read.Optional("r2fl", lens.r2fl)) {
                lens.NumCurves = 3;
                read.Mandatory("d1", lens.d1);
                if (toric.ToricByRadii)
                    read.Mandatory("r2st", toric.r2st);
                if (read.Optional("r3fl", lens.r3fl)) {
                    lens.NumCurves = 4;
                    read.Mandatory("d2", lens.d2);
                    if (toric.ToricByRadii)
                        read.Mandatory("r3st", toric.r3st);
                }
            }
        }
    }

    // 14: total diameter
    double dg = 0.0;
    read.Mandatory("dg", dg);
    // Example: dg = 9.6 becomes 9.599, giving EdgeHeightLimit = 4.7695. A d1 larger than that is
    // cut to dg - 0.05.
    lens.dg = dg - 0.001;
    if (lens.d1 > lens.dg)
        lens.d1 = lens.dg - 0.05;
    lens.EdgeHeightLimit = lens.dg / 2 - 0.03;

    // 15: final toric flag
    toric.Toric = lens.Eps1Present || toric.ToricByRadii || toric.Quadrant;
    toric.NumCurves = lens.NumCurves;
    // A single-curve lens with a non-zero eps1 gives the toric description 0 curves.
    if (lens.NumCurves == 1 && lens.eps1 != 0)
        toric.NumCurves = 0;

    // 16: quadrant radii
    if (toric.QuadrantRadii) {
        lens.SecondAsphere = false;
        toric.Quadrant = false;
        read.Mandatory("phi4", lens.phi4);
        read.Mandatory("r1fl", lens.r1fl);
        read.Mandatory("r2fl", lens.r2fl);
        read.Mandatory("r3fl", lens.r3fl);
        read.Mandatory("r11", toric.r11);
        read.Mandatory("r12", toric.r12);
        read.Mandatory("r13", toric.r13);
        read.Mandatory("r21", toric.r21);
        read.Mandatory("r22", toric.r22);
        read.Mandatory("r23", toric.r23);
        read.Mandatory("r31", toric.r31);
        read.Mandatory("r32", toric.r32);
        read.Mandatory("r33", toric.r33);
        read.Mandatory("d0", lens.d0);
        read.Mandatory("d1", lens.d1);
        read.Mandatory("d2", lens.d2);
        toric.NumCurves = 3;
    }

    // Values shared by both descriptions
    toric.eps1 = lens.eps1;
    toric.eps2 = lens.eps2;
    toric.r0fl = lens.r0fl;
    toric.r0st = lens.r0st;
    toric.r1fl = lens.r1fl;
    toric.r2fl = lens.r2fl;
    toric.r3fl = lens.r3fl;

    // 17
    if (!read.AnyRecorded())
        SetMessage(run, " ");
}

void RunFeasibilityStage(TCalcRun& run)
{
    const TCalcLens& lens = run.Lens;
    // The message restarts with the range prefix, each failed rule appends its label, and the
    // message is blanked when all rules pass.
    SetMessage(run, kRangeErrorPrefix);
    bool failed = false;
    auto fail = [&](std::string_view label) {
        std::string text(label);
        text += ", ";
        AppendMessage(run, text);
        run.Code = kCodeRangeError;
        failed = true;
    };

    if (lens.r0 < 4 || lens.r0 > 30)
        fail("r0");
    if (lens.CutRadius < 4 || lens.CutRadius > 30 || std::fabs(lens.CutRadius - lens.r0) > 3)
        fail("rcut");
    // dg here is already reduced by 0.001.
    if (lens.dg < 4 || lens.dg > 15.01)
        fail("dg");
    if (lens.AsphericCentre) {
        bool bad = lens.eps > 1.5;
        if (!bad)
            bad = (lens.SecondAsphere && lens.eps2 < lens.eps) || lens.phi1 < 5 ||
                  lens.phi2 - 5 < lens.phi1 || lens.phi2 > 50 ||
                  (lens.SecondAsphere && (lens.phi3 < lens.phi1 || lens.phi3 + 0.3 > lens.phi4));
        if (bad)
            fail("phi/eps");
    }
    // Example: vb = 0.6 allows bb from 0.45 to 0.81.
    if (lens.bev && (lens.bb > 0.81 || lens.bb < 0.75 * lens.vb))
        fail("bb/vb");

    if (!failed)
        SetMessage(run, "");
}

void RunValueCheck(TCalcRun& run)
{
    std::vector<std::string_view> failed;
    for (const auto& [name, value] : run.Taken) {
        // A name can occur several times in Taken, but each failing name is listed once, in order
        // of first failure.
        for (const TValueRule& rule : kValueRules) {
            if (rule.Name != name || Plausible(rule.Kind, value))
                continue;
            if (rule.Kind == TValueKind::Share && !run.Lens.bev)
                continue;   // spt is read for every lens but used by the bevel only
            bool listed = false;
            for (std::string_view seen : failed)
                listed = listed || seen == rule.Name;
            if (!listed)
                failed.push_back(rule.Name);
        }
    }
    if (failed.empty())
        return;
    run.Code = kCodeRangeError;
    // The message is replaced, not appended to, so it lists only the failing names after the
    // prefix.
    SetMessage(run, kRangeErrorPrefix);
    for (std::string_view name : failed) {
        std::string text(name);
        text += ", ";
        AppendMessage(run, text);
    }
}

bool RunContourStage(TCalcRun& run)
{
    TContourResult result;
    // Toric takes precedence over aspheric, and aspheric over multi-curve. The computation's code
    // and message replace the run's.
    if (run.Toric.Toric)
        result = ToricContour(run.Lens, run.Toric, run.Code, run.Message);
    else if (run.Lens.AsphericCentre)
        result = AsphericContour(run.Lens, run.Code, run.Message);
    else
        result = MultiCurveContour(run.Lens, run.Code, run.Message);
    run.Code = result.Code;
    SetMessage(run, result.Message);
    run.Contour = std::move(result.Sags);
    if (run.Code >= 0) {
        const int samples = SampleCount(run.Lens, run.Toric.Toric ? kMaxProfileSamples : kMaxSamples);
        // The sample count must be exactly meridians times samples per meridian, e.g. 49 heights
        // for dg = 9.599. A mismatch or an empty contour is a contour failure.
        const std::size_t expected = std::size_t(std::max(result.Meridians, 0)) * std::size_t(samples);
        if (expected == 0 || run.Contour.size() != expected) {
            run.Code = kCodeContourFailure;
            SetMessage(run, kContourProblem);
        }
    }
    // A fault is reported only to the log; whether the contour is saved depends on Code.
    return !result.Fault;
}

void RunClosureStage(TCalcRun& run)
{
    // Messages shorter than 3 characters, such as " " or "", count as no message.
    if (Utf8Length(run.Message) < 3)
        run.Values.SetText("err3", kNoValueText);
    else
        run.Values.SetText("err3", run.Message);
    // For ortho lenses this writes the lens's current eps, or eps1 when toric, back to the
    // parameter the reading stage started at -0.3.
    if (run.Lens.OrthoType == 1 || run.Lens.OrthoType == 2) {
        if (run.Toric.Toric)
            run.Values.SetNumber("eps1", run.Toric.eps1);
        else
            run.Values.SetNumber("eps", run.Lens.eps);
    }
}

int RunCalculator(const TCalcOptions& options)
{
    try {
        TCalcLog log;
        if (options.Clock)
            log.SetClock(options.Clock);
        // An existing log that cannot be read is not replaced: no run then.
        if (!log.Open(options.ProgramDir / kCalcLogFile) || !log.Add(kLogTitleSystem, kLogRule))
            return 0;
        log.Add(kLogTitleSystem, kLogStart);
        log.Add(kLogTitleSystem, kLogRule);
        auto logStage = [&log](bool ok, std::string_view good, std::string_view bad) {
            log.Add(kLogTitleSystem, ok ? good : bad);
        };
        // Any exception ends only that stage, which is reported as false.
        auto guarded = [](auto&& stage) {
            try {
                stage();
                return true;
            } catch (...) {
                return false;
            }
        };

        TCalcRun run;
        logStage(guarded([&] { run.Values = TParameterTable::FromVocabulary(); }), "SYSDAT OK!",
                 "SYSDAT FAILED!");

        bool dataRead = false;
        // A failed read is only logged. The reading stage then records each missing mandatory
        // name.
        guarded([&] { dataRead = ReadAnpassDat(options.WorkDir / kAnpassFile, run.Values).Ok; });
        logStage(dataRead, "DATA READ OK!", "DATA READ FAILED");

        // Code and message are reset after the file read, so only the stages below decide the
        // outcome.
        run.Code = 0;
        SetMessage(run, " ");

        logStage(guarded([&] { RunReadingStage(run); }), "PASDATA READ OK!", "PASDATA READ FAILED");
        log.Add(kLogTitleSystem, std::string("TORI ") + (run.Toric.Toric ? "-1" : "0"));

        // The feasibility check is skipped for toric lenses. The BUG lines log the code at each
        // point.
        if (run.Code >= 0 && !run.Toric.Toric) {
            log.Add(kLogTitleSystem, "BUG1 " + std::to_string(run.Code));
            logStage(guarded([&] { RunFeasibilityStage(run); }), "FEASIBLE OK!", "FEASIBLE FAILED");
        }
        // An exception inside the value check counts as a range error.
        if (run.Code >= 0 && !guarded([&] { RunValueCheck(run); })) {
            run.Code = kCodeRangeError;
            SetMessage(run, kRangeErrorPrefix);
        }
        if (run.Code >= 0) {
            log.Add(kLogTitleSystem, "BUG2 " + std::to_string(run.Code));
            bool surfaceOk = false;
            if (!guarded([&] { surfaceOk = RunContourStage(run); })) {
                // Whatever ended the stage, it is no success.
                if (run.Code >= 0)
                    run.Code = kCodeContourFailure;
                SetMessage(run, kContourProblem);
                run.Contour.clear();
            }
            logStage(surfaceOk, "SURFACE OK!", "SURFACE FAILED");
        }
        logStage(guarded([&] { RunClosureStage(run); }), "CLOSURE OK!", "CLOSURE FAILED");
        log.Add(kLogTitleSystem, "BUG3 " + std::to_string(run.Code));

        if (run.Code >= 0) {
            bool saved = false;
            guarded([&] { saved = SaveContour(options.WorkDir, run.Contour).Ok; });
            logStage(saved, "CONTOUR SAVE OK!", "CONTOUR SAVE FAILED");
        }

        // Feedback is always written, carrying the final code and the err3 text set by the closure
        // stage.
        TFeedback feedback;
        feedback.Code = run.Code;
        run.Values.GetText("err3", feedback.Err3);
        TFileResult written;
        if (!guarded([&] { written = WriteFeedback(options.WorkDir / kFeedbackFile, feedback); }))
            written = TFileResult{false, "Kontfeedback.TXT: unexpected failure."};
        if (!written.Ok)
            log.Add(kLogTitleError, written.Error);

        // Resetting the run releases the contour and the parameter table before returning.
        logStage(guarded([&] { run = TCalcRun{}; run.Values = TParameterTable(); }), "DATA CLOSURE OK!",
                 "DATA CLOSURE FAILED");
    } catch (...) {
    }
    return 0;
}

}  // namespace kepo::contour
