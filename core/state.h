// Application state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"

struct Image;

constexpr const char* kMainTitle = "Kestrane: Zolt";  // the main window's title, restored after the progress

extern plat::Hwnd mainWindow;
extern int32_t mainClientWidth;  // refreshed by every size message of the main window
extern int32_t mainClientHeight;
extern int16_t showCommand;      // how the program was asked to show its first windows
extern int16_t areaButtonDown;   // a left press in a view started an area selection
extern int16_t currentOp;
extern int16_t runBusy;
extern int16_t sequenceRunning;
extern int16_t modAlpha;
extern int16_t withAlpha;
extern int16_t accumulateChanges;
extern int16_t filmScrolling;
extern Image* sourceImage;
// The images the program holds, in the order they came (the image list of display/ keeps it).
extern std::vector<Image*> theimgs;
extern int32_t imageCount;
extern Image* targetImage;

// New Image settings: width, height, x dpi, y dpi, red, green, blue.
struct NewImageSettings {
    int32_t width = 320, height = 200, xDpi = 100, yDpi = 100, red = 30, green = 30, blue = 70;
};
extern NewImageSettings newImageSettings;
extern std::string newImageName;

// --- Kept in the settings file ---

// A window's place: x, y, width, height. The main window's is in screen coordinates; the others
// are relative to the main window's client area.
struct WindowPlace {
    int32_t x = 0, y = 0, width = 0, height = 0;
    friend bool operator==(const WindowPlace&, const WindowPlace&) = default;
};
// The top-left corner of a window whose size is fixed, relative to the main client area.
struct WindowCorner {
    int32_t x = 0, y = 0;
    friend bool operator==(const WindowCorner&, const WindowCorner&) = default;
};
extern WindowPlace posMain;     // the main window's outer rectangle
extern WindowPlace posView;     // the first view
extern WindowCorner posTool;    // the area toolbox
extern WindowCorner posOp;      // the operation-controls window
extern WindowPlace posFilm;     // the film strip window
extern WindowPlace posProfile;  // the one curve window (profiles and colour maps)
extern WindowPlace posTrend;    // the trend windows
extern WindowPlace posProg;     // the progress window
extern int16_t viewInsetX;      // a view's outer width - client width - 1
extern int16_t viewInsetY;      // a view's outer height - client height

// The screen, measured before the settings are read.
extern int16_t displayDepth;       // bits per pixel times colour planes
extern int16_t displayColorBits;   // 24 on a 24-bit screen, else the colour resolution (18 when unknown)
extern int16_t screenWidth;
extern int16_t screenHeight;
extern int32_t screenWidthDiv25;   // screenWidth / 25, a spacing of the Font tool
extern int16_t frameWidth;         // the sizing frame of a window
extern int16_t frameHeight;
extern int16_t captionMenuHeight;  // caption + menu bar + frameHeight: the main client's top

// Directories and names remembered between runs (empty until known).
extern std::string imagePath;  // last image directory
extern std::string filmPath;   // last film-strip directory
extern std::string projPath;   // last project directory
extern std::string opat;       // sequence output directory
extern std::string onam;       // sequence output name
extern std::string oext;       // sequence output extension (no dot)
extern std::string full;       // the sequential image list's path
extern std::string arfl;       // area selection file path
extern std::string prfl;       // project file path
extern std::string opfl;       // operation settings file path
extern std::string sefl;       // file sequence list path

// Menu settings (flags).
extern int16_t showFilm;       // the film strip window is shown
extern int16_t darkBack;       // dark main window background
extern int16_t progressLight;  // white progress bars
extern int16_t paletteBeep;    // beep when another window changes the palette

extern int32_t undoWant;  // undo levels kept, 0..20

// What the Color Sample operation measured last, also custom colour 16 of the colour chooser:
// the colour (red, green, blue) and its hue, saturation and value.
extern std::array<int32_t, 3> sampleColor;
extern std::array<int32_t, 3> sampleHsv;

// The colour chooser's sixteen custom colours (red in the low byte); the last mirrors the
// Color Sample colour.
extern std::array<plat::Colorref, 16> customColors;

// --- Start-up ---
// The operation toolbar's strip: its buttons are drawn and hit only from here to there.
extern int16_t stripVisibleLeft;
extern int16_t stripVisibleRight;

extern int16_t initDone;  // every start-up window exists; window places are recorded from then on

void core_state_reset();
