// Film strip and sequence state read across the subsystems.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "core/memory.h"
#include "film/sequence_lists.h"
#include "platform/types.h"

struct AviWriter;
struct Image;

struct FilmState {
    // Kept by film_render.cpp
    MemHandle filmDib = 0;  // the rendered thumbnail, 0 when none
    int16_t filmAnimating = 0;  // the animation timer runs
    int32_t filmDirtyFrame = -1;  // the frame to render again; -1 every frame
    int16_t filmRenderPending = 0;  // render at the next paint
    // The strip's layout for the window's size (film_layout).
    int32_t filmWindowWidth = 1;  // client width + 1
    int32_t filmStripHeight = 1;
    int32_t filmBorder = 1;  // each black band
    int32_t filmLowerBandTop = 1;
    int32_t filmSprocketSize = 1;
    int32_t filmThumbWidth = 1;
    int32_t filmThumbHeight = 1;
    int32_t filmStripLength = 1;
    int32_t filmStripOffset = 0;  // x of the strip's left end, negative when scrolled left
    int16_t filmLaidOutMode = -1;  // the display mode of the last layout
    int32_t filmLaidOutFrames = -1;  // the frame count of the last layout
    plat::Hdc filmMemoryDc = 0;  // kept for blitting thumbnails

    // Kept by film_store.cpp
    Image** filmFrames = nullptr;  // null while there is no film store
    // The frames filmFrames really has. totalFrames can change before the store follows it (the
    // counters, a loaded film), so every index into the store is checked against this.
    int32_t filmStoreCount = 0;
    plat::Hbitmap* filmFrameBitmaps = nullptr;  // the thumbnail of each frame, 0 for none
    int32_t filmThumbSlots = 0;  // handles filmFrameBitmaps has room for
    // Work on the frames (insertion, render, file read or write, rescale) that dispatches messages
    // through its progress display; nothing may free frames while it is above 0.
    int16_t filmInUse = 0;
    int32_t filmLaidOutWidth = 96;  // the frame size before the resolution dialog
    int32_t filmLaidOutHeight = 72;
    int32_t lastFrameCount = 7;  // the frame count before the latest change

    // Kept by film_window.cpp
    plat::Hwnd filmWindow = 0;  // 0 while the film strip is not shown
    int16_t filmWindowHeight = 0;  // client height, set at creation and on every size change
    int16_t filmButtonsMade = 0;  // the panel's drawn controls exist

    // Kept by animation.cpp
    int32_t filmAnimFrame = 0;  // the frame the next tick shows; kept between animations
    int16_t filmPongStep = 1;  // +1 or -1
    int32_t filmTimerPeriod = 0;  // the period the speed slider last set, ms
    plat::Rect filmAnimRect{};  // where the animation shows its frames

    // Kept by sequence_lists.cpp
    SequenceList targetList;
    SequenceList workingList;  // the list being edited; shares its entries with the list it copies
    // Per-slot lists: entry arrays, counts and capacities of the source, area and settings lists.
    char*** seqs = nullptr;
    int32_t* nseqs = nullptr;
    int32_t* maxseqs = nullptr;
    char*** seqa = nullptr;
    int32_t* nseqa = nullptr;
    int32_t* maxseqa = nullptr;
    char*** seqo = nullptr;
    int32_t* nseqo = nullptr;
    int32_t* maxseqo = nullptr;
    int32_t seqSlotCount = 0;  // elements of the nine arrays
    int16_t seqListKind = 0;  // the list kind "MotSList" edits: 0 images, 1 area files, 2 settings files
    int16_t seqListShowPath = 0;  // "Show path" of "MotSList", kept from one opening to the next

    // Kept by apply_dialog.cpp
    int16_t* sequenceOps = nullptr;  // the operation list in run order (tracked "opli"), null before any
    int32_t sequenceOpCount = 0;
    int32_t sequenceOpCapacity = 0;
    int32_t useImageList = 0;  // targets and sources come from the sequential image lists
    int32_t useOpSettingsList = 0;  // operation settings come from the settings file lists
    // Where each operation's area comes from: 0 the current selection, 1 the next finished
    // selection, 2 the area selection file lists.
    int32_t areaListMode = 0;

    // Kept by film_export.cpp: the one AVI file a sequence run writes.
    int16_t seqAviState = 0;  // 0 off, 1 armed (the next frame creates the file), 2 open
    AviWriter* seqAviWriter = nullptr;  // the open file while seqAviState is 2
    std::string seqAviPath;  // where the file goes once closed; it is written beside it until then
    std::string seqAviTemporary;  // the file beside it while seqAviState is 2
    int32_t seqAviWidth = 0;  // the first frame's size and depth, which every later frame must have
    int32_t seqAviHeight = 0;
    int16_t seqAviBits = 0;

    // Kept by sequence_run.cpp
    int16_t applyMode = 0;  // the outcome of "ApplyDlg": 0 cancelled, 1 run now, 2 at the next selection
    std::vector<Image*> seqFrameEntries;  // the undo entries the frame's steps made, oldest first
    std::vector<Image*> seqLoadedImages;  // the images the run loaded: only these may be replaced

    // Read across the folder and above
    // Frame counters. totalFrames is the length of the sequence and of the film strip; the others are
    // 1-based, except that currentFrame is the 0-based frame being generated while a sequence runs.
    int32_t totalFrames = 7;
    int32_t beginFrame = 1;
    int32_t finishFrame = 7;
    int32_t currentFrame = 4;
    int32_t maxOpsPerFrame = 10;  // operation slots with source, area and settings file lists, >= 1
    int16_t saveResult = 0;  // a sequence run saves every frame it makes
    int16_t sequenceOutputType = 15;  // output file type 0..17 of those frames
    // The film strip.
    int32_t filmFrameWidth = 96;  // every frame is this size
    int32_t filmFrameHeight = 72;
    int32_t filmCurrentFrame = 0;  // 0-based frame the film window centres and marks
    int16_t filmSpeed = 70;  // animation speed 0..100
    int16_t filmPong = 1;  // the animation runs back and forth
    int16_t filmReverse = 0;  // the animation runs backwards (when not back and forth)
    int32_t animMillis = 70;  // milliseconds per frame of the time display and of animation files
};
extern FilmState film;
