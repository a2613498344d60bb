// Writes the browser build's debug-geography answers: OUT/CC/json.gp for every code of the
// country table (and XX), each the answer the desktop's loopback responder gives for CC.
// Run by the build under node, with the host's file system.
#include "app/DebugGeography.h"
#include "region/CountryData.h"

#include <cstdio>
#include <filesystem>
#include <fstream>

int main(int argc, char** argv) {
    if (argc != 2) {
        std::fprintf(stderr, "usage: WriteGeographyAnswers OUT\n");
        return 2;
    }
    const std::filesystem::path out = argv[1];
    const wb::CountryData table;
    for (const wb::CountryInfo& row : table.countryInfo) {
        if (!wb::DebugGeography::acceptable(row.countryCode)) {
            continue;
        }
        const std::filesystem::path dir = out / row.countryCode;
        std::filesystem::create_directories(dir);
        std::ofstream(dir / "json.gp", std::ios::binary)
            << wb::DebugGeography::answerFor(row.countryCode);
    }
    return 0;
}
