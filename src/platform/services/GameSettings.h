#pragma once
// Settings that a build or a user sets; nothing environment-specific is compiled into game code.

#include <string>

namespace wb {

struct GameSettings {
    // IP-geolocation service; the lookup appends the path "/json.gp".
    std::string ipLookupUrl = "http://127.0.0.1:8080";
    std::string privacyPolicyUrl = "https://wildbeast.example/privacy";
    // Placeholders of the ad network's id forms; real ids come from configuration.
    std::string adAppId = "adnet-pub-0000000000000000~0000000000";
    std::string adUnitId = "adnet-pub-0000000000000000/0000000000";
};

} // namespace wb
