/*
 * Turns a keratometry set and a lens parameter table into a fluorescein result. DrawFluo builds
 * the cornea, then builds the lens either from the table or from given contour sags placed by the
 * table's layout, then computes the tear layer, and finally renders the picture and, if requested,
 * the profile. Each step runs only while the code is still kTearOk. The first failing code is
 * kept, and FluoErrorText turns it into the localized message.
 */
#include "workspace/fluo_preview.h"

#include "localization/texts.h"
#include "workspace/fluo_picture.h"

namespace kepo {

// Gives the localized text for each tear-layer code through Misc, which takes a German default
// text and a lookup key. kTearOk gives an empty string, and any unknown code falls through to the
// kTearBadLens text.
QString FluoErrorText(int code)
{
    switch (code) {
    case tear::kTearOk:
        return {};
    case tear::kTearNoCornea:
        return Misc(QStringLiteral("Keine Hornhautradien vorhanden: ohne Keratometrie kein Fluobild."),
                    QStringLiteral("_ERR_FluoNoCornea"));
    case tear::kTearBadCornea:
        return Misc(QStringLiteral("Die Hornhautwerte (Radien, Exzentrizit\u00e4ten) ergeben keine Hornhautfl\u00e4che."),
                    QStringLiteral("_ERR_FluoBadCornea"));
    case tear::kTearBadContour:
        return Misc(QStringLiteral("Die Kontur passt nicht zur Linse (zu wenige Werte, keine Zahl oder falsche Anzahl)."),
                    QStringLiteral("_ERR_FluoBadContour"));
    case tear::kTearContourFailed:
        return Misc(QStringLiteral("Die Kontur dieser Linse l\u00e4sst sich nicht berechnen."),
                    QStringLiteral("_ERR_FluoContourFailed"));
    case tear::kTearCorneaTooSmall:
        return Misc(QStringLiteral("Die Linse reicht \u00fcber die Hornhautfl\u00e4che hinaus."),
                    QStringLiteral("_ERR_FluoCorneaTooSmall"));
    case tear::kTearBadLens:
    default:
        return Misc(QStringLiteral("Die Linse hat keinen verwendbaren Gesamtdurchmesser oder Radius."),
                    QStringLiteral("_ERR_FluoBadLens"));
    }
}

// The lens is built against cornea.FlatAxis, so BuildCornea must succeed before either lens path
// can run.
TFluoResult DrawFluo(const TRadSatz& ra, const contour::TParameterTable& table, const TFluoRequest& request)
{
    TFluoResult result;
    tear::TCornea cornea;
    tear::TLens lens;
    result.Code = tear::BuildCornea(ra, cornea);
    if (result.Code == tear::kTearOk) {
        // Given sags replace the computed contour but still need the table's layout, so a bad
        // table fails here before the sags are read.
        if (request.ContourSags != nullptr) {
            tear::TLensLayout layout;
            result.Code = tear::LensLayoutFromTable(table, cornea.FlatAxis, layout);
            if (result.Code == tear::kTearOk)
                result.Code = tear::LensFromSags(*request.ContourSags, layout, lens);
        } else {
            result.Code = tear::LensFromTable(table, cornea.FlatAxis, lens);
        }
    }
    if (result.Code == tear::kTearOk)
        result.Code = tear::ComputeTearLayer(cornea, lens, result.Layer);
    // On failure, Layer, Picture and Profile stay default-constructed, so callers should test Ok()
    // rather than the images.
    if (result.Code != tear::kTearOk) {
        result.Message = FluoErrorText(result.Code);
        return result;
    }
    result.Picture = RenderFluoPicture(result.Layer, request.Size);
    // QSize::isEmpty is true when either side is zero or negative, for example QSize(600, 0). Such
    // a size skips the profile and leaves Profile a null image.
    if (!request.ProfileSize.isEmpty())
        result.Profile = RenderTearProfile(result.Layer, request.ProfileSize);
    return result;
}

}  // namespace kepo
