/*
 * Helpers for value lists of KEY=VALUE lines. Keys are normalised by removing blanks and
 * upper-casing ASCII letters, then compared. The lookups differ in which match wins: ListNumber
 * takes the last entry with an equal key, ListText and FieldDefinition take the first, and
 * KeyPresent takes the last prefix match. PutListValue matches the raw key case-sensitively and
 * replaces every match; RemoveListValue and ReplaceListValue each change at most one entry.
 */
#include "refraction/value_list.h"

#include "refraction/number_text.h"

namespace kepo {
namespace {

// Only a–z change; bytes of non-ASCII UTF-8 characters stay as they are, so such keys compare byte
// for byte.
char Upper(char c) { return (c >= 'a' && c <= 'z') ? static_cast<char>(c - 'a' + 'A') : c; }

std::string UpperAscii(std::string_view s)
{
    std::string out(s);
    for (char& c : out) c = Upper(c);
    return out;
}

bool StartsWith(std::string_view s, std::string_view prefix)
{
    // substr clamps, so a string shorter than the prefix gives false.
    return s.substr(0, prefix.size()) == prefix;
}

// Key part (before the first "="), normalised; false when there is no "=".
bool EntryKey(std::string_view entry, std::string& key)
{
    // The key ends at the first "="; any later "=" belongs to the value.
    const std::size_t eq = entry.find('=');
    if (eq == std::string_view::npos) return false;
    key = NormalizedKey(entry.substr(0, eq));
    return true;
}

}  // namespace

std::string NormalizedKey(std::string_view s) { return UpperAscii(StripBlanks(s)); }

// Text after the last comma is dropped, and empty elements stay: "A,,B,x" gives "A", "" and "B".
// An empty string gives no elements.
std::vector<std::string> CommaTerminatedList(std::string_view s)
{
    std::vector<std::string> out;
    std::size_t start = 0;
    for (std::size_t comma = s.find(','); comma != std::string_view::npos;
         comma = s.find(',', start)) {
        out.push_back(StripBlanks(s.substr(start, comma - start)));
        start = comma + 1;
    }
    return out;
}

double ListNumber(const ValueList& list, std::string_view key)
{
    const std::string k = UpperAscii(key);
    const std::string* value = nullptr;
    std::string entryKey;
    for (const std::string& entry : list) {
        // The loop does not stop at a match, so the last equal key wins.
        if (EntryKey(entry, entryKey) && entryKey == k) value = &entry;
    }
    if (value == nullptr) return kNoValue;
    int error = 0;
    // The number is read from the text after the first "=" of the raw entry.
    const double v = ParseNumber(std::string_view(*value).substr(value->find('=') + 1), error);
    return error != 0 ? kNoValue : v;
}

std::string ListText(const ValueList& list, std::string_view key)
{
    // The whole entry, value included, is normalised before the prefix test. The trailing "="
    // keeps key "AX" from matching "AXIS=1". Example: entry " ax = 1.5" normalises to "AX=1.5" and
    // matches "ax", but the raw text " 1.5" after the "=" is returned, blanks included.
    const std::string prefix = NormalizedKey(key) + "=";
    for (const std::string& entry : list) {
        if (StartsWith(NormalizedKey(entry), prefix)) return entry.substr(entry.find('=') + 1);
    }
    // A missing key cannot be told apart from a stored "0".
    return "0";
}

std::string ListText(const ValueList& list, std::string_view key, std::string_view cltyp,
                     std::string_view clutyp)
{
    const std::string k = NormalizedKey(key);
    // Compared after normalisation, so "typ" or " Typ " also select cltyp.
    if (k == "TYP") return std::string(cltyp);
    if (k == "UTYP") return std::string(clutyp);
    return ListText(list, key);
}

bool KeyPresent(const ValueList& list, std::string_view key)
{
    const std::string k = NormalizedKey(key);
    const std::string absent = k + "=?";
    bool matched = false;
    bool present = false;
    for (const std::string& entry : list) {
        const std::string e = NormalizedKey(entry);
        // The prefix test has no "=", so "SPH" also matches "SPHX=1". The last match decides:
        // ["SPH=1","SPH=?"] gives false and ["SPH=?","SPH=1"] gives true. "SPH = ?" normalises to
        // "SPH=?" and counts as absent.
        if (StartsWith(e, k)) {
            matched = true;
            present = e != absent;
        }
    }
    return matched && present;
}

std::string FieldDefinition(const ValueList& fieldList, std::string_view name, bool& found)
{
    const std::string k = NormalizedKey(name);
    std::string entryKey;
    for (const std::string& entry : fieldList) {
        if (EntryKey(entry, entryKey) && entryKey == k) {
            found = true;
            return entry.substr(entry.find('=') + 1);
        }
    }
    found = false;
    return {};
}

bool FieldPresent(const ValueList& list, const ValueList& fieldList, std::string_view name)
{
    bool found = false;
    const std::string definition = FieldDefinition(fieldList, name, found);
    if (!found) return false;
    // Element 0 is the text before the first comma. A definition without any comma has no
    // elements, so it gives false.
    const std::vector<std::string> elements = CommaTerminatedList(definition);
    if (elements.empty() || elements[0].empty()) return false;
    return KeyPresent(list, elements[0]);
}

void PutListValue(ValueList& list, std::string_view key, std::string_view value)
{
    std::string v(value);
    int error = 0;
    // Readable numbers are rewritten with 3 decimals and "."; any other text is stored as given.
    const double number = ParseNumber(value, error);
    if (error == 0) v = FormatFixed(number, 3, '.');

    // Here the raw key is used, without normalisation, so the match is case- and blank-sensitive,
    // and every matching line is replaced.
    const std::string prefix = std::string(key) + "=";
    const std::string line = prefix + v;
    bool replaced = false;
    for (std::string& entry : list) {
        if (StartsWith(entry, prefix)) {
            entry = line;
            replaced = true;
        }
    }
    if (!replaced) list.push_back(line);
}

void RemoveListValue(ValueList& list, std::string_view key)
{
    const std::string prefix = NormalizedKey(key) + "=";
    // Searches from the end, so only the last matching entry is removed.
    for (std::size_t i = list.size(); i-- > 0;) {
        if (StartsWith(NormalizedKey(list[i]), prefix)) {
            list.erase(list.begin() + static_cast<std::ptrdiff_t>(i));
            return;
        }
    }
}

void ReplaceListValue(ValueList& list, std::string_view key, std::string_view value)
{
    const std::string k = NormalizedKey(key);
    std::string entryKey;
    for (std::string& entry : list) {
        if (EntryKey(entry, entryKey) && entryKey == k) {
            // The stored line uses the key as passed and the value verbatim, without number
            // formatting.
            entry = std::string(key) + "=" + std::string(value);
            return;
        }
    }
}

}  // namespace kepo
