#pragma once
// --debug-geography CC: the run answers its own IP-geolocation lookup for the country CC, in the
// compact form the detection reads, with the country table's position of CC (0, 0 for a code the
// table does not have). The lookup still travels the real HTTP path, so the road and its log
// lines are those of a real start in that country.
//
// Where the answer comes from depends on the build: on the desktop a responder on the loopback
// interface inside the process (DebugGeographyLoopback.cpp, which the desktop executable loads as
// a module: loopback/DebugGeographyLoader.cpp); in the browser the page's own
// origin, which serves every code's answer as a file beside the page (web/DebugGeographyPage.cpp,
// the files written by web/WriteGeographyAnswers.cpp), fetched like any other lookup.

#include <memory>
#include <string>
#include <string_view>

namespace wb {

class LoopbackResponder;

class DebugGeography {
public:
    // True for a code the option accepts: two upper-case letters.
    static bool acceptable(std::string_view code);
    // The answer for `code`: {"countryCode":"DE","longitude":"10.45","latitude":"51.17",...}.
    static std::string answerFor(std::string_view code);

    explicit DebugGeography(std::string_view code);
    ~DebugGeography();
    DebugGeography(const DebugGeography&) = delete;
    DebugGeography& operator=(const DebugGeography&) = delete;

    // False when the answer cannot be served (no loopback port could be had, or the desktop
    // executable's loopback module is missing); problem() then says why.
    bool listening() const { return !lookupUrl_.empty(); }
    const std::string& problem() const { return problem_; }
    // The address to use as ipLookupUrl.
    const std::string& lookupUrl() const { return lookupUrl_; }

private:
    // Desktop only; shared so that a build without the responder need not know how to end one.
    std::shared_ptr<LoopbackResponder> responder_;
    std::string lookupUrl_;
    std::string problem_;
};

} // namespace wb
