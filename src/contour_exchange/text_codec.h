// The exchange files are Windows-1252 text; the programs work in UTF-8.
#pragma once

#include <string>
#include <string_view>

namespace kepo::contour {

std::string Cp1252ToUtf8(std::string_view bytes);
// Characters without a Windows-1252 code become '?'; malformed UTF-8 bytes
// are taken as Windows-1252 bytes already.
std::string Utf8ToCp1252(std::string_view text);

// The first count characters of a UTF-8 text.
std::string Utf8Left(std::string_view text, std::size_t count);
std::size_t Utf8Length(std::string_view text);

}  // namespace kepo::contour
