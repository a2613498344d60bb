#pragma once
// The game's built-in country table as a component: maps a two-letter code to its row, name and
// continent. Country detection finds it on its own scene object. The rows are built in full when
// the component is constructed and never change afterwards.

#include "platform/core/Component.h"
#include "region/CountryInfo.h"

#include "platform/core/SceneFields.h"
#include <array>
#include <string>
#include <string_view>

namespace wb {

class CountryData : public Component {
public:
    static constexpr int kCountryCount = 251;
    // Index of the unknown row, code "XX"; it stands last, out of code order.
    static constexpr int kUnknownIndex = kCountryCount - 1;

    CountryData();

    // Row index whose code equals cc exactly (no trimming, case folding or aliases), or -1.
    int GetCountryID(std::string_view cc) const;
    // "Unknown" when id is outside the table.
    const std::string& GetCountryName(int id) const;
    const std::string& GetCountryName(std::string_view cc) const;
    const std::string& GetContinentName(int id) const;
    const std::string& GetContinentName(std::string_view cc) const;

    std::array<CountryInfo, kCountryCount> countryInfo;

    static constexpr auto sceneFields() {
        using namespace scenefields;
        return declare<CountryData>("CountryData");
    }
};

} // namespace wb
