#include "core/state.h"

#include "platform/window.h"

namespace {
// The places a first start opens the windows at.
constexpr WindowPlace kDefaultPosMain{0, 0, 1024, 768};
constexpr WindowPlace kDefaultPosView{136, 69, 278, 184};
constexpr WindowCorner kDefaultPosTool{3, 69};
constexpr WindowCorner kDefaultPosOp{150, 125};
constexpr WindowPlace kDefaultPosFilm{137, 256, 394, 98};
constexpr WindowPlace kDefaultPosProfile{10, 10, 200, 100};
constexpr WindowPlace kDefaultPosTrend{100, 100, 200, 120};
constexpr WindowPlace kDefaultPosProg{60, 60, 300, 120};
}  // namespace

plat::Hwnd mainWindow = 0;
int32_t mainClientWidth = 0;
int32_t mainClientHeight = 0;
int16_t showCommand = plat::SW_SHOWNORMAL;
int16_t areaButtonDown = 0;
std::array<int32_t, 3> sampleColor{0, 0, 0};
std::array<int32_t, 3> sampleHsv{0, 0, 0};
int16_t currentOp = 0;
int16_t runBusy = 0;
int16_t sequenceRunning = 0;
int16_t modAlpha = 0;
int16_t withAlpha = 0;
int16_t accumulateChanges = 0;
int16_t filmScrolling = 0;
Image* sourceImage = nullptr;
std::vector<Image*> theimgs;
int32_t imageCount = 0;
Image* targetImage = nullptr;
NewImageSettings newImageSettings;
std::string newImageName;

WindowPlace posMain = kDefaultPosMain;
WindowPlace posView = kDefaultPosView;
WindowCorner posTool = kDefaultPosTool;
WindowCorner posOp = kDefaultPosOp;
WindowPlace posFilm = kDefaultPosFilm;
WindowPlace posProfile = kDefaultPosProfile;
WindowPlace posTrend = kDefaultPosTrend;
WindowPlace posProg = kDefaultPosProg;
int16_t viewInsetX = 0;
int16_t viewInsetY = 0;
int16_t displayDepth = 0;
int16_t displayColorBits = 0;
int16_t screenWidth = 0;
int16_t screenHeight = 0;
int32_t screenWidthDiv25 = 0;
int16_t frameWidth = 0;
int16_t frameHeight = 0;
int16_t captionMenuHeight = 0;
std::string imagePath;
std::string filmPath;
std::string projPath;
std::string opat;
std::string onam;
std::string oext;
std::string full;
std::string arfl;
std::string prfl;
std::string opfl;
std::string sefl;
int16_t showFilm = 1;
int16_t darkBack = 1;
int16_t progressLight = 0;
int16_t paletteBeep = 1;
int32_t undoWant = 3;
std::array<plat::Colorref, 16> customColors{};
int16_t stripVisibleLeft = 1;
int16_t stripVisibleRight = 0;
int16_t initDone = 0;

void core_state_reset() {
    mainWindow = 0;
    mainClientWidth = mainClientHeight = 0;
    showCommand = plat::SW_SHOWNORMAL;
    areaButtonDown = 0;
    sampleColor = {0, 0, 0};
    sampleHsv = {0, 0, 0};
    currentOp = 0;
    runBusy = 0;
    sequenceRunning = 0;
    modAlpha = 0;
    withAlpha = 0;
    accumulateChanges = 0;
    filmScrolling = 0;
    sourceImage = nullptr;
    targetImage = nullptr;
    newImageSettings = NewImageSettings{};
    newImageName.clear();
    posMain = kDefaultPosMain;
    posView = kDefaultPosView;
    posTool = kDefaultPosTool;
    posOp = kDefaultPosOp;
    posFilm = kDefaultPosFilm;
    posProfile = kDefaultPosProfile;
    posTrend = kDefaultPosTrend;
    posProg = kDefaultPosProg;
    viewInsetX = 0;
    viewInsetY = 0;
    displayDepth = 0;
    displayColorBits = 0;
    screenWidth = 0;
    screenHeight = 0;
    screenWidthDiv25 = 0;
    frameWidth = 0;
    frameHeight = 0;
    captionMenuHeight = 0;
    for (std::string* text : {&imagePath, &filmPath, &projPath, &opat, &onam, &oext, &full, &arfl, &prfl, &opfl, &sefl})
        text->clear();
    showFilm = 1;
    darkBack = 1;
    progressLight = 0;
    paletteBeep = 1;
    undoWant = 3;
    customColors.fill(0);
    stripVisibleLeft = 1;
    stripVisibleRight = 0;
    initDone = 0;
}
