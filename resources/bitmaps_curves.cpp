// Faces of the buttons under the profile, colour map and trend graphs. The triangles
// are 13 x 13 for buttons of 25 x 25 and 25 x 21, the pictures 22 x 22 for buttons of
// 29 x 29 and 30 x 22 for buttons of 37 x 29: each fills its button's flat face.
#include "resources/pictures.h"

namespace {

// Shift left: a triangle pointing left.
constexpr const char* kShiftLeft[] = {
    ".........k...",
    "........kk...",
    ".......kkk...",
    "......kkkk...",
    ".....kkkkk...",
    "....kkkkkk...",
    "...kkkkkkk...",
    "....kkkkkk...",
    ".....kkkkk...",
    "......kkkk...",
    ".......kkk...",
    "........kk...",
    ".........k...",
};

// Raise: a triangle pointing up.
constexpr const char* kRaise[] = {
    ".............",
    ".............",
    ".............",
    "......k......",
    ".....kkk.....",
    "....kkkkk....",
    "...kkkkkkk...",
    "..kkkkkkkkk..",
    ".kkkkkkkkkkk.",
    "kkkkkkkkkkkkk",
    ".............",
    ".............",
    ".............",
};

// Lower: a triangle pointing down.
constexpr const char* kLower[] = {
    ".............",
    ".............",
    ".............",
    "kkkkkkkkkkkkk",
    ".kkkkkkkkkkk.",
    "..kkkkkkkkk..",
    "...kkkkkkk...",
    "....kkkkk....",
    ".....kkk.....",
    "......k......",
    ".............",
    ".............",
    ".............",
};

// Shift right: a triangle pointing right.
constexpr const char* kShiftRight[] = {
    "...k.........",
    "...kk........",
    "...kkk.......",
    "...kkkk......",
    "...kkkkk.....",
    "...kkkkkk....",
    "...kkkkkkk...",
    "...kkkkkk....",
    "...kkkkk.....",
    "...kkkk......",
    "...kkk.......",
    "...kk........",
    "...k.........",
};

// Sharpen: a sharp peak.
constexpr const char* kSharpen[] = {
    "......................",
    "......................",
    "..........bb..........",
    "..........bb..........",
    "..........bb..........",
    "..........bb..........",
    ".........bbbb.........",
    ".........b..b.........",
    ".........b..b.........",
    ".........b..b.........",
    "........bb..bb........",
    "........b....b........",
    "........b....b........",
    "........b....b........",
    ".......bb....bb.......",
    ".......b......b.......",
    "....bbbb......bbbb....",
    ".bbbb............bbbb.",
    "......................",
    ".dddddddddddddddddddd.",
    "......................",
    "......................",
};

// Smooth: a smooth arc.
constexpr const char* kSmooth[] = {
    "......................",
    "......................",
    "......................",
    "......................",
    "..........bb..........",
    ".........b..b.........",
    "........bb..bb........",
    "........b....b........",
    ".......bb....bb.......",
    ".......b......b.......",
    "......bb......bb......",
    "......b........b......",
    ".....bb........bb.....",
    ".....b..........b.....",
    "....bb..........bb....",
    "...bb............bb...",
    "..bb..............bb..",
    ".b..................b.",
    "......................",
    ".dddddddddddddddddddd.",
    "......................",
    "......................",
};

// Copy: a camera.
constexpr const char* kCopy[] = {
    "..............................",
    "..............................",
    "..............................",
    "..........kkkkkkkkk...........",
    ".....RRR..kdddddddk...........",
    ".....RRR..kdddddddk...........",
    "...kkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kddddddddddddddddddddddk...",
    "...kddddddddkkkkkkdddkkkkdk...",
    "...kdddddddkkbbbbkkddkkkkdk...",
    "...kddddddkkbwbbbbkkddddddk...",
    "...kddddddkbwwBBbbbkddddddk...",
    "...kddddddkbbBBBBbbkddddddk...",
    "...kddddddkbbBBBBbbkddddddk...",
    "...kddddddkbbbBBbbbkddddddk...",
    "...kddddddkkbbbbbbkkddddddk...",
    "...kdddddddkkbbbbkkdddddddk...",
    "...kddddddddkkkkkkddddddddk...",
    "...kddddddddddddddddddddddk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkk...",
    "..............................",
    "..............................",
};

// Paste: a paste bottle and a brush.
constexpr const char* kPaste[] = {
    "...........................k..",
    ".......kk.................kyk.",
    ".......kk................kyyyk",
    ".......kk................kyyk.",
    ".......kk...............kyyk..",
    ".....kkkkkk............kyyyk..",
    ".....kddddk............kyyk...",
    ".....kkkkkk...........kyyk....",
    "...kkkkkkkkkk........kyyyk....",
    "...kwwwwwwwwk........kyyk.....",
    "...kwwwwwwwwk.......kdyk......",
    "...kwwwwwwwwk......kdddk......",
    "...kRRRRRRRRk.....kdddk.......",
    "...kRRRRRRRRk.....kkddk.......",
    "...kRRRRRRRRk....kkkkk........",
    "...kRRRRRRRRk....kkkk.........",
    "...kRRRRRRRRk....kkkk.........",
    "...kwwwwwwwwk...kkkk..........",
    "...kwwwwwwwwk...kkkk..........",
    "...kwwwwwwwwk..kkkk...........",
    "...kkkkkkkkkk.................",
    "..............................",
};

// Invert: two circling arrows.
constexpr const char* kInvertCurve[] = {
    "......................",
    "......................",
    "......................",
    ".......bbbbbbb........",
    ".....bbbbbbbbbbb......",
    "....bbbb.....bbbb.....",
    "...bbb.........bb.....",
    "..bbb.................",
    "..bbb............RR...",
    "..bbb...........RRRR..",
    "bbbbbbbb.......RRRRRR.",
    ".bbbbbb.......RRRRRRRR",
    "..bbbb...........RRR..",
    "...bb............RRR..",
    ".................RRR..",
    ".....RR.........RRR...",
    ".....RRRR.....RRRR....",
    "......RRRRRRRRRRR.....",
    "........RRRRRRR.......",
    "......................",
    "......................",
    "......................",
};

// Mirror: a peak with a centre line.
constexpr const char* kMirror[] = {
    "..............................",
    "..............RR..............",
    "..............................",
    "..............RR..............",
    "..............bb..............",
    ".............bRRb.............",
    "............bb..bb............",
    "............b.RR.b............",
    "...........bb....bb...........",
    "...........b..RR..b...........",
    "..........bb......bb..........",
    "..........b...RR...b..........",
    ".........bb........bb.........",
    ".........b....RR....b.........",
    "........bb..........bb........",
    ".......bb.....RR.....bb.......",
    "......bb..............bb......",
    ".bbbbb........RR........bbbbb.",
    "..............................",
    ".dddddddddddddRRddddddddddddd.",
    "..............................",
    "..............................",
};

// Ramp down: a falling line.
constexpr const char* kRampDown[] = {
    "..............................",
    "..............................",
    "..............................",
    "..bb..........................",
    "...bbb........................",
    ".....bb.......................",
    "......bbb.....................",
    "........bbb...................",
    "..........bbb.................",
    "............bbb...............",
    "..............bb..............",
    "...............bbb............",
    ".................bbb..........",
    "...................bbb........",
    ".....................bbb......",
    ".......................bb.....",
    "........................bbb...",
    "..........................bb..",
    "..............................",
    ".dddddddddddddddddddddddddddd.",
    "..............................",
    "..............................",
};

// Ramp up: a rising line.
constexpr const char* kRampUp[] = {
    "..............................",
    "..............................",
    "..............................",
    "..........................bb..",
    "........................bbb...",
    ".......................bb.....",
    ".....................bbb......",
    "...................bbb........",
    ".................bbb..........",
    "...............bbb............",
    "..............bb..............",
    "............bbb...............",
    "..........bbb.................",
    "........bbb...................",
    "......bbb.....................",
    ".....bb.......................",
    "...bbb........................",
    "..bb..........................",
    "..............................",
    ".dddddddddddddddddddddddddddd.",
    "..............................",
    "..............................",
};

// Each entry ties a picture number to its width in pixels and its rows. The width has to equal the
// length of the row strings above, one character to a pixel: 13 for the triangles, 22 or 30 for
// the larger pictures. The height is not given here, so an added or dropped row goes unmentioned
// in this table. The numbers have gaps, with nothing at 9918 to 9920 or at 9923, so an entry's
// number cannot be worked out from its index. As the table is constexpr, its entries are built at
// compile time from arrays that last as long as the program.
constexpr PictureResource kPictures[] = {
    make_bitmap(9914, 13, kShiftLeft),
    make_bitmap(9915, 13, kRaise),
    make_bitmap(9916, 13, kLower),
    make_bitmap(9917, 13, kShiftRight),
    make_bitmap(9921, 22, kSharpen),
    make_bitmap(9922, 22, kSmooth),
    make_bitmap(9924, 30, kCopy),
    make_bitmap(9925, 30, kPaste),
    make_bitmap(9926, 22, kInvertCurve),
    make_bitmap(9927, 30, kMirror),
    make_bitmap(9928, 30, kRampDown),
    make_bitmap(9929, 30, kRampUp),
};

}  // namespace

// The span owns nothing and points at the static table, so it may be kept for the life of the
// program. Its length comes from the array, so a new entry in the table is included without a
// change here. The table's own name is local to this file, which lets the film pictures use the
// same one; this function is the way to reach it from outside.
std::span<const PictureResource> curve_bitmaps() { return kPictures; }
