// The program's own cursors, 32 x 32: black drawing with a white rim, so that they
// show on dark and light pictures alike, around a transparent ground.
#include "resources/pictures.h"

namespace {

// The cursor of the views: a crosshair, pointing with its centre.
constexpr const char* kViewCursor[] = {
    "................................",
    "................................",
    "...............w................",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "...............w................",
    "...wwwwwwwwww..w..wwwwwwwwww....",
    "..wkkkkkkkkkkwwkwwkkkkkkkkkkw...",
    "...wwwwwwwwww..w..wwwwwwwwww....",
    "...............w................",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "..............wkw...............",
    "...............w................",
    "................................",
    "................................",
    "................................",
};

// Picking a view to zoom: a magnifier with a plus, pointing with the lens centre.
constexpr const char* kMagnifier[] = {
    "................................",
    "..........ww....................",
    ".......wwwkkwww.................",
    ".....wwkkkkkkkkww...............",
    "....wkkkkkwwkkkkkw..............",
    "...wkkkwww..wwwkkkw.............",
    "...wkkw...ww...wkkw.............",
    "..wkkw...wkkw...wkkw............",
    "..wkkw...wkkw...wkkw............",
    "..wkkw.wwwkkwww.wkkw............",
    ".wkkw.wkkkkkkkkw.wkkw...........",
    ".wkkw.wkkkkkkkkw.wkkw...........",
    "..wkkw.wwwkkwww.wkkw............",
    "..wkkw...wkkw...wkkw............",
    "..wkkw...wkkw...wkkw............",
    "...wkkw...ww...wkkw.............",
    "...wkkkwww..wwwkkkkw............",
    "....wkkkkkwwkkkkkkkkw...........",
    ".....wwkkkkkkkkwkkkkkw..........",
    ".......wwwkkwww.wkkkkkw.........",
    "..........ww.....wkkkkkw........",
    "..................wkkkkkw.......",
    "...................wkkkkkw......",
    "....................wkkkkw......",
    ".....................wkkkw......",
    "......................www.......",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// Picking a view to dezoom: a magnifier with a minus.
constexpr const char* kDemagnifier[] = {
    "................................",
    "..........ww....................",
    ".......wwwkkwww.................",
    ".....wwkkkkkkkkww...............",
    "....wkkkkkwwkkkkkw..............",
    "...wkkkwww..wwwkkkw.............",
    "...wkkw........wkkw.............",
    "..wkkw..........wkkw............",
    "..wkkw..........wkkw............",
    "..wkkw.wwwwwwww.wkkw............",
    ".wkkw.wkkkkkkkkw.wkkw...........",
    ".wkkw.wkkkkkkkkw.wkkw...........",
    "..wkkw.wwwwwwww.wkkw............",
    "..wkkw..........wkkw............",
    "..wkkw..........wkkw............",
    "...wkkw........wkkw.............",
    "...wkkkwww..wwwkkkkw............",
    "....wkkkkkwwkkkkkkkkw...........",
    ".....wwkkkkkkkkwkkkkkw..........",
    ".......wwwkkwww.wkkkkkw.........",
    "..........ww.....wkkkkkw........",
    "..................wkkkkkw.......",
    "...................wkkkkkw......",
    "....................wkkkkw......",
    ".....................wkkkw......",
    "......................www.......",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
    "................................",
};

// The two numbers after the width are the hot spot, counted from 0. In kViewCursor, (15, 15) is
// the single black pixel between the four arms, which lie at 3 to 12 and 18 to 27 both ways. The
// lens of the magnifiers covers 1 to 20 both ways, so its middle falls between pixels 10 and 11,
// and (10, 10) is the upper left of the four central pixels, on the plus or minus sign. A drawing
// that is shifted needs its hot spot shifted with it, or clicks land beside the mark. Each pair is
// equal, so the order of the two arguments does not matter yet.
constexpr PictureResource kPictures[] = {
    make_cursor("Cursor", 32, 15, 15, kViewCursor),
    make_cursor("CMag", 32, 10, 10, kMagnifier),
    make_cursor("CDeMag", 32, 10, 10, kDemagnifier),
};

}  // namespace

// The cursors are known by name, where the toolbar's bitmaps have numbers, so "Cursor", "CMag" and
// "CDeMag" have to match the strings by which they are asked for. The span looks straight into the
// constant table, which lives as long as the program; callers only read it and own nothing. Both
// magnifiers have the same lens and handle in the same place, so changing between them moves
// neither the outline nor the hot spot. When one lens is redrawn, the other drawing and both hot
// spots have to follow.
std::span<const PictureResource> cursor_pictures() { return kPictures; }
