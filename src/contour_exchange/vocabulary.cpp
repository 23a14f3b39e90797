/*
 * Prefix test deciding whether a table row's name matches a wanted parameter name.
 */
#include "contour_exchange/vocabulary.h"

namespace kepo::contour {

bool NameMatches(std::string_view rowName, std::string_view wanted)
{
    if (rowName.size() < wanted.size() || rowName.substr(0, wanted.size()) != wanted)
        return false;
    if (rowName.size() == wanted.size())
        return true;
    const char next = rowName[wanted.size()];
    // An uppercase letter also ends the name, so "epsX" matches "eps".
    return !(next >= 'a' && next <= 'z');
}

}  // namespace kepo::contour
