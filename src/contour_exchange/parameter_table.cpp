/*
 * Keeps the parameter rows in one vector whose element 0 is the header, so parameter k is element
 * k. Name lookups go through FindRow and NameMatches. The typed getters build on GetText and
 * report with the vocabulary's result codes, and the setters write text into the matched row.
 */
#include "contour_exchange/parameter_table.h"

#include <optional>

#include "contour_exchange/value_text.h"

namespace kepo::contour {

TParameterTable::TParameterTable() { m_rows.push_back({"Nr", "Name", ""}); }

TParameterTable TParameterTable::FromVocabulary()
{
    std::vector<TParameterRow> rows;
    rows.reserve(kParameterCount);
    for (int i = 0; i < kParameterCount; ++i)
        rows.push_back({std::to_string(i + 1), std::string(kParameterNames[std::size_t(i)]),
                        std::string(kNoValueText)});
    TParameterTable table;
    table.SetParameterRows(std::move(rows));
    return table;
}

void TParameterTable::SetParameterRows(std::vector<TParameterRow> rows)
{
    // resize(1) keeps the header row and drops every old parameter row before the new ones are
    // moved in.
    m_rows.resize(1);
    m_rows.insert(m_rows.end(), std::make_move_iterator(rows.begin()),
                  std::make_move_iterator(rows.end()));
}

void TParameterTable::ResetValues()
{
    for (std::size_t i = 1; i < m_rows.size(); ++i)
        m_rows[i].Value = std::string(kNoValueText);
}

int TParameterTable::FindRow(std::string_view name) const
{
    // The search starts at row 0, so the header row takes part in the match too.
    for (std::size_t i = 0; i < m_rows.size(); ++i)
        if (NameMatches(m_rows[i].Name, name))
            return int(i);
    return -1;
}

int TParameterTable::GetText(std::string_view name, std::string& text) const
{
    const int row = FindRow(name);
    if (row < 0) {
        text = std::string(kNoValueText);
        return kNoSuchName;
    }
    text = m_rows[std::size_t(row)].Value;
    // A stored value that is exactly "?" reads as kNoValue, so "?" cannot be held as real text.
    return text == kNoValueText ? kNoValue : kFound;
}

int TParameterTable::GetNumber(std::string_view name, double& value) const
{
    // Set first, so every return other than kFound leaves value at 0.
    value = 0.0;
    std::string text;
    const int code = GetText(name, text);
    if (code != kFound)
        return code;
    const std::optional<double> number = ParseNumber(text);
    if (!number)
        return kNotANumber;
    value = *number;
    return kFound;
}

int TParameterTable::GetBool(std::string_view name, bool& value) const
{
    std::string text;
    const int code = GetText(name, text);
    // This is evaluated whatever the code is. A missing row or value gives the text "?" and so
    // false, and any text other than "1", such as "true", gives false with kFound.
    value = text == "1";
    return code;
}

int TParameterTable::SetText(std::string_view name, std::string_view text)
{
    const int row = FindRow(name);
    if (row < 0)
        return kNoSuchName;
    m_rows[std::size_t(row)].Value = std::string(text);
    return kFound;
}

int TParameterTable::SetNumber(std::string_view name, double value)
{
    // Example: 7.25 is stored as "7.250".
    return SetText(name, FormatValue(value));
}

}  // namespace kepo::contour
