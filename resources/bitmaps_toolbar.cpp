// Faces of the toolbar buttons beside the operation strip: the two arrows that step the
// operation (9 x 11) and zoom, dezoom, undo and de-undo (28 x 32).
#include "resources/pictures.h"

namespace {

// Next operation: a triangle pointing right. The film window's one-frame-right arrow
// shows it too.
constexpr const char* kNextOperation[] = {
    ".k.......",
    ".kk......",
    ".kkk.....",
    ".kkkk....",
    ".kkkkk...",
    ".kkkkkk..",
    ".kkkkk...",
    ".kkkk....",
    ".kkk.....",
    ".kk......",
    ".k.......",
};

// Previous operation: a triangle pointing left; also the film window's one-frame-left
// arrow.
constexpr const char* kPreviousOperation[] = {
    "......k..",
    ".....kk..",
    "....kkk..",
    "...kkkk..",
    "..kkkkk..",
    ".kkkkkk..",
    "..kkkkk..",
    "...kkkk..",
    "....kkk..",
    ".....kk..",
    "......k..",
};

// Undo: an arrow turning back to the left.
constexpr const char* kUndo[] = {
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "...........BBBBBBB..........",
    ".........BBBbbbbbBBB........",
    "........BBbbbbbbbbbBB.......",
    ".......Bbbbb.....bbbbB......",
    "......BBbb.........bbBB.....",
    "......Bbb...........bbB.....",
    ".....BBbb...........bbBb....",
    ".....Bbb.............bbb....",
    ".....bbb.............bbb....",
    "bbbbbbbbbbbb........bbbb....",
    ".bbbbbbbbbb.........bbbb....",
    "..bbbbbbbb..........bbbb....",
    "...bbbbbb...........bbbb....",
    "....bbbb....................",
    ".....bb.....................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
};

// De-undo: the undo arrow turned to the right.
constexpr const char* kDeUndo[] = {
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "..........BBBBBBB...........",
    "........BBBbbbbbBBB.........",
    ".......BBbbbbbbbbbBB........",
    "......Bbbbb.....bbbbB.......",
    ".....BBbb.........bbBB......",
    ".....Bbb...........bbB......",
    "....bBbb...........bbBB.....",
    "....bbb.............bbB.....",
    "....bbb.............bbb.....",
    "....bbbb........bbbbbbbbbbbb",
    "....bbbb.........bbbbbbbbbb.",
    "....bbbb..........bbbbbbbb..",
    "....bbbb...........bbbbbb...",
    "....................bbbb....",
    ".....................bb.....",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
    "............................",
};

// Zoom: a magnifier with a plus.
constexpr const char* kZoom[] = {
    "............................",
    "............................",
    "............................",
    "........kkkkkkkk............",
    "......kkkkkkkkkkkk..........",
    ".....kkkkCCCCCCkkkk.........",
    "....kkkCCCCCCCCCCkkk........",
    "...kkkCCwwCCCCCCCCkkk.......",
    "...kkCCwCCCkkCCCCCCkk.......",
    "..kkkCwCCCCkkCCCCCCkkk......",
    "..kkCCwCCCCkkCCCCCCCkk......",
    "..kkCCCCCCCkkCCCCCCCkk......",
    "..kkCCCkkkkkkkkkkCCCkk......",
    "..kkCCCkkkkkkkkkkCCCkk......",
    "..kkCCCCCCCkkCCCCCCCkk......",
    "..kkCCCCCCCkkCCCCCCCkk......",
    "..kkkCCCCCCkkCCCCCCkkk......",
    "...kkCCCCCCkkCCCCCCkk.......",
    "...kkkCCCCCCCCCCCCkkk.......",
    "....kkkCCCCCCCCCCkkkk.......",
    ".....kkkkCCCCCCkkkkkkk......",
    "......kkkkkkkkkkkkkkkyk.....",
    "........kkkkkkkk..kkyykk....",
    "...................kyyyk....",
    "....................kyyyk...",
    "....................kkyykk..",
    ".....................kyyykk.",
    "......................kyyyk.",
    ".......................kykk.",
    ".......................kkkk.",
    "............................",
    "............................",
};

// Dezoom: a magnifier with a minus.
constexpr const char* kDezoom[] = {
    "............................",
    "............................",
    "............................",
    "........kkkkkkkk............",
    "......kkkkkkkkkkkk..........",
    ".....kkkkCCCCCCkkkk.........",
    "....kkkCCCCCCCCCCkkk........",
    "...kkkCCwwCCCCCCCCkkk.......",
    "...kkCCwCCCCCCCCCCCkk.......",
    "..kkkCwCCCCCCCCCCCCkkk......",
    "..kkCCwCCCCCCCCCCCCCkk......",
    "..kkCCCCCCCCCCCCCCCCkk......",
    "..kkCCCkkkkkkkkkkCCCkk......",
    "..kkCCCkkkkkkkkkkCCCkk......",
    "..kkCCCCCCCCCCCCCCCCkk......",
    "..kkCCCCCCCCCCCCCCCCkk......",
    "..kkkCCCCCCCCCCCCCCkkk......",
    "...kkCCCCCCCCCCCCCCkk.......",
    "...kkkCCCCCCCCCCCCkkk.......",
    "....kkkCCCCCCCCCCkkkk.......",
    ".....kkkkCCCCCCkkkkkkk......",
    "......kkkkkkkkkkkkkkkyk.....",
    "........kkkkkkkk..kkyykk....",
    "...................kyyyk....",
    "....................kyyyk...",
    "....................kkyykk..",
    ".....................kyyykk.",
    "......................kyyyk.",
    ".......................kykk.",
    ".......................kkkk.",
    "............................",
    "............................",
};

// The number before each drawing is the length of its rows in characters, one character a pixel: 9
// for the arrows and 28 for the others. No height is passed, so it rests on the number of strings
// in the array, 11 or 32. Some drawings have to be kept in step by hand. Each row of kDeUndo is
// the same row of kUndo read backwards, and kZoom differs from kDezoom only in the upright bar of
// its plus, columns 11 and 12 of rows 8 to 17 counted from 0. Both arrows fill columns 1 to 6, so
// swapping one for the other does not shift the drawing.
constexpr PictureResource kPictures[] = {
    make_bitmap(9710, 9, kNextOperation),
    make_bitmap(9711, 9, kPreviousOperation),
    make_bitmap(9714, 28, kUndo),
    make_bitmap(9716, 28, kDeUndo),
    make_bitmap(9718, 28, kZoom),
    make_bitmap(9720, 28, kDezoom),
};

}  // namespace

// The span refers to the array itself: nothing is copied or allocated, it stays valid for the
// whole run, and the caller must neither free it nor write through it. Its length is taken from
// the array, so a new picture needs only its rows and a line in kPictures. The array is constexpr
// and therefore ready before any dynamic initialization, which lets static initializers in other
// source files call this in whatever order they run. kPictures has internal linkage, so other
// sources can use the same name for their own tables, and this function is the way to reach this
// one.
std::span<const PictureResource> toolbar_bitmaps() { return kPictures; }
