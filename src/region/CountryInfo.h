#pragma once
// One row of the built-in country table: a two-letter code with its English name, continent,
// representative map position and language tags. A plain record; CountryData owns the rows.

#include <span>
#include <string>
#include <vector>

namespace wb {

class CountryInfo {
public:
    CountryInfo(std::string newCountryCode, std::string newCountryName,
                std::string newContinentName);
    CountryInfo(std::string newCountryCode, std::string newCountryName,
                std::string newContinentName, float newLng, float newLat);
    // Every element is kept, in order, empty texts and repeats included.
    CountryInfo(std::string newCountryCode, std::string newCountryName,
                std::string newContinentName, float newLng, float newLat,
                std::span<const std::string> newLanguages);

    std::string countryCode;
    std::string countryName;
    std::string continentName;
    float lng = 0.0f; // degrees, east positive
    float lat = 0.0f; // degrees, north positive
    std::vector<std::string> languages;
};

} // namespace wb
