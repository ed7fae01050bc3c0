// Application state read across the subsystems.
#pragma once

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "platform/types.h"
#include "platform/window.h"

struct Image;

constexpr const char* kMainTitle = "Kestrane: Zolt";  // the main window's title, restored after the progress
// The largest picture the program makes, in pixels (see CoreState::imageMaxPixels).
constexpr int64_t kDefaultImageMaxPixels = int64_t(1) << 28;

// New Image settings: width, height, x dpi, y dpi, red, green, blue.
struct NewImageSettings {
    int32_t width = 320, height = 200, xDpi = 100, yDpi = 100, red = 30, green = 30, blue = 70;
};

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

struct CoreState {
    // Kept by buttons.cpp
    // The table, one tracked block a column, 200 cells each; entries 0..buttonCount-1 are in use,
    // in the order they were added.
    int16_t* bx1 = nullptr;  // left, owner's client coordinates
    int16_t* by1 = nullptr;  // top
    int16_t* bx2 = nullptr;  // right, inclusive
    int16_t* by2 = nullptr;  // bottom, inclusive
    int16_t* bret = nullptr;  // command id
    int16_t* bsel = nullptr;  // push button: armed; slider: value 0..1000
    int16_t* bdwn = nullptr;  // push button: shown pressed; slider: being dragged
    int16_t* btyp = nullptr;  // kPushButton or kSlider
    int16_t* bxt = nullptr;  // slider: where the track starts, set when it is drawn
    plat::Hwnd* bwnd = nullptr;  // owner window
    char** btxt1 = nullptr;  // entry i points at slot i of the first text block
    char** btxt2 = nullptr;  // likewise for the second line
    plat::Hbitmap* bbmp = nullptr;  // push button: face, 0 for none; slider: thumb
    int16_t buttonCount = 0;
    int32_t sliderValue = 0;  // the value last computed from the pointer for a slider

    // Kept by image.cpp
    // The largest picture the program makes, in pixels; checked before any allocation so that
    // width * height * 4 cannot overflow and a wild size in a file cannot exhaust memory.
    int64_t imageMaxPixels = kDefaultImageMaxPixels;

    // Kept by image_dialogs.cpp
    int16_t newImageCounter = 0;  // New Image names its image "NEW_%d" with the next value
    int16_t chooserMode = 0;  // 0 save, 1 clone, 2 view, 3 source
    int32_t chooserIndex = 0;  // preset and answer of the chooser; -1 after a cancel
    Image* askSaveImage = nullptr;  // the changed image whose last view is closing
    int16_t askSaveAnswer = -1;  // 1 save, 0 close without saving, -1 keep it
    plat::Rect newImageSwatch;  // the New Image colour swatch; left 0 until laid out
    uint32_t dialogLastFocus = 0;  // the control focused at the open dialog's previous command

    // Kept by undo.cpp
    Image** undo = nullptr;  // "undo": the history, newest first; null until the first save
    int32_t undoCapacity = 0;  // its slots
    Image* newestUndoEntry = nullptr;  // made by the last undo_save
    // Published by undo_save for the engines: the locked owner and the locked copy of the region.
    uint8_t* targetPixels = nullptr;
    int32_t* targetRows = nullptr;
    int32_t targetWidth = 0, targetHeight = 0;
    uint8_t* snapshotPixels = nullptr;
    int32_t* snapshotRows = nullptr;
    int32_t snapshotX = 0, snapshotY = 0, snapshotWidth = 0, snapshotHeight = 0;
    int16_t undoChoicePosition = 0;  // the line chosen in the undo and de-undo choosers
    int16_t undoChoiceCancelled = 0;
    int32_t undoLevelsBefore = 0;  // the levels when the levels dialog opened

    // Kept by log.cpp
    int16_t keepLog = 0;  // the "Keep a log file" setting
    // The file name used by log_open; tests point it elsewhere.
    const char* logFileName = "ZTLOG.txt";

    // Kept by messages.cpp
    std::string messageText;  // the message last loaded
    std::string messageHeading;  // "Message %03d": the box's heading and its help keyword
    std::string messageExtra;  // the third line of the three-line box

    // Kept by progress.cpp
    plat::Hwnd progressWindow = 0;  // 0 while none is open
    int16_t progressDepth = 0;  // open levels
    // The current level and the levels outside it, innermost first. Every open level is kept
    // behind these, so an outer level comes back whole however deep the nesting went.
    std::array<std::string, 3> progressTitles;
    std::array<int32_t, 4> progressTotals{};
    std::array<int32_t, 4> progressCurrents{};
    int32_t progressPercent = 0;  // percent last shown on the operation bar; 0 after a begin, -1 after an end
    int32_t progressStep = 0;  // percent step of the current level
    int16_t progressCancellable = 0;  // the current level was opened cancellable
    int16_t progressCancelled = 0;  // CANCEL was pressed
    int16_t progressPaused = 0;  // Pause was pressed and neither Resume nor CANCEL since
    int32_t progressFrameCount = 0;  // frames of the frames bar; 0 = no frames bar
    int32_t progressFrame = 0;  // frame last shown on the frames bar
    std::string progressSequenceTitle;
    int16_t progressRelayout = 0;  // lay the buttons out again at the next paint
    int16_t progressPumpDepth = 0;  // nesting of message dispatching inside progress_update
    int16_t progressPressedButton = -1;  // button pressed by the left mouse button, -1 for none
    plat::Rect progressBar;  // client rectangles set at each paint
    plat::Rect progressFramesBar;
    // The main window is minimised: its caption then shows the percentage.
    int16_t mainIconic = 0;

