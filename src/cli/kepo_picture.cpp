// kepo picture: the fit of `kepo fit`, then the fluorescein picture of the
// current lens (and its tear-layer profile) as PNG files, with the key
// numbers in the report.
#include "cli/kepo_commands.h"

#include "contour_exchange/exchange_files.h"
#include "localization/texts.h"
#include "workspace/fitting_session.h"
#include "workspace/fluo_session.h"

#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>
#include <QSaveFile>
#include <QTemporaryDir>

#include <cmath>
#include <memory>

namespace kepo::cli {

namespace {

// Bounds of --size; the profile is size x size/2, so 64 gives a 64 x 32 profile.
constexpr int kMinSize = 64;
constexpr int kMaxSize = 4096;

// Parsed picture options: out is required unless help is set, and an empty profile or contourFile
// means that output or input is not used.
struct PictureOptions {
    QString out;
    QString profile;
    QString contourFile;
    QString work;
    int size = 600;
    bool help = false;
    QStringList fitArgs;   // everything else, for the fit
};

QString PictureHelp()
{
    return QStringLiteral(
        "Usage: kepo picture KERARAD.DAT [fit options] --out fluo.png [--profile profile.png] [--size N]\n"
        "                    [--contour-file LINSKONT.KON] [--work DIR] [--json]\n"
        "\n"
        "Fits as `kepo fit` does (the same --locale, --kc-answer, --do and --contour), then draws the\n"
        "tear layer under the current rigid lens on the hand-over cornea: the fluorescein picture\n"
        "(N x N pixels, default 600) and, with --profile, the thickness along the flat and steep\n"
        "meridians (N x N/2). The contour is computed in process, or taken from --contour-file.\n"
        "Prints the key numbers: central clearance, where the lens touches, edge lift flat and\n"
        "steep (um); with --json they are the member \"picture\" of the JSON object.\n"
        "\n"
        "Options:\n"
        "  --out FILE           the picture (PNG), required.\n"
        "  --profile FILE       the profile plot (PNG).\n"
        "  --size N             picture size in pixels, 64 to 4096.\n"
        "  --contour-file FILE  a LINSKONT.KON to draw instead of the computed contour; its values\n"
        "                       must be those of the lens (meridians x samples of its dg).\n"
        "  --work DIR           working folder of the fit (default: a temporary folder, removed).\n"
        "\n"
        "Exit codes: 0 done, 1 bad input (also: no rigid lens, a cornea without radii, a contour\n"
        "file with too few values or not numbers), 2 the contour calculation failed.\n");
}

// Takes each picture option as "--opt VALUE" or "--opt=VALUE" and passes every other argument, in
// order, into fitArgs. --help may appear anywhere and skips the --out check. Returns false with
// error set on a missing value, a bad size or no --out.
bool ParsePictureOptions(const QStringList& args, PictureOptions& o, QString& error)
{
    for (int i = 0; i < args.size(); ++i) {
        const QString& arg = args[i];
        QString* target = nullptr;
        QString option;
        // --size has no string field: its null target sends the value on to the integer check
        // below.
        for (auto [name, field] : {std::pair{"--out", &o.out}, {"--profile", &o.profile},
                                   {"--contour-file", &o.contourFile}, {"--work", &o.work}, {"--size", nullptr}})
            if (arg == QLatin1String(name) || arg.startsWith(QLatin1String(name) + u'=')) {
                option = QLatin1String(name);
                target = field;
            }
        if (arg == QLatin1String("--help") || arg == QLatin1String("-h")) {
            o.help = true;
            continue;
        }
        if (option.isEmpty()) {
            o.fitArgs << arg;
            continue;
        }
        QString value;
        // Longer than the option name means the "=VALUE" form: "--out=a.png" is 11 characters
        // against 5, and mid(6) gives "a.png".
        if (arg.size() > option.size()) {
            value = arg.mid(option.size() + 1);
        } else if (i + 1 < args.size()) {
            // Otherwise the next argument is taken as the value, even when it starts with "--".
            value = args[++i];
        } else {
            error = QStringLiteral("%1: a value is missing").arg(option);
            return false;
        }
        if (target) {
            *target = value;
            continue;
        }
        bool ok = false;
        // toInt rejects text such as "600px", so ok is false and the range message follows. A
        // later --size overrides an earlier one.
        o.size = value.toInt(&ok);
        if (!ok || o.size < kMinSize || o.size > kMaxSize) {
            error = QStringLiteral("--size %1: expected a whole number from %2 to %3").arg(value).arg(kMinSize).arg(kMaxSize);
            return false;
        }
    }
    if (!o.help && o.out.isEmpty()) {
        error = QStringLiteral("no picture file given (--out fluo.png)");
        return false;
    }
    return true;
}

// QSaveFile writes to a temporary file and replaces the target only on commit, so a failed encode
// leaves an existing file as it was.
bool SavePng(const QImage& image, const QString& file)
{
    QSaveFile save(file);
    return save.open(QIODevice::WriteOnly) && image.save(&save, "PNG") && save.commit();
}

// Millimetres to micrometres rounded to 0.1: 0.01234 mm gives round(123.4) / 10 = 12.3 um.
double Um(double mm) { return std::round(mm * 10000.0) / 10.0; }
// Rounds to a multiple of step: Rounded(1.234, 0.01) gives 1.23, within floating-point precision.
double Rounded(double v, double step) { return std::round(v / step) * step; }

// After the fit: the picture of the current lens.
int DrawPicture(const PictureOptions& o, TFittingSession& session, const contour::TParameterTable& parameters,
                QStringList& lines, QJsonObject& json, QString& error)
{
    const TFittingState& st = session.State();
    tear::TCornea cornea;
    // The cornea is built first, so a hand-over without usable radii fails with its fluo text
    // before the side is checked. cornea is kept for its flat axis in the contour message below.
    if (const int code = tear::BuildCornea(st.ra, cornea); code != tear::kTearOk) {
        error = FluoErrorText(code);
        return kExitBadInput;
    }
    // Only sides with a rigid lens have a picture; the side number is appended to the localized
    // text.
    if (!HasFluoPicture(st.seite)) {
        error = Misc(QStringLiteral("F\u00fcr diese Seite gibt es kein Fluobild (nur formstabile Linsen)."),
                     QStringLiteral("_ERR_FluoNoRigidLens")) +
                QStringLiteral(" (seite %1)").arg(st.seite);
        return kExitBadInput;
    }
    std::vector<double> sags;
    // A contour file is read up front into sags; when the contour is computed in process, sags
    // stays empty.
    if (!o.contourFile.isEmpty()) {
        const contour::TFileResult read = contour::ReadContour(QFileInfo(o.contourFile).absoluteFilePath().toStdString(), sags);
        if (!read.Ok) {
            error = QStringLiteral("%1: %2").arg(o.contourFile, QString::fromStdString(read.Error));
            return kExitBadInput;
        }
    }
    TFluoRequest request;
    request.Size = o.size;
    // An empty QSize asks for no profile; otherwise the profile is half as high as the picture, so
    // 600 gives 600 x 300.
    request.ProfileSize = o.profile.isEmpty() ? QSize() : QSize(o.size, o.size / 2);
    // A null pointer means no contour is handed over and DrawFluo works from the parameters alone.
    request.ContourSags = o.contourFile.isEmpty() ? nullptr : &sags;
    const TFluoResult result = DrawFluo(st.ra, parameters, request);
    if (!result.Ok()) {
        error = result.Message;
        // For a rejected contour, the message gains the file name, the values read and the values
        // expected (meridians times samples). This detail is added only when the layout can be
        // taken from the table.
        if (result.Code == tear::kTearBadContour) {
            tear::TLensLayout layout;
            if (tear::LensLayoutFromTable(parameters, cornea.FlatAxis, layout) == tear::kTearOk)
                error += QStringLiteral(" (%1: %2 / %3)")
                             .arg(o.contourFile)
                             .arg(sags.size())
                             .arg(layout.Meridians * layout.Samples);
        }
        // Only a failed contour calculation maps to exit 2; every other drawing failure counts as
        // bad input.
        return result.Code == tear::kTearContourFailed ? kExitContourFailed : kExitBadInput;
    }
    if (!SavePng(result.Picture, o.out)) {
        error = QStringLiteral("%1: cannot be written").arg(o.out);
        return kExitBadInput;
    }
    // The picture is already written when the profile fails, so that case leaves the picture file
    // in place but still ends with bad input.
    if (!o.profile.isEmpty() && !SavePng(result.Profile, o.profile)) {
        error = QStringLiteral("%1: cannot be written").arg(o.profile);
        return kExitBadInput;
    }

    // Text lines show lengths in micrometres through Um; the touch radius and angle stay in mm and
    // degrees, printed with 2 and 0 decimals.
    const tear::TTearLayer& t = result.Layer;
    lines << QStringLiteral("picture: %1 (%2 x %2)").arg(QDir::toNativeSeparators(QFileInfo(o.out).absoluteFilePath())).arg(o.size);
    if (!o.profile.isEmpty())
        lines << QStringLiteral("profile: %1").arg(QDir::toNativeSeparators(QFileInfo(o.profile).absoluteFilePath()));
    lines << QStringLiteral("central clearance %1 um").arg(Um(t.CentralClearance));
    lines << QStringLiteral("touch at %1 mm, %2 deg").arg(t.MinimumRadius, 0, 'f', 2).arg(t.MinimumAngle, 0, 'f', 0);
    lines << QStringLiteral("edge lift flat %1 um, steep %2 um").arg(Um(t.EdgeLiftFlat)).arg(Um(t.EdgeLiftSteep));
    lines << QStringLiteral("thickest %1 um").arg(Um(t.Maximum));
    // The JSON holds absolute paths, or "computed" when no contour file was given. It also carries
    // the minimum, flat axis and diameter, which the text lines leave out, and rounds the touch
    // point to 0.01 mm and 0.1 deg.
    QJsonObject picture{{"file", QFileInfo(o.out).absoluteFilePath()},
                        {"size", o.size},
                        {"contour", o.contourFile.isEmpty() ? QStringLiteral("computed")
                                                            : QFileInfo(o.contourFile).absoluteFilePath()},
                        {"centralClearance", Um(t.CentralClearance)},
                        {"minimum", Um(t.Minimum)},
                        {"touchRadius", Rounded(t.MinimumRadius, 0.01)},
                        {"touchAngle", Rounded(t.MinimumAngle, 0.1)},
                        {"edgeLiftFlat", Um(t.EdgeLiftFlat)},
                        {"edgeLiftSteep", Um(t.EdgeLiftSteep)},
                        {"maximum", Um(t.Maximum)},
                        {"flatAxis", t.FlatAxis},
                        {"diameter", t.Diameter}};
    if (!o.profile.isEmpty())
        picture.insert("profile", QFileInfo(o.profile).absoluteFilePath());
    // The caller's json receives this object as its member "picture".
    json.insert("picture", picture);
    return kExitDone;
}

}  // namespace

// The picture command parses its own options, then runs the ordinary fit with DrawPicture as its
// afterFit step, so the picture uses the session and parameter table of that fit.
TKepoCommand PictureCommand()
{
    return {QStringLiteral("picture"),
            QStringLiteral("picture KERARAD.DAT [fit options] --out fluo.png [--profile profile.png] [--size N] "
                           "[--contour-file LINSKONT.KON] [--work DIR] [--json]"),
            PictureHelp(),
            [](const QStringList& args, QTextStream& out, QTextStream& err) {
                PictureOptions o;
                QString error;
                if (!ParsePictureOptions(args, o, error)) {
                    err << "kepo picture: " << error << "\n";
                    return kExitBadInput;
                }
                if (o.help) {
                    out << PictureHelp();
                    return kExitDone;
                }
                // Without --work, the fit runs in a temporary folder that the unique_ptr removes
                // when this lambda returns, after RunFit.
                std::unique_ptr<QTemporaryDir> temporary;
                QString work = o.work;
                if (work.isEmpty()) {
                    temporary = std::make_unique<QTemporaryDir>();
                    if (!temporary->isValid()) {
                        err << "kepo picture: no temporary working folder\n";
                        return kExitBadInput;
                    }
                    work = temporary->path();
                }
                TFitExtension extension;
                extension.command = QStringLiteral("picture");
                // The fit's files are listed only when the user chose the folder, since a
                // temporary one is gone afterwards.
                extension.listFiles = !o.work.isEmpty();
                // Captures o by reference; o and extension are both locals of this lambda, so the
                // capture holds for the whole RunFit call.
                extension.afterFit = [&o](TFittingSession& session, const contour::TParameterTable& parameters,
                                          QStringList& lines, QJsonObject& json, QString& error) {
                    return DrawPicture(o, session, parameters, lines, json, error);
                };
                // This --out is the fit's working folder, appended after the user's fit arguments;
                // the picture's own --out was already taken by the parser.
                return RunFit(o.fitArgs + QStringList{QStringLiteral("--out"), work}, extension, out, err);
            }};
}

}  // namespace kepo::cli
