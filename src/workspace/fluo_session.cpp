/*
 * Draws the fluorescein picture of a session's current lens. The family is checked first, then the
 * lens parameters are assembled into a fresh table and passed to DrawFluo with the session's
 * keratometry set.
 */
#include "workspace/fluo_session.h"

#include "workspace/assembly.h"
#include "workspace/contour_action.h"
#include "workspace/fitting_session.h"

namespace kepo {

// Accepts indices 0 to 8 except 6 (soft) and 7 (scleral), which leaves Vanto, Telk, Zu,
// keratoconus, Porlen, NoxFlat and Sollanta.
bool HasFluoPicture(int family)
{
    return family >= kFamilyVanto && family <= kFamilySollanta && family != kFamilySoft &&
           family != kFamilyScleral;
}

contour::TParameterTable CurrentLensTable(const TFittingSession& session)
{
    contour::TParameterTable table = contour::TParameterTable::FromVocabulary();
    // The state is a copy, so anything the assembly writes stays out of the session.
    TFittingState state = session.State();   // the assembly may set indic[3] on the noxFlat page
    AssembleLensParameters(state.seite, state, session.Design(), AssemblyControlsOf(session), table, nullptr);
    return table;
}

TFluoResult DrawSessionFluo(const TFittingSession& session, const TFluoRequest& request)
{
    // No table is assembled for such a family; the result carries kTearBadLens, its message and no
    // images.
    if (!HasFluoPicture(session.State().seite)) {
        TFluoResult none;
        none.Code = tear::kTearBadLens;
        none.Message = FluoErrorText(none.Code);
        return none;
    }
    return DrawFluo(session.State().ra, CurrentLensTable(session), request);
}

}  // namespace kepo
