// One fluorescein picture of a lens on the cornea of the hand-over: the
// tear-layer kernel on the lens's parameter table (the contour computed in
// process, or given as LINSKONT.KON values) and both images. QtGui, no
// windows; the main window's panel and `kepo picture` call it.
#pragma once

#include <QImage>
#include <QSize>
#include <QString>

#include <vector>

#include "contour_exchange/parameter_table.h"
#include "tear_layer/tear_layer.h"
#include "workspace/model/fitting_data.h"

namespace kepo {

struct TFluoRequest {
    int Size = 600;                        // picture, square
    QSize ProfileSize = QSize(600, 300);   // empty: no profile plot
    // LINSKONT.KON values to draw instead of the computed contour.
    const std::vector<double>* ContourSags = nullptr;
};

struct TFluoResult {
    int Code = tear::kTearOk;   // tear-layer result code
    QString Message;            // localized reason when Code is not kTearOk
    tear::TTearLayer Layer;
    QImage Picture;
    QImage Profile;
    bool Ok() const { return Code == tear::kTearOk; }
};

TFluoResult DrawFluo(const TRadSatz& ra, const contour::TParameterTable& table, const TFluoRequest& request = {});

// The localized reason for a tear-layer result code.
QString FluoErrorText(int code);

}  // namespace kepo
