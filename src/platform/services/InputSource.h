#pragma once
// The touch-control input layer: keys, pointer buttons, named axes and buttons.
// Pressed / released tests are true only in the frame in which the change happens.
//
// The questions the game asks are plain calls; a source answers them through the read...
// functions below. A source whose answers hold still for a whole frame may keep each answer
// once read (keepAnswers): many creatures read the same keys every frame, and a kept answer
// costs them a bit test instead of a trip through the source.

#include "platform/services/InputName.h"
#include "platform/services/Key.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

namespace wb {

class InputSource {
public:
    virtual ~InputSource() = default;

    bool keyHeld(Key key) const {
        return kept(held_, key, [&] { return readKeyHeld(key); });
    }
    bool keyPressed(Key key) const {
        return kept(pressed_, key, [&] { return readKeyPressed(key); });
    }
    bool keyReleased(Key key) const {
        return kept(released_, key, [&] { return readKeyReleased(key); });
    }
    // Any key or pointer button went down this frame.
    bool anyPressed() const {
        if (!anyPressedKept_) {
            anyPressed_ = readAnyPressed();
            anyPressedKept_ = keeps_;
        }
        return anyPressed_;
    }
    // Pointer button 0 (primary), 1 (secondary) or 2 (middle) went down this frame.
    bool pointerPressed(int button) const { return readPointerPressed(button); }
    // "Horizontal" or "Vertical", in [-1, 1]; positive is right or forward. 0 when unknown.
    float axis(std::string_view name) const { return readAxis(name); }
    // A named button such as "Jump" is held.
    bool buttonHeld(std::string_view name) const { return readButtonHeld(name); }
    // The same through a handle (see InputName). A source that keeps answers keeps the axes of
    // the first few names asked by handle in a table, at the name's number, where a value not
    // read this frame is NaN: a load and a comparison find a kept answer.
    float axisOf(const InputName& name) const {
        if (const std::uint32_t at = name.knownIndex(); at < kKeptAxes) {
            const float value = keptAxes_[at];
            if (value == value) {
                return value;
            }
        }
        return readAxisOf(name);
    }
    bool buttonHeldOf(const InputName& name) const { return readButtonHeldOf(name); }

protected:
    virtual bool readKeyHeld(Key key) const = 0;
    virtual bool readKeyPressed(Key key) const = 0;
    virtual bool readKeyReleased(Key key) const = 0;
    virtual bool readAnyPressed() const = 0;
    virtual bool readPointerPressed(int button) const = 0;
    virtual float readAxis(std::string_view name) const = 0;
    virtual bool readButtonHeld(std::string_view name) const = 0;
    // By default the handle's name is looked up as above; a source that keeps answers reads
    // the axis and keeps it at the name's number (keepAxis).
    virtual float readAxisOf(const InputName& name) const { return readAxis(name.name()); }
    virtual bool readButtonHeldOf(const InputName& name) const {
        return readButtonHeld(name.name());
    }

    // From now on, answers read are kept until forgotten. The source must forget them whenever
    // what it would answer changes (a new frame, a pause, a feed added or removed).
    void keepAnswers() { keeps_ = true; }
    void forgetAnswers() const;
    // Keeps `value` as the answer for the handle's axis (a name past the table's end is read
    // every time).
    float keepAxis(const InputName& name, float value) const {
        if (const std::uint32_t at = name.index(); at < kKeptAxes && keeps_) {
            keptAxes_[at] = value;
        }
        return value;
    }

private:
    // One byte per key: 0 not read since the answers were last forgotten, else the answer
    // plus one. A source that does not keep answers never writes them, so it always reads.
    using KeptKeys = std::array<std::uint8_t, kKeyCount>;
    template <class Read> bool kept(KeptKeys& keys, Key key, Read&& read) const {
        const auto i = static_cast<std::size_t>(key);
        if (i >= keys.size()) [[unlikely]] {
            return read();
        }
        // The kept answer tested for true first: a held key answers in one comparison.
        if (const std::uint8_t answer = keys[i]; answer == 2) {
            return true;
        } else if (answer == 1) {
            return false;
        }
        const bool value = read();
        if (keeps_) {
            keys[i] = static_cast<std::uint8_t>(value ? 2 : 1);
        }
        return value;
    }

    bool keeps_ = false;
    mutable bool anyPressedKept_ = false, anyPressed_ = false;
    mutable KeptKeys held_{}, pressed_{}, released_{};
    // This frame's values of the axes asked by handle, at their names' numbers (NaN where none
    // is kept). Controllers read a handful of axes.
    static constexpr std::uint32_t kKeptAxes = 8;
    static constexpr std::array<float, kKeptAxes> noAxesKept() {
        std::array<float, kKeptAxes> none{};
        none.fill(std::numeric_limits<float>::quiet_NaN());
        return none;
    }
    mutable std::array<float, kKeptAxes> keptAxes_ = noAxesKept();
};

} // namespace wb
