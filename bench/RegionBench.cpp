// Reading a geolocation answer and parsing its numbers: once per start, but on the main thread.

#include "platform/text/NumberParsing.h"
#include "region/LookupResponse.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

const std::string kAnswer =
    R"({"geoplugin_request":"203.0.113.7","geoplugin_status":200,"geoplugin_delay":"1ms",)"
    R"("geoplugin_credit":"Some of the returned data includes GeoLite data","geoplugin_city":)"
    R"("Berlin","geoplugin_region":"Land Berlin","geoplugin_regionCode":"BE","geoplugin_areaCode":)"
    R"("","geoplugin_dmaCode":"","geoplugin_countryCode":"DE","geoplugin_countryName":"Germany",)"
    R"("geoplugin_inEU":1,"geoplugin_euVATrate":19,"geoplugin_continentCode":"EU",)"
    R"("geoplugin_continentName":"Europe","geoplugin_latitude":"52.5196","geoplugin_longitude":)"
    R"("13.4069","geoplugin_locationAccuracyRadius":"200","geoplugin_timezone":"Europe\/Berlin",)"
    R"("geoplugin_currencyCode":"EUR","geoplugin_currencySymbol":"&#8364;"})";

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
        bool ok = wb::parseNumber(texts[i++ & 3], out);
        benchmark::DoNotOptimize(ok);
        benchmark::DoNotOptimize(out);
    }
}
BENCHMARK(ParseNumber);

} // namespace
