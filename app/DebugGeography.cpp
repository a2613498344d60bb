#include "app/DebugGeography.h"

#include "region/CountryData.h"
#include "region/LookupResponse.h"

#include "platform/text/FloatText.h"

namespace wb {

namespace {

// The shortest text that reads back as the same float, as the table's positions are written.
std::string numberText(float value) {
    return shortestText(value);
}

} // namespace

bool DebugGeography::acceptable(std::string_view code) {
    return isPlainCountryCode(code);
}

std::string DebugGeography::answerFor(std::string_view code) {
    const CountryData table;
    const int id = table.GetCountryID(code);
    const float lng = id >= 0 ? table.countryInfo[id].lng : 0.0f;
    const float lat = id >= 0 ? table.countryInfo[id].lat : 0.0f;
    // Every text member is followed by a comma, as the reader expects of the service's answer.
    return "{\"countryCode\":\"" + std::string(code) + "\",\"longitude\":\"" + numberText(lng) +
           "\",\"latitude\":\"" + numberText(lat) + "\",\"source\":\"debug geography\"}";
}

} // namespace wb
