/*
 * Converts colours between RGB and HSV in integers, keeps the sixteen custom colours in core and
 * runs the colour dialog through the function pointers in colorChooser. The last custom colour
 * doubles as the sample colour: set_custom_color copies it to core.sampleColor, and choose_color
 * loads it from there before the dialog and stores it back after OK, together with its HSV form.
 */
#include "core/color.h"

#include <algorithm>

#include "core/log.h"
#include "core/state.h"
#include "core/text.h"
#include "platform/messages.h"

ColorChooser colorChooser;

namespace {

int16_t clamp_channel(int64_t value) { return int16_t(std::clamp<int64_t>(value, 0, 255)); }

// Channels wrap here instead of being clamped: 256 becomes 0, where clamp_channel would give 255.
plat::Colorref pack_low_bytes(int32_t red, int32_t green, int32_t blue) {
    return plat::rgb(uint8_t(red & 0xFF), uint8_t(green & 0xFF), uint8_t(blue & 0xFF));
}

}  // namespace

void rgb_to_hsv(RgbHsv& color) {
    const int32_t r = color.red, g = color.green, b = color.blue;
    const int32_t mn = std::min({r, g, b});
    int32_t mx = std::max({r, g, b});
    const int32_t value = mx;
    // Black would divide by zero below; with 1 its saturation comes out as 0. value was saved
    // before this change and stays 0.
    if (mx == 0) mx = 1;
    const int32_t saturation = (mx - mn) * 255 / mx;

    // The hue lies on the line between the two larger channels of a three-sector circle; which
    // channel is smallest is tested blue, red, green.
    int32_t hue;
    // For (200, 100, 50) blue is smallest: green exceeds it by 50 and red by 150, so the hue is 50
    // * 120 / 200 = 30, with saturation 150 * 255 / 200 = 191 and value 200. A grey also lands
    // here, with a numerator of 0.
    if (b == mn) {
        hue = (g - mn) * 120 / nonzero_long((g - mn) + (r - mn));
    } else if (r == mn) {
        hue = 120 + (b - mn) * 120 / nonzero_long((b - mn) + (g - mn));
    } else {
        hue = 240 + (r - mn) * 120 / nonzero_long((b - mn) + (r - mn));
    }
    color.hue = int16_t(clamp_long(hue, 0, 360));
    color.saturation = clamp_channel(saturation);
    color.value = clamp_channel(value);
}

void hsv_to_rgb(RgbHsv& color) {
    // 64-bit so that wild inputs cannot overflow; in range the results are the 32-bit ones.
    const int64_t h = color.hue, s = color.saturation, v = color.value;
    // The smallest channel follows from saturation: s = 191 and v = 200 give 200 * 64 / 255 = 50,
    // and e = 150 is the spread to the largest.
    const int64_t mn = v * (255 - s) / 255;
    const int64_t e = v - mn;
    int64_t r, g, b;
    if (h <= 120) {
        b = mn;
        // Each sector is split in the middle so that the larger channel is v and the divisor is at
        // least 60, never 0. Hue 30 with the numbers above gives green 50 + 150 * 30 / 90 = 100.
        if (h <= 60) {
            r = v;
            g = mn + e * h / (120 - h);
        } else {
            g = v;
            r = mn + e * (120 - h) / h;
        }
    } else if (h <= 240) {
        r = mn;
        if (h <= 180) {
            g = v;
            b = mn + e * (h - 120) / (240 - h);
        } else {
            b = v;
            g = mn + e * (240 - h) / (h - 120);
        }
    } else {
        g = mn;
        if (h <= 300) {
            b = v;
            r = mn + e * (h - 240) / (360 - h);
        } else {
            r = v;
            b = mn + e * (360 - h) / (h - 240);
        }
    }
    color.red = clamp_channel(r);
    color.green = clamp_channel(g);
    color.blue = clamp_channel(b);
}

int16_t set_custom_color(int16_t index, int16_t red, int16_t green, int16_t blue) {
    if (index < 0 || index > 15) return 1;
    const int16_t r = clamp_channel(red), g = clamp_channel(green), b = clamp_channel(blue);
    core.customColors[size_t(index)] = plat::rgb(uint8_t(r), uint8_t(g), uint8_t(b));
    if (index == 15) core.sampleColor = {r, g, b};
    return 0;
}

int16_t get_custom_color(int16_t index, int16_t& red, int16_t& green, int16_t& blue) {
    if (index < 0 || index > 15) return 1;
    const plat::Colorref c = core.customColors[size_t(index)];
    red = plat::red_of(c);
    green = plat::green_of(c);
    blue = plat::blue_of(c);
    return 0;
}

int16_t choose_color(int16_t& red, int16_t& green, int16_t& blue) {
    core.customColors[15] = pack_low_bytes(core.sampleColor[0], core.sampleColor[1], core.sampleColor[2]);

    ColorDialogRequest request;
    request.owner = core.mainWindow;
    request.color = pack_low_bytes(red, green, blue);
    // The dialog works on a copy, so edits to the custom colours are lost on cancel.
    request.customColors = core.customColors;
    request.hook = COLORSPROC;
    if (!colorChooser.runDialog || !colorChooser.runDialog(request)) return 1;

    red = plat::red_of(request.color);
    green = plat::green_of(request.color);
    blue = plat::blue_of(request.color);
    core.customColors = request.customColors;
    // The user may have changed custom colour 16 in the dialog: it is the sample colour.
    const plat::Colorref sample = core.customColors[15];
    core.sampleColor = {plat::red_of(sample), plat::green_of(sample), plat::blue_of(sample)};
    RgbHsv hsv;
    hsv.red = int16_t(core.sampleColor[0]);
    hsv.green = int16_t(core.sampleColor[1]);
    hsv.blue = int16_t(core.sampleColor[2]);
    rgb_to_hsv(hsv);
    core.sampleHsv = {hsv.hue, hsv.saturation, hsv.value};
    return 0;
}

int64_t COLORSPROC(plat::Hwnd, uint32_t message, uint64_t wParam, int64_t) {
    if (message != plat::WM_COMMAND || plat::command_id(wParam) != kColorHelpButton) return 0;
    if (colorChooser.showHelp)
        colorChooser.showHelp(core.mainWindow, "zt.hlp", "Color Palette Controls");
    else
        log_printf("HELP: \"zt.hlp\" \"Color Palette Controls\"\n");
    // A non-zero answer tells the dialog the click was handled, also when the request was merely
    // logged.
    return 1;
}
