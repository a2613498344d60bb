#pragma once
// Stand-ins for services a world was given no backend for: a web client whose requests fail at
// once, a resource store with nothing in it, a keyboard that never opens, a browser that only
// remembers what it was asked to open, sound that goes nowhere.

#include "platform/services/Audio.h"
#include "platform/services/Browser.h"
#include "platform/services/ResourceStore.h"
#include "platform/services/ScreenKeyboard.h"
#include "platform/services/WebClient.h"

#include <string>
#include <vector>

namespace wb {

class OfflineWebClient : public WebClient {
public:
    std::shared_ptr<WebRequest> get(std::string_view url) override;
};

class EmptyResources : public ResourceStore {
public:
    std::shared_ptr<const Asset> loadAsset(std::string_view) override { return nullptr; }
};

class NoKeyboard : public ScreenKeyboard {
public:
    std::shared_ptr<KeyboardSession> open(std::string_view, KeyboardLayout, bool, bool) override {
        return nullptr;
    }
};

// Opens nothing: notes each address it was asked to open, for tests and headless runs.
class StandInBrowser : public Browser {
public:
    void open(std::string_view url) override { opened.emplace_back(url); }
    std::vector<std::string> opened;
};

// Voices that nobody hears: sources still play for their clip's length of game time.
class SilentAudio : public Audio {
public:
    Voice play(std::shared_ptr<const SoundClip>, const VoiceSettings&) override { return 0; }
    void stop(Voice) override {}
    void playOneShot(std::string_view, Vector3, float) override {}
    void playInterface(std::string_view, float) override {}
};

} // namespace wb
