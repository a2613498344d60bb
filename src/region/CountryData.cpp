/*
 * Turns the constant rows into owned CountryInfo records once, at construction, and answers
 * queries from that array. A query by code finds its index through a linear, exact search and then
 * uses the index overload. An unmatched code becomes -1, which the range check rejects, giving
 * "Unknown".
 */
#include "region/CountryData.h"

#include "region/CountryTableData.h"

#include <tuple>
#include <utility>
#include <vector>

namespace wb {

namespace {

// makeTable reads kRows at 0 to kCountryCount - 1, so a differing row count must stop the build.
static_assert(std::tuple_size_v<decltype(country_table::kRows)> == CountryData::kCountryCount);

// Static storage keeps the reference returned by the getters valid after they return.
const std::string& unknownText() {
    static const std::string text = "Unknown";
    return text;
}

CountryInfo makeInfo(const country_table::CountryRow& row) {
    // The constructor wants std::string elements and copies them, so this temporary may die here.
    const std::vector<std::string> languages(row.languages.begin(), row.languages.end());
    return CountryInfo(std::string(row.code), std::string(row.name), std::string(row.continent),
                       row.lng, row.lat, languages);
}

// Builds every element in place, so CountryInfo needs no default state and the array can never
// hold a half-filled row.
template <std::size_t... I>
std::array<CountryInfo, CountryData::kCountryCount> makeTable(std::index_sequence<I...>) {
    return {makeInfo(country_table::kRows[I])...};
}

// With 251 rows, 0 and 250 pass; -1 and 251 fail.
bool inTable(int id) {
    return id >= 0 && id < CountryData::kCountryCount;
}

} // namespace

CountryData::CountryData() : countryInfo(makeTable(std::make_index_sequence<kCountryCount>{})) {}

int CountryData::GetCountryID(std::string_view cc) const {
    for (int i = 0; i < kCountryCount; ++i) {
        if (countryInfo[i].countryCode == cc) {
            return i;
        }
    }
    return -1;
}

const std::string& CountryData::GetCountryName(int id) const {
    return inTable(id) ? countryInfo[id].countryName : unknownText();
}

const std::string& CountryData::GetCountryName(std::string_view cc) const {
    return GetCountryName(GetCountryID(cc));
}

const std::string& CountryData::GetContinentName(int id) const {
    return inTable(id) ? countryInfo[id].continentName : unknownText();
}

const std::string& CountryData::GetContinentName(std::string_view cc) const {
    return GetContinentName(GetCountryID(cc));
}

} // namespace wb
