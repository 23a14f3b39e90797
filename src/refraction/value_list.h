// Value list: ordered KEY=VALUE lines (UTF-8), the data a refraction dialog
// receives from the main window and hands on to the order side.
//
// Key matching: keys compare case-insensitively (ASCII) after blanks are
// removed; where a rule says "begins with", it is a prefix test.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace kepo {

using ValueList = std::vector<std::string>;

// Upper case (ASCII letters), blanks removed.
std::string NormalizedKey(std::string_view s);

// Elements of a comma-terminated list: only text followed by a comma
// counts ("A,B,C," has three elements, "A,B,C" two); blanks removed.
std::vector<std::string> CommaTerminatedList(std::string_view s);

// Value of the last entry whose key equals `key`, read with ParseNumber;
// kNoValue when there is none or that value is unreadable.
double ListNumber(const ValueList& list, std::string_view key);

// Text after the "=" of the first entry beginning with key + "=", as
// written; "0" when there is none. TYP and UTYP are not special here.
std::string ListText(const ValueList& list, std::string_view key);

// As above, but TYP gives `cltyp` and UTYP gives `clutyp`.
std::string ListText(const ValueList& list, std::string_view key, std::string_view cltyp,
                     std::string_view clutyp);

// Present unless the last entry beginning with `key` (prefix test) is
// exactly key + "=?"; false when no entry begins with it.
bool KeyPresent(const ValueList& list, std::string_view key);

// Data-field presence: element 0 of the definition of `name` in
// `fieldList` (NAME=definition lines) is the key tested with KeyPresent.
// False when the definition or its element 0 is missing.
bool FieldPresent(const ValueList& list, const ValueList& fieldList, std::string_view name);

// Definition text of `name` in `fieldList` (first entry whose key equals
// the name); empty when missing. `found` tells the two apart.
std::string FieldDefinition(const ValueList& fieldList, std::string_view name, bool& found);

// Numbers are stored with 3 decimals and "." (7,8 -> 7.800). Every entry
// beginning with key + "=" (exact case) is replaced; else key=value appended.
void PutListValue(ValueList& list, std::string_view key, std::string_view value);

// Removes the last entry beginning with key + "=".
void RemoveListValue(ValueList& list, std::string_view key);

// Replaces the first entry whose key equals `key` in place by key=value;
// nothing happens when the key is absent.
void ReplaceListValue(ValueList& list, std::string_view key, std::string_view value);

}  // namespace kepo
