// Colours: the red, green, blue <-> hue, saturation, value conversion of the colour-key tests and
// the colour operations, the sixteen custom colours, and the colour chooser.
#pragma once

#include <array>
#include <cstdint>

#include "core/state.h"
#include "platform/types.h"

// Red, green, blue 0..255; hue 0..360 (red 0 and 360, green 120, blue 240); saturation 0..255;
// value 0..255, the largest channel. Callers fill one half and convert in place.
struct RgbHsv {
    int16_t red = 0;
    int16_t green = 0;
    int16_t blue = 0;
    int16_t hue = 0;
    int16_t saturation = 0;
    int16_t value = 0;
};

// Integer conversions that invert each other up to truncation: primaries, secondaries and greys
// come back unchanged, other colours may come back a step or two off in the middle channel.
// Out-of-range inputs give clamped results.
void rgb_to_hsv(RgbHsv& color);
void hsv_to_rgb(RgbHsv& color);

// Custom colour index 0..15 (each channel clamped to 0..255); index 15 also sets sampleColor.
// 0, or 1 for an index out of range (nothing changes).
int16_t set_custom_color(int16_t index, int16_t red, int16_t green, int16_t blue);
// 0, or 1 for an index out of range (the outputs are left alone).
int16_t get_custom_color(int16_t index, int16_t& red, int16_t& green, int16_t& blue);

// The colour chooser: 0 with the three values replaced when a colour was chosen, 1 when the
// dialog was cancelled or could not be shown (nothing changes). Custom colour 16 starts as the
// Color Sample colour and, after a choice, becomes it again (with its hue, saturation and value).
int16_t choose_color(int16_t& red, int16_t& green, int16_t& blue);

// The chooser's window procedure hook: answers the Help button (1038) by opening the help at
// "Color Palette Controls" and answers 1; every other message answers 0 and the dialog goes on.
int64_t COLORSPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);

constexpr uint32_t kColorHelpButton = 1038;

// What the window system's colour dialog is given and gives back.
struct ColorDialogRequest {
    plat::Hwnd owner = 0;
    plat::Colorref color = 0;                        // in: the initial colour; out: the chosen one
    std::array<plat::Colorref, 16> customColors{};  // in and out; taken back only on OK
    bool fullOpen = true;                            // the custom-colour part is open from the start
    bool helpButton = true;
    // Gets the dialog's messages first; a non-zero answer means handled.
    int64_t (*hook)(plat::Hwnd, uint32_t, uint64_t, int64_t) = nullptr;
};

// How the chooser reaches the window system; the application installs it. Without a dialog the
// chooser answers cancel; without a help service a help request is only logged.
struct ColorChooser {
    // Runs the modal dialog: true on OK with request.color (and maybe customColors) set.
    bool (*runDialog)(ColorDialogRequest& request) = nullptr;
    void (*showHelp)(plat::Hwnd owner, const char* file, const char* keyword) = nullptr;
};
extern ColorChooser colorChooser;
