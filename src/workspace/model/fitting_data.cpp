/*
 * Helpers over the fitting records: fitting-string letters to families, hand-over defaults for the
 * keratometry set, the axis normalisation, and the keratoconus values derived from the stage code.
 */
#include "workspace/model/fitting_data.h"

namespace kepo {

int FamilyFromLetter(char letter, int current)
{
    switch (letter) {
    case 'a': return kFamilyVanto;
    case 'b': return kFamilyTelk;
    case 'k': return kFamilyZu;
    case 'c': return kFamilyKeratoconus;
    case 'q': return kFamilyPorlen;
    case 'o': return kFamilyNoxFlat;
    case 'w': return kFamilySoft;
    case 's': return kFamilyScleral;
    default: return current;
    }
}

void ResetRadSatz(TRadSatz& ra)
{
    ra.fill(0.0);
    ra[6] = kDefaultIris;
    ra[7] = kDefaultExtra;
    ra[8] = kDefaultAxis;
    ra[9] = kDefaultToricityIndex;
    ra[10] = kDefaultExtra;
    for (int i = 11; i <= 14; ++i)
        ra[i] = kDefaultEccentricity;
}

double NormaliseAxis(double axis)
{
    for (double diagonal : {45.0, 135.0, 225.0, 315.0}) {
        if (axis > diagonal - 0.6 && axis < diagonal + 0.001)
            return diagonal - 1.0;
        if (axis > diagonal + 0.01 && axis < diagonal + 0.6)
            return diagonal + 0.6;
    }
    return axis;
}

int KeratoconusDerivationFlag(int kerazahl)
{
    return kerazahl >= 4 ? 1 : 0;
}

int KeratoconusToricDesignNumber(int kerazahl)
{
    return kerazahl >= 4 ? 3 : 2;
}

}  // namespace kepo