    // Kept by shared_buffers.cpp
    uint8_t* palrr = nullptr;  // 400 bytes each: red, green, blue palette work areas of the image readers
    uint8_t* palgg = nullptr;
    uint8_t* palbb = nullptr;
    int32_t* rhis = nullptr;  // 256 bins each of the Histogram operation, 25 at start
    int32_t* ghis = nullptr;
    int32_t* bhis = nullptr;
    int16_t* rmap = nullptr;  // 256 entries each of the Histogram colour maps, identity at start
    int16_t* gmap = nullptr;
    int16_t* bmap = nullptr;
    std::string anam;  // the current image file: name, directory, extension
    std::string apat;
    std::string aext;
    std::string mnam;  // the sequence list file: name, directory, extension
    std::string mpat;
    std::string mext;

    // Read across the folder and above
    plat::Hwnd mainWindow = 0;
    int32_t mainClientWidth = 0;  // refreshed by every size message of the main window
    int32_t mainClientHeight = 0;
    int16_t showCommand = plat::SW_SHOWNORMAL;  // how the program was asked to show its first windows
    int16_t areaButtonDown = 0;  // a left press in a view started an area selection
    int16_t currentOp = 0;
    int16_t runBusy = 0;
    int16_t sequenceRunning = 0;
    int16_t modAlpha = 2;  // Affect: 0 RGB only, 1 alpha only, 2 alpha in view
    int16_t withAlpha = 1;  // Mask with Alpha
    int16_t accumulateChanges = 0;
    int16_t filmScrolling = 0;
    Image* sourceImage = nullptr;
    // The images the program holds, in the order they came (the image list of display/ keeps it).
    std::vector<Image*> theimgs;
    int32_t imageCount = 0;
    Image* targetImage = nullptr;
    NewImageSettings newImageSettings;
    std::string newImageName;
    WindowPlace posMain{0, 0, 1024, 768};  // the main window's outer rectangle
    WindowPlace posView{136, 69, 278, 184};  // the first view
    WindowCorner posTool{3, 69};  // the area toolbox
    WindowCorner posOp{150, 125};  // the operation-controls window
    WindowPlace posFilm{137, 256, 394, 98};  // the film strip window
    WindowPlace posProfile{10, 10, 200, 100};  // the one curve window (profiles and colour maps)
    WindowPlace posTrend{100, 100, 200, 120};  // the trend windows
    WindowPlace posProg{60, 60, 300, 120};  // the progress window
    int16_t viewInsetX = 0;  // a view's outer width - client width - 1
    int16_t viewInsetY = 0;  // a view's outer height - client height
    // The screen, measured before the settings are read.
    int16_t displayDepth = 0;  // bits per pixel times colour planes
    int16_t displayColorBits = 0;  // 24 on a 24-bit screen, else the colour resolution (18 when unknown)
    int16_t screenWidth = 0;
    int16_t screenHeight = 0;
    int32_t screenWidthDiv25 = 0;  // screenWidth / 25, a spacing of the Font tool
    int16_t frameWidth = 0;  // the sizing frame of a window
    int16_t frameHeight = 0;
    int16_t captionMenuHeight = 0;  // caption + menu bar + frameHeight: the main client's top
    // Directories and names remembered between runs (empty until known).
    std::string imagePath;  // last image directory
    std::string filmPath;  // last film-strip directory
    std::string projPath;  // last project directory
    std::string opat;  // sequence output directory
    std::string onam;  // sequence output name
    std::string oext;  // sequence output extension (no dot)
    std::string full;  // the sequential image list's path
    std::string arfl;  // area selection file path
    std::string prfl;  // project file path
    std::string opfl;  // operation settings file path
    std::string sefl;  // file sequence list path
    // Menu settings (flags).
    int16_t showFilm = 1;  // the film strip window is shown
    int16_t darkBack = 1;  // dark main window background
    int16_t progressLight = 0;  // white progress bars
    int16_t paletteBeep = 1;  // beep when another window changes the palette
    int32_t undoWant = 3;  // undo levels kept, 0..20
    // What the Color Sample operation measured last, also custom colour 16 of the colour chooser:
    // the colour (red, green, blue) and its hue, saturation and value.
    std::array<int32_t, 3> sampleColor{0, 0, 0};
    std::array<int32_t, 3> sampleHsv{0, 0, 0};
    // The colour chooser's sixteen custom colours (red in the low byte); the last mirrors the
    // Color Sample colour.
    std::array<plat::Colorref, 16> customColors{};
    // The operation toolbar's strip: its buttons are drawn and hit only from here to there.
    int16_t stripVisibleLeft = 1;
    int16_t stripVisibleRight = 0;
    int16_t initDone = 0;  // every start-up window exists; window places are recorded from then on
};
extern CoreState core;
