// The keys of the settings file, one row each, in the order they are written. settings_load and
// settings_save walk these rows and nothing else; a new setting is a new row. A missing key
// takes its field's start value in a freshly made state struct, unless its row says otherwise.
#pragma once

#include <climits>
#include <cstdint>
#include <span>
#include <string>

// How a key's value is written and what reading does with it.
enum class SettingFormat : uint8_t {
    text,        // a path or name, kept whole; a missing or empty value leaves the text as it was
    numbers,     // one or more numbers "%d %d ...", each clamped to low..high
    choice,      // one number taken only when it is within low..high, else the value stays
    mainPlace,   // the main window's x y width height on the screen
    childPlace,  // a window's x y width height inside the main window
    corner,      // a window's x y inside the main window
    color,       // red green blue written "%3d %3d %3d"; the setter clamps to 0..255
};

// Which copy of the state a field is taken from.
enum class SettingFrom : uint8_t { live, fresh };

// Where a row's values live: up to kMaxSettingNumbers numbers, or one text. The numbers pass as
// 32-bit values; a 16-bit field saturates when set.
constexpr int kMaxSettingNumbers = 7;
struct SettingField {
    int count = 0;  // numbers; 0 for a text
    void (*get)(SettingFrom from, int32_t* out) = nullptr;
    void (*set)(const int32_t* in) = nullptr;
    const std::string& (*getText)(SettingFrom from) = nullptr;
    void (*setText)(std::string value) = nullptr;
};

struct SettingKey {
    const char* key;
    const char* section;
    SettingFormat format;
    SettingField field;
    int32_t low = INT32_MIN;
    int32_t high = INT32_MAX;
    // Brings values that depend on each other into range once the key is read.
    void (*settle)() = nullptr;
    // Changes the live value just before it is written.
    void (*beforeWrite)() = nullptr;
    // A missing key leaves the value as it is instead of taking the start value.
    bool keepWhenMissing = false;

    constexpr SettingKey settled_by(void (*f)()) const {
        SettingKey k = *this;
        k.settle = f;
        return k;
    }
    constexpr SettingKey written_after(void (*f)()) const {
        SettingKey k = *this;
        k.beforeWrite = f;
        return k;
    }
    constexpr SettingKey kept_when_missing() const {
        SettingKey k = *this;
        k.keepWhenMissing = true;
        return k;
    }
};

// Every key of the file, in writing order.
std::span<const SettingKey> setting_keys();
