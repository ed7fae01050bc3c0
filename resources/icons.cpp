// The program's icons, 32 x 32, on a transparent ground.
#include "resources/pictures.h"

namespace {

// The program: a piece of film whose frame shows a star burst.
constexpr const char* kApplication[] = {
    "...kkkkkkcccccccccccccckkkkkk...",
    "...kkwwkkcccccccccccccckkwwkk...",
    "...kkwwkkcccccccccccccckkwwkk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kkwwkkbbbbbbbbbbbbbbkkwwkk...",
    "...kkwwkkbbbbbbbbbbbbbbkkwwkk...",
    "...kkkkkkbbbbbbbbbbbbbbkkkkkk...",
    "...kkkkkkbbbbbbYYbbbbbbkkkkkk...",
    "...kkwwkkbbbbbbYYbbbbbbkkwwkk...",
    "...kkwwkkbbbbbbYYbbbbbbkkwwkk...",
    "...kkkkkkbbYbbbYYbbbYbbkkkkkk...",
    "...kkkkkkbbbYYbYYbYYbbbkkkkkk...",
    "...kkwwkkbbbYwYYYYwYbbbkkwwkk...",
    "...kkwwkkbbbbYYYYYYbbbbkkwwkk...",
    "...kkkkkkbbYYYYwwYYYYbbkkkkkk...",
    "...kkkkkkbbYYYYwwYYYYbbkkkkkk...",
    "...kkwwkkbbbbYYYYYYbbbbkkwwkk...",
    "...kkwwkkbbbYwYYYYwYbbbkkwwkk...",
    "...kkkkkkbbbYYbYYbYYbbbkkkkkk...",
    "...kkkkkkbbYbbbYYbbbYbbkkkkkk...",
    "...kkwwkkbbbbbbYYbbbbbbkkwwkk...",
    "...kkwwkkbbbbbbYYbbbbbbkkwwkk...",
    "...kkkkkkbbbbbbYYbbbbbbkkkkkk...",
    "...kkkkkkbbbbbbbbbbbbbbkkkkkk...",
    "...kkwwkkbbbbbbbbbbbbbbkkwwkk...",
    "...kkwwkkbbbbbbbbbbbbbbkkwwkk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kkkkkkkkkkkkkkkkkkkkkkkkkk...",
    "...kkwwkkcccccccccccccckkwwkk...",
    "...kkwwkkcccccccccccccckkwwkk...",
    "...kkkkkkcccccccccccccckkkkkk...",
};

// The note: an exclamation mark on a yellow disc.
constexpr const char* kNote[] = {
    "................................",
    ".............kkkkkk.............",
    "..........kkkYYYYYYkkk..........",
    "........kkYYYYYYYYYYYYkk........",
    ".......kYYYYYYYYYYYYYYYYk.......",
    ".....kkYYYYYYkkkkkkYYYYYYkk.....",
    ".....kYYYYYYYkkkkkkYYYYYYYk.....",
    "....kYYYYYYYYkkkkkkYYYYYYYYk....",
    "...kYYYYYYYYYkkkkkkYYYYYYYYYk...",
    "...kYYYYYYYYYkkkkkkYYYYYYYYYk...",
    "..kYYYYYYYYYYkkkkkkYYYYYYYYYYk..",
    "..kYYYYYYYYYYkkkkkkYYYYYYYYYYk..",
    "..kYYYYYYYYYYkkkkkYYYYYYYYYYYk..",
    ".kYYYYYYYYYYYYkkkkYYYYYYYYYYYYk.",
    ".kYYYYYYYYYYYYkkkkYYYYYYYYYYYYk.",
    ".kYYYYYYYYYYYYkkkkYYYYYYYYYYYYk.",
    ".kYYYYYYYYYYYYkkkkYYYYYYYYYYYYk.",
    ".kYYYYYYYYYYYYkkkkYYYYYYYYYYYYk.",
    ".kYYYYYYYYYYYYkkkkYYYYYYYYYYYYk.",
    "..kYYYYYYYYYYYkkkkYYYYYYYYYYYk..",
    "..kYyYYYYYYYYYYYYYYYYYYYYYYyYk..",
    "..kYyYYYYYYYYYYYYYYYYYYYYYYyYk..",
    "...kyyYYYYYYYYYYYYYYYYYYYYyyk...",
    "...kYyyYYYYYYYkkkkYYYYYYYyyYk...",
    "....kyyyYYYYYYkkkkYYYYYYyyyk....",
    ".....kyyyYYYYYkkkkYYYYYyyyk.....",
    ".....kkyyyYYYYkkkkYYYYyyykk.....",
    ".......kYyyyyYYYYYYyyyyYk.......",
    "........kkYyyyyyyyyyyYkk........",
    "..........kkkYyyyyYkkk..........",
    ".............kkkkkk.............",
    "................................",
};

// Each entry pairs a picture id with its side length and its drawing. The 32 must agree with the
// art: both drawings have 32 strings of 32 characters, 1024 cells in all, so an edit to a row has
// to replace characters one for one. Letter case counts too, as the note uses both Y and y, the
// latter along its lower rim. Being constexpr, the table is built during compilation and needs no
// set-up at start-up.
constexpr PictureResource kPictures[] = {
    make_icon(9911, 32, kApplication),
    make_icon(9912, 32, kNote),
};

}  // namespace

// Returns a view, not a copy: the array has static storage, so the span stays valid for the whole
// run and the caller has nothing to free. Its length comes from the array type, now 2, so a new
// make_icon entry is included without a change here. The elements are const and can't be altered
// through the span. The table itself has internal linkage, which makes this function the way in
// for other source files.
std::span<const PictureResource> icon_pictures() { return kPictures; }
