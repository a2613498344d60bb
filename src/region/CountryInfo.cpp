/*
 * Each longer constructor delegates to the next shorter one and then sets only its extra fields;
 * whatever a shorter one leaves out keeps the header's defaults, position 0, 0 and no languages.
 */
#include "region/CountryInfo.h"

#include <utility>

namespace wb {

// Texts arrive by value and are moved down the chain, so temporaries are not copied again.
CountryInfo::CountryInfo(std::string newCountryCode, std::string newCountryName,
                         std::string newContinentName)
    : countryCode(std::move(newCountryCode)), countryName(std::move(newCountryName)),
      continentName(std::move(newContinentName)) {}

CountryInfo::CountryInfo(std::string newCountryCode, std::string newCountryName,
                         std::string newContinentName, float newLng, float newLat)
    : CountryInfo(std::move(newCountryCode), std::move(newCountryName),
                  std::move(newContinentName)) {
    lng = newLng;
    lat = newLat;
}

CountryInfo::CountryInfo(std::string newCountryCode, std::string newCountryName,
                         std::string newContinentName, float newLng, float newLat,
                         std::span<const std::string> newLanguages)
    : CountryInfo(std::move(newCountryCode), std::move(newCountryName), std::move(newContinentName),
                  newLng, newLat) {
    // Copies the elements; the caller's span need only last for this call.
    languages.assign(newLanguages.begin(), newLanguages.end());
}

} // namespace wb
