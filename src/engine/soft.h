// Soft-lens proposal: the values of the four soft designs from the
// keratometry, as one-decimal texts. No operation throws.
#pragma once

#include <string>

#include "workspace/model/fitting_data.h"

namespace kepo {

// Fit letter of the Pelto design from the weighted radius and its diameter:
// "S", "N" or "F".
std::string SoftFitLetter(double weightedRadius, double diameter);

// Fills every field of wd except `confotyp`; numbers are written with one
// decimal and `decimalSeparator`.
void ProposeSoftLens(const TRadSatz& ra, TWeidat& wd, char decimalSeparator);

}  // namespace kepo
