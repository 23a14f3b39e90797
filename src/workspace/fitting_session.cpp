// TFittingSession: workflow of the family pages and the page display rules.
#include "workspace/fitting_session.h"

#include "platform/log.h"
#include "platform/prompter.h"

namespace kepo {

int NavTagOfFamily(int family)
{
    switch (family) {
    case kFamilyVanto: return 0;
    case kFamilyTelk: return 1;
    case kFamilyZu: return 2;
    case kFamilyKeratoconus: return 3;
    case kFamilySollanta: return 4;
    case kFamilyPorlen: return 5;
    case kFamilyNoxFlat: return 6;
    case kFamilySoft: return 7;
    default: return -1;
    }
}

int FamilyOfNavTag(int tag)
{
    constexpr int kFamilies[8] = {kFamilyVanto, kFamilyTelk, kFamilyZu, kFamilyKeratoconus,
                                  kFamilySollanta, kFamilyPorlen, kFamilyNoxFlat, kFamilySoft};
    return tag >= 0 && tag < 8 ? kFamilies[tag] : -1;
}

TFittingSession::TFittingSession(Prompter& prompter, LogFile& log, TSessionSettings settings)
    : FPrompter(prompter), FLog(log), FSettings(std::move(settings))
{
}

void TFittingSession::StartFitting() {}
void TFittingSession::ButtonhartClick(bool) {}
void TFittingSession::ProposeLens() {}
void TFittingSession::PageContChange(int, bool) {}
void TFittingSession::NavFamilyClick(int) {}
void TFittingSession::SwitchVantoSubType(int, bool) {}
void TFittingSession::SwitchTelkSubType(int, bool) {}
void TFittingSession::SwitchZuSubType(int, bool) {}
void TFittingSession::SwitchKeraSubType(int, bool) {}
void TFittingSession::SwitchPorlenSubType(int, bool) {}
void TFittingSession::SwitchPorlenGeometry(int, bool) {}
void TFittingSession::VANTORadioGroupClick(int) {}
void TFittingSession::TELKRadioGroupClick(int) {}
void TFittingSession::ZURadioGroupClick(int) {}
void TFittingSession::KERARadioGroupClick(int) {}
void TFittingSession::PORLENRadioGroupClick(int) {}
void TFittingSession::PorlenGeometryClick(int) {}
void TFittingSession::TelkVariantClick(int) {}
void TFittingSession::ChangeZuDesignType(int, bool) {}
void TFittingSession::RadiogroupZUClick(int) {}
void TFittingSession::RadioGroupZUtoClick(int) {}
void TFittingSession::ChangeKeraType(int, int, bool) {}
void TFittingSession::CheckLensKindAdvice(int, double) {}
void TFittingSession::SollantaBaseCurve(bool) {}
void TFittingSession::SoftLensRadioGroupClick(int) {}
void TFittingSession::LensCalculateBTNClick() {}
void TFittingSession::CalculateBTNClick() {}
void TFittingSession::FluoSimulationBTNClick() {}
const TPageView& TFittingSession::RefreshPage(int) { return FView; }
QString TFittingSession::HandOverSummary() const { return {}; }
QString TFittingSession::Radius(double) const { return {}; }
QString TFittingSession::Diameter(double) const { return {}; }
QString TFittingSession::Sag(double) const { return {}; }

}  // namespace kepo
