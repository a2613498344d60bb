#pragma once
// --debug-geography CC: the run answers its own IP-geolocation lookup for the country CC from a
// responder on the loopback interface, in the compact form the detection reads, with the country
// table's position of CC (0, 0 for a code the table does not have). The lookup still travels the
// real HTTP path, so the road and its log lines are those of a real start in that country.

#include "engine/web/LoopbackResponder.h"

#include <string>
#include <string_view>

namespace wb {

class DebugGeography {
public:
    // True for a code the option accepts: two upper-case letters.
    static bool acceptable(std::string_view code);
    // The answer for `code`: {"countryCode":"DE","longitude":"10.45","latitude":"51.17",...}.
    static std::string answerFor(std::string_view code);

    explicit DebugGeography(std::string_view code);
    // False when no loopback port could be had.
    bool listening() const { return responder_.listening(); }
    // The address to use as ipLookupUrl.
    std::string lookupUrl() const { return responder_.baseUrl(); }

private:
    LoopbackResponder responder_;
};

} // namespace wb
