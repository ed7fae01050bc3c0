// Faces of the film window's buttons (26 x 16, for buttons of 35 x 23) and the thumbs
// of its two sliders (10 x 17, no wider than the strip a thumb move repaints).
#include "resources/pictures.h"

namespace {

// Help: a question mark. The area toolbox's help button shows it too.
constexpr const char* kHelp[] = {
    "..........................",
    "...........bbbbb..........",
    "..........bbbbbbb.........",
    ".........bbb...bbb........",
    ".........bbb...bbb........",
    "...............bbb........",
    "..............bbb.........",
    ".............bbb..........",
    "............bbb...........",
    "............bbb...........",
    "..........................",
    "............bbb...........",
    "............bbb...........",
    "............bbb...........",
    "..........................",
    "..........................",
};

// Play: a green triangle pointing right.
constexpr const char* kPlay[] = {
    ".........k................",
    "........kGk...............",
    "........kGGk..............",
    "........kGGGk.............",
    "........kGGGGk............",
    "........kGGGGGkk..........",
    "........kGGGGGGGk.........",
    "........kGGGGGGGGk........",
    "........kGGGGGGGGk........",
    "........kGGGGGGGk.........",
    "........kGGGGGkk..........",
    "........kGGGGk............",
    "........kGGGk.............",
    "........kGGk..............",
    "........kGk...............",
    ".........k................",
};

// First frame: a bar and two triangles pointing left.
constexpr const char* kFirst[] = {
    "..........................",
    "..........................",
    "..........................",
    "......kk.....k.....k......",
    "......kk....kk....kk......",
    "......kk...kkk...kkk......",
    "......kk..kkkk..kkkk......",
    "......kk.kkkkk.kkkkk......",
    "......kk.kkkkk.kkkkk......",
    "......kk..kkkk..kkkk......",
    "......kk...kkk...kkk......",
    "......kk....kk....kk......",
    "......kk.....k.....k......",
    "..........................",
    "..........................",
    "..........................",
};

// Last frame: two triangles pointing right and a bar.
constexpr const char* kLast[] = {
    "..........................",
    "..........................",
    "..........................",
    "......k.....k.....kk......",
    "......kk....kk....kk......",
    "......kkk...kkk...kk......",
    "......kkkk..kkkk..kk......",
    "......kkkkk.kkkkk.kk......",
    "......kkkkk.kkkkk.kk......",
    "......kkkk..kkkk..kk......",
    "......kkk...kkk...kk......",
    "......kk....kk....kk......",
    "......k.....k.....kk......",
    "..........................",
    "..........................",
    "..........................",
};

// Back eight frames: two triangles pointing left.
constexpr const char* kBack[] = {
    "..........................",
    "..........................",
    "..........................",
    "............k.....k.......",
    "...........kk....kk.......",
    "..........kkk...kkk.......",
    ".........kkkk..kkkk.......",
    "........kkkkk.kkkkk.......",
    "........kkkkk.kkkkk.......",
    ".........kkkk..kkkk.......",
    "..........kkk...kkk.......",
    "...........kk....kk.......",
    "............k.....k.......",
    "..........................",
    "..........................",
    "..........................",
};

// Forward eight frames: two triangles pointing right.
constexpr const char* kForward[] = {
    "..........................",
    "..........................",
    "..........................",
    ".......k.....k............",
    ".......kk....kk...........",
    ".......kkk...kkk..........",
    ".......kkkk..kkkk.........",
    ".......kkkkk.kkkkk........",
    ".......kkkkk.kkkkk........",
    ".......kkkk..kkkk.........",
    ".......kkk...kkk..........",
    ".......kk....kk...........",
    ".......k.....k............",
    "..........................",
    "..........................",
    "..........................",
};

// Stop while the film animates: a red square.
constexpr const char* kStopActive[] = {
    "..........................",
    "..........................",
    "..........................",
    "........rrrrrrrrrr........",
    "........rwwwwwwwRr........",
    "........rRRRRRRRRr........",
    "........rRRRRRRRRr........",
    "........rRRRRRRRRr........",
    "........rRRRRRRRRr........",
    "........rRRRRRRRRr........",
    "........rRRRRRRRRr........",
    "........rRRRRRRRRr........",
    "........rrrrrrrrrr........",
    "..........................",
    "..........................",
    "..........................",
};

// Eject: a triangle over a bar.
constexpr const char* kEject[] = {
    "..........................",
    "..........................",
    "............k.............",
    "...........kkk............",
    "..........kkkkk...........",
    ".........kkkkkkk..........",
    "........kkkkkkkkk.........",
    ".......kkkkkkkkkkk........",
    "......kkkkkkkkkkkkk.......",
    "..........................",
    "......kkkkkkkkkkkkk.......",
    "......kkkkkkkkkkkkk.......",
    "......kkkkkkkkkkkkk.......",
    "..........................",
    "..........................",
    "..........................",
};

// Thumb of the Frame slider: a raised knob with a blue groove.
constexpr const char* kFrameThumb[] = {
    "wwwwwwwwwk",
    "wsssssssdk",
    "wsssssssdk",
    "wsssbwssdk",
    "wsssbwssdk",
    "wsssbwssdk",
    "wsssbwssdk",
    "wsssbwssdk",
    "wsssbwssdk",
    "wsssbwssdk",
    "wsssbwssdk",
    "wsssbwssdk",
    "wsssssssdk",
    "wsssssssdk",
    ".wsssssdk.",
    "..wsssdk..",
    "...wssk...",
};

// Stop while the film stands still: the square in grey, as if engraved.
constexpr const char* kStopIdle[] = {
    "..........................",
    "..........................",
    "..........................",
    "........dddddddddd........",
    "........ddddddddddw.......",
    "........ddddddddddw.......",
    "........ddddddddddw.......",
    "........ddddddddddw.......",
    "........ddddddddddw.......",
    "........ddddddddddw.......",
    "........ddddddddddw.......",
    "........ddddddddddw.......",
    "........ddddddddddw.......",
    ".........wwwwwwwwww.......",
    "..........................",
    "..........................",
};

// Thumb of the Speed slider: a raised knob with a red groove.
constexpr const char* kSpeedThumb[] = {
    "wwwwwwwwwk",
    "wsssssssdk",
    "wsssssssdk",
    "wsssRwssdk",
    "wsssRwssdk",
    "wsssRwssdk",
    "wsssRwssdk",
    "wsssRwssdk",
    "wsssRwssdk",
    "wsssRwssdk",
    "wsssRwssdk",
    "wsssRwssdk",
    "wsssssssdk",
    "wsssssssdk",
    ".wsssssdk.",
    "..wsssdk..",
    "...wssk...",
};

constexpr PictureResource kPictures[] = {
    make_bitmap(9700, 26, kHelp),
    make_bitmap(9701, 26, kPlay),
    make_bitmap(9702, 26, kFirst),
    make_bitmap(9703, 26, kLast),
    make_bitmap(9704, 26, kBack),
    make_bitmap(9705, 26, kForward),
    make_bitmap(9706, 26, kStopActive),
    make_bitmap(9707, 26, kEject),
    make_bitmap(9708, 10, kFrameThumb),
    make_bitmap(9709, 26, kStopIdle),
    make_bitmap(9712, 10, kSpeedThumb),
};

}  // namespace

std::span<const PictureResource> film_bitmaps() { return kPictures; }
