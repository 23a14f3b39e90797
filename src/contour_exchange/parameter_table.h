// The parameter table: rows of number, name and value text. Row 0 is the
// header row ("Nr", "Name"); every further row is one parameter. The
// application fills it from SYSDATOK.DEF, the calculator from the compiled
// vocabulary (its name and value lists).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "contour_exchange/vocabulary.h"

namespace kepo::contour {

struct TParameterRow {
    std::string Nr;
    std::string Name;
    std::string Value;
};

class TParameterTable {
public:
    // Only the header row.
    TParameterTable();

    // Header row plus the 45 names of the vocabulary, numbered 1..45, all "?".
    static TParameterTable FromVocabulary();

    // Header row plus the given parameter rows, in order.
    void SetParameterRows(std::vector<TParameterRow> rows);

    // Every value (header row excluded) becomes "?".
    void ResetValues();

    int RowCount() const { return int(m_rows.size()); }   // header included
    const TParameterRow& Row(int index) const { return m_rows.at(std::size_t(index)); }
    const std::vector<TParameterRow>& Rows() const { return m_rows; }

    // First row matching the name rule, or -1.
    int FindRow(std::string_view name) const;

    // Value text: kFound, kNoValue (text "?") or kNoSuchName (text "?").
    int GetText(std::string_view name, std::string& text) const;
    // Number with "." separator: kFound, kNotANumber, kNoValue or
    // kNoSuchName; value is 0 unless kFound.
    int GetNumber(std::string_view name, double& value) const;
    // True exactly when the text is "1"; the code as for GetText.
    int GetBool(std::string_view name, bool& value) const;

    // kFound or kNoSuchName (nothing changes then).
    int SetText(std::string_view name, std::string_view text);
    // Stored with three decimals.
    int SetNumber(std::string_view name, double value);

private:
    std::vector<TParameterRow> m_rows;
};

}  // namespace kepo::contour
