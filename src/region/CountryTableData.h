#pragma once
// Raw rows of the built-in country table, as written by tools/countries/generate.mjs into
// CountryTableData.cpp. CountryData turns them into CountryInfo records; nothing else should read
// them, so they stay plain constant data with no allocation.

#include <array>
#include <span>
#include <string_view>

namespace wb::country_table {

struct CountryRow {
    std::string_view code;
    std::string_view name;
    std::string_view continent;
    float lng;
    float lat;
    // Language tags in table order; empty texts and repeats are kept as listed.
    std::span<const char* const> languages;
};

// Index order: codes ascending, the unknown row "XX" last.
extern const std::array<CountryRow, 251> kRows;

} // namespace wb::country_table
