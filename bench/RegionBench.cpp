// Reading a geolocation answer and parsing its numbers: once per start, but on the main thread.

#include "platform/text/NumberParsing.h"
#include "region/LookupResponse.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

// Times two parts of handling a geolocation reply apart from each other: turning a whole JSON body
// into a LookupResult, and turning one short text into a float. Each loop hands its results to
// DoNotOptimize, because the compiler could otherwise drop work whose outcome nobody reads.
const std::string kAnswer =
    R"({"geo_request":"203.0.113.7","geo_status":200,"geo_delay":"1ms",)"
    R"("geo_city":)"
    R"("Berlin","geo_region":"Land Berlin","geo_regionCode":"BE","geo_areaCode":)"
    R"("","geo_dmaCode":"","geo_countryCode":"DE","geo_countryName":"Germany",)"
    R"("geo_inEU":1,"geo_euVATrate":19,"geo_continentCode":"EU",)"
    R"("geo_continentName":"Europe","geo_latitude":"52.5196","geo_longitude":)"
    R"("13.4069","geo_locationAccuracyRadius":"200","geo_timezone":"Europe\/Berlin",)"
    R"("geo_currencyCode":"EUR","geo_currencySymbol":"&#8364;"})";

void ReadLookupResponse(benchmark::State& state) {
    for (auto _ : state) {
        wb::LookupResult r = wb::readLookupResponse(kAnswer);
        benchmark::DoNotOptimize(r);
    }
}
BENCHMARK(ReadLookupResponse);

void ParseNumber(benchmark::State& state) {
    const char* texts[] = {"13.4069", "-47.9297", " (1,234.5e-2) ", "$-12.5"};
    std::size_t i = 0;
    for (auto _ : state) {
        float out = 0;
        // The mask steps through the four texts in turn, so i = 5 picks 5 & 3 = 1, "-47.9297". It
        // must stay one less than the array's length, a power of two.
        bool ok = wb::parseNumber(texts[i++ & 3], out);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(ParseNumber);

} // namespace
