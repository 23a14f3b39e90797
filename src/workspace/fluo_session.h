// The fluorescein picture of the session's current lens: the lens assembled
// into the 45-key table on copies (the fitting keeps its values) and drawn
// on the hand-over cornea. The main window's panel and `kepo picture` call it.
#pragma once

#include "contour_exchange/parameter_table.h"
#include "workspace/fluo_preview.h"

namespace kepo {

class TFittingSession;

// True for the families whose lens gets a picture: the rigid ones.
bool HasFluoPicture(int family);

// The parameter table of the current lens (the compiled vocabulary).
contour::TParameterTable CurrentLensTable(const TFittingSession& session);

// DrawFluo on the current lens; a family without a picture gives kTearBadLens.
TFluoResult DrawSessionFluo(const TFittingSession& session, const TFluoRequest& request = {});

}  // namespace kepo
