// Drawn push buttons and sliders: the faces pixel for pixel, mouse tracking with capture, and the
// table's bookkeeping.
#include <algorithm>
#include <climits>
#include <gtest/gtest.h>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "app/toolbar.h"
#include "core/buttons.h"
#include "core/memory.h"
#include "core/state.h"
#include "platform/font.h"
#include "platform/gdi.h"
#include "platform/headless/test_api.h"
#include "platform/window.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Colours are built in the form hl::pixel returns, so checks can compare them directly. White with
// grey makes the raised bevels and dark with white the pressed ones; light grey is the face of a
// button and grey the face of a slider.
constexpr uint32_t kWhite = surface_pixel(255, 255, 255);
constexpr uint32_t kLight = surface_pixel(192, 192, 192);
constexpr uint32_t kGrey = surface_pixel(128, 128, 128);
constexpr uint32_t kDark = surface_pixel(64, 64, 64);
constexpr uint32_t kBlack = surface_pixel(0, 0, 0);
// One step darker than the light face, which lets bounds_of find text by exact colour without
// taking in the face. The slider also uses it for the right and bottom lines of its track.
constexpr uint32_t kText = surface_pixel(191, 191, 191);
// Likewise one step away from the grey slider face on which the label stands.
constexpr uint32_t kLabel = surface_pixel(127, 127, 127);
constexpr uint32_t kRed = surface_pixel(255, 0, 0);
constexpr uint32_t kBlue = surface_pixel(0, 0, 255);
// A green that no control uses, so a pixel of this colour proves that nothing was drawn there.
constexpr uint32_t kBackground = surface_pixel(0, 128, 0);

// What the host window saw of its controls: the id of each press and release, and the ids it
// acted on (release equal to press).
struct Host {
    int16_t pressed = -1;
    std::vector<int16_t> releases;
    std::vector<int16_t> chosen;
};
// Global because the window procedure has no other way to reach it; SetUp gives every test a fresh
// one.
Host host;

// Passes the mouse to buttons_track_mouse with phase 0 for a press, 1 for a move and 2 for a
// release, and records the ids that come back. An action counts as chosen when the release reports
// the same id as the press, so the decision lies with the host and not with the button table.
int64_t host_proc(Hwnd h, uint32_t m, uint64_t w, int64_t l) {
    const Point p = point_of(l);
    switch (m) {
        case WM_PAINT: {
            PaintStruct ps;
            const Hdc dc = begin_paint(h, ps);
            const Hbrush back = create_solid_brush(colorref_of_pixel(kBackground));
            fill_rect(dc, get_client_rect(h), back);
            delete_object(back);
            end_paint(h, ps);
            // Comes after the background fill, which would otherwise cover the buttons.
            buttons_draw_window(h);
            return 0;
        }
        case WM_LBUTTONDOWN:
            // The capture keeps moves and the release coming while the pointer is outside the
            // window; without it a drag that leaves the window would never end.
            set_capture(h);
            host.pressed = buttons_track_mouse(h, p.x, p.y, 0);
            return 0;
        case WM_MOUSEMOVE:
            // Moves with no button held are not passed on, so hovering cannot drag a slider.
            if (w & MK_LBUTTON) buttons_track_mouse(h, p.x, p.y, 1);
            return 0;
        case WM_LBUTTONUP: {
            release_capture();
            const int16_t id = buttons_track_mouse(h, p.x, p.y, 2);
            host.releases.push_back(id);
            if (id == host.pressed) host.chosen.push_back(id);
            return 0;
        }
        default: return def_window_proc(h, m, w, l);
    }
}

// A bitmap of w x h pixels of one colour, with a different top-left pixel.
Hbitmap solid_bitmap(int32_t w, int32_t h, Colorref colour, Colorref corner) {
    const Hbitmap b = create_compatible_bitmap(0, w, h);
    const Hdc dc = create_compatible_dc(0);
    const Hgdiobj old = select_object(dc, b);
    const Hbrush brush = create_solid_brush(colour);
    fill_rect(dc, Rect{0, 0, w, h}, brush);
    delete_object(brush);
    // The odd pixel marks the top left, so a test can tell the exact position of the bitmap and
    // not only that it is there.
    set_pixel(dc, 0, 0, corner);
    // The bitmap must be out of the device context before the context is deleted, or it could not
    // be used freely afterwards.
    select_object(dc, old);
    delete_dc(dc);
    return b;
}

// The smallest rectangle holding every pixel of the colour inside the area; empty for none.
Rect bounds_of(Hwnd h, uint32_t colour, const Rect& area) {
    // Starts inside out, so the first match sets all four sides and no match leaves the rectangle
    // empty. Right and bottom are exclusive, as in area: a single pixel at (5, 7) gives {5, 7, 6,
    // 8}. Button edges are inclusive, which is why callers add 1 to them.
    Rect r{INT32_MAX, INT32_MAX, INT32_MIN, INT32_MIN};
    for (int32_t y = area.top; y < area.bottom; ++y)
        for (int32_t x = area.left; x < area.right; ++x)
            if (hl::pixel(h, x, y) == colour) {
                r.left = std::min(r.left, x);
                r.top = std::min(r.top, y);
                r.right = std::max(r.right, x + 1);
                r.bottom = std::max(r.bottom, y + 1);
            }
    return r.empty() ? Rect{} : r;
}

struct PixelCase {
    int32_t x, y;
    uint32_t colour;
    const char* what;
};

void expect_pixels(Hwnd h, const std::vector<PixelCase>& cases, const char* face) {
    // Uses EXPECT, so one run lists every wrong pixel of the face with its description.
    for (const PixelCase& c : cases)
        EXPECT_EQ(hl::pixel(h, c.x, c.y), c.colour) << face << ": " << c.what << " at " << c.x << "," << c.y;
}

// Gives each test a visible 240 x 140 host window and an empty button table. Tests add controls,
// act through the mouse or by direct calls, and check the pixels as well as the table arrays in
// core. The window class must be registered before the window is created, and the table must exist
// before the queued paint runs, because painting draws the buttons.
class DrawnButtons : public ::testing::Test {
protected:
    void SetUp() override {
        hl::start();
        app_state_reset();
        host = Host{};
        WindowClass c;
        c.name = "buttonHost";
        c.proc = &host_proc;
        ASSERT_NE(register_class(c), 0u);
        window = create_window("buttonHost", "host", WS_POPUP | WS_VISIBLE, 0, 0, 240, 140, 0);
        ASSERT_NE(window, 0u);
        ASSERT_EQ(buttons_init(), 0);
        hl::run_until_idle();
    }
    void TearDown() override {
        // Freed before the count is read, so any block still in use afterwards is a leak from the
        // test.
        buttons_free();
        EXPECT_EQ(memPlacesInUse, 0);
        hl::stop();
        app_state_reset();
    }
    // Look the index up again after a removal, since later entries move down to close the gap. The
    // answer is -1 when there is no such button.
    int16_t entry(int16_t id) const { return button_find(window, id); }

    Hwnd window = 0;
};

TEST_F(DrawnButtons, TableIsFifteenNamedBlocksFreedAtTheEnd) {
    EXPECT_EQ(memPlacesInUse, 15);
    const char* names[] = {"bx1 ", "bx2 ", "by1 ", "by2 ", "bret", "bsel", "bdwn", "btyp",
                           "bxt ", "bwnd", "btxt", "btxt", "btxt", "btxt", "bbmp"};
    size_t n = 0;
    // Used places must come in the order the table's arrays were allocated. The test on n only
    // keeps the loop inside names; an extra block is caught by the count of 15 above.
    for (const MemPlace& p : memTable)
        if (p.handle != 0 && n < std::size(names)) EXPECT_STREQ(mem_tag_text(p.tag), names[n++]);
    EXPECT_EQ(n, std::size(names));
    // Each button's text sits in a fixed slot of one continuous buffer per line, and the pointer
    // arrays only address those slots.
    for (int i = 0; i < kMaxButtons; ++i) {
        EXPECT_EQ(core.btxt1[i], core.btxt1[0] + i * kButtonTextSlot);
        EXPECT_EQ(core.btxt2[i], core.btxt2[0] + i * kButtonTextSlot);
    }
    // TearDown frees the table once more, so buttons_free has to accept being called twice.
    buttons_free();
    EXPECT_EQ(memPlacesInUse, 0);
    EXPECT_EQ(core.bx1, nullptr);
    EXPECT_EQ(core.btxt1, nullptr);
    EXPECT_EQ(button_add(window, 1, 0, 0, 10, 10, "x", 0), 1) << "no table, no button";
}

// Raised and pressed faces of a plain button at (20, 10)-(60, 40): face, the two bevels with
// their overlaps, and the outline whose corners are cut by 2 pixels.
TEST_F(DrawnButtons, RaisedAndPressedFacesPixelForPixel) {
    // button_add draws at once, which is why pixels can be read without running any messages. The
    // right and bottom edges are inclusive: column 60 and row 40 carry the outline.
    ASSERT_EQ(button_add(window, 7, 20, 10, 60, 40, nullptr, 0), 0);
    // Kept apart because the outline and the face must be identical in both states; only the
    // bevels change.
    const std::vector<PixelCase> outline = {
        {20, 10, kBackground, "cut corner, top left"}, {60, 10, kBackground, "cut corner, top right"},
        {20, 40, kBackground, "cut corner, bottom left"}, {60, 40, kBackground, "cut corner, bottom right"},
        {21, 11, kBlack, "top left diagonal"},      {59, 11, kBlack, "top right diagonal"},
        {59, 39, kBlack, "bottom right diagonal"},  {21, 39, kBlack, "bottom left diagonal"},
        {20, 12, kBlack, "left edge"},  {40, 10, kBlack, "top edge"},  {60, 20, kBlack, "right edge"},
        {40, 40, kBlack, "bottom edge"}, {19, 20, kBackground, "outside"}, {40, 41, kBackground, "below"},
        {40, 25, kLight, "face"},
    };
    expect_pixels(window, outline, "raised");
    // When raised, the left and top bevels are 2 pixels wide and the right and bottom 3. They
    // overlap, so the corner pixels fix the drawing order: at (57, 12) white wins, while at (58,
    // 12) the grey shows.
    expect_pixels(window,
                  {
                      {21, 20, kWhite, "left bevel"},       {22, 20, kWhite, "left bevel"},
                      {23, 20, kLight, "inside left bevel"}, {40, 11, kWhite, "top bevel"},
                      {40, 12, kWhite, "top bevel"},         {40, 13, kLight, "below top bevel"},
                      {57, 20, kGrey, "right bevel"},        {59, 20, kGrey, "right bevel"},
                      {56, 20, kLight, "inside right bevel"}, {40, 37, kGrey, "bottom bevel"},
                      {40, 39, kGrey, "bottom bevel"},       {40, 36, kLight, "above bottom bevel"},
                      {57, 12, kWhite, "white top over grey right"}, {58, 12, kGrey, "grey right beyond top"},
                      {22, 38, kWhite, "white left over grey bottom"}, {22, 39, kGrey, "grey bottom below left"},
                  },
                  "raised");

    button_set_pressed(window, 7, 1);
    expect_pixels(window, outline, "pressed");
    // Pressed, all four bevels are 2 pixels wide, so column 57 and row 37 now belong to the face.
    // At (58, 12) the white right side lies over the dark top.
    expect_pixels(window,
                  {
                      {21, 20, kDark, "left bevel"},          {22, 20, kDark, "left bevel"},
                      {23, 20, kLight, "inside left bevel"},  {40, 11, kDark, "top bevel"},
                      {40, 12, kDark, "top bevel"},           {40, 13, kLight, "below top bevel"},
                      {58, 20, kWhite, "right bevel"},        {59, 20, kWhite, "right bevel"},
                      {57, 20, kLight, "inside right bevel"}, {40, 38, kWhite, "bottom bevel"},
                      {40, 39, kWhite, "bottom bevel"},       {40, 37, kLight, "above bottom bevel"},
                      {57, 12, kDark, "dark top"},            {58, 12, kWhite, "white right over dark top"},
                  },
                  "pressed");
    EXPECT_EQ(core.bdwn[entry(7)], 1);
    // The look persists through a repaint.
    invalidate_rect(window, nullptr, true);
    hl::run_until_idle();
    EXPECT_EQ(hl::pixel(window, 21, 20), kDark);
}

TEST_F(DrawnButtons, ContentSitsAtTheCentreAndMovesOneWhenPressed) {
    // A bitmap 4 x 2 at the centre (40, 25): top left at (38, 24), one further when pressed.
    const Hbitmap face = solid_bitmap(4, 2, rgb(0, 0, 255), rgb(255, 0, 0));
    ASSERT_EQ(button_add(window, 1, 20, 10, 60, 40, "ignored", face), 0);
    EXPECT_EQ(hl::pixel(window, 38, 24), kRed);
    EXPECT_EQ(hl::pixel(window, 41, 25), kBlue);
    EXPECT_EQ(hl::pixel(window, 42, 25), kLight);
    EXPECT_EQ(bounds_of(window, kText, Rect{20, 10, 61, 41}).empty(), true) << "the bitmap wins over the text";
    button_set_pressed(window, 1, 1);
    // The whole picture moves by (1, 1), and the pixel it leaves behind at (38, 24) must be face
    // again, so the face is redrawn beneath it.
    EXPECT_EQ(hl::pixel(window, 39, 25), kRed);
    EXPECT_EQ(hl::pixel(window, 38, 24), kLight);
    EXPECT_EQ(hl::pixel(window, 42, 26), kBlue);

    // Text: one line centred on its extent; two lines meet at the centre line.
    const TextSize ok = font_text_extent(system_font(), "OK");
    ASSERT_EQ(button_add(window, 2, 100, 10, 160, 50, "OK", 0), 0);
    const int32_t cx = 130, cy = 30;
    const Rect one = bounds_of(window, kText, Rect{100, 10, 161, 51});
    // The ink is expected to touch all four sides of the measured extent. Other strings used here
    // would have to do the same in this font.
    EXPECT_EQ(one.left, cx - ok.width / 2);
    EXPECT_EQ(one.top, cy - ok.height / 2);
    EXPECT_EQ(one.right, cx - ok.width / 2 + ok.width);
    EXPECT_EQ(one.bottom, cy - ok.height / 2 + ok.height);
    button_set_pressed(window, 2, 1);
    const Rect moved = bounds_of(window, kText, Rect{100, 10, 161, 51});
    EXPECT_EQ(moved.left, one.left + 1);
    EXPECT_EQ(moved.top, one.top + 1);

    const TextSize up = font_text_extent(system_font(), "Up");
    const TextSize down = font_text_extent(system_font(), "Lower");
    // Of several lines only the first and the last are kept, so "middle" is dropped.
    ASSERT_EQ(button_add(window, 3, 100, 60, 160, 100, "Up\nmiddle\nLower", 0), 0);
    EXPECT_STREQ(core.btxt1[entry(3)], "Up");
    EXPECT_STREQ(core.btxt2[entry(3)], "Lower");
    const int32_t cy3 = 80;
    // The search is split at row 80: the upper line ends just above it and the lower starts on it,
    // and each is centred on its own width.
    const Rect upper = bounds_of(window, kText, Rect{100, 60, 161, cy3});
    const Rect lower = bounds_of(window, kText, Rect{100, cy3, 161, 101});
    EXPECT_EQ(upper.left, cx - up.width / 2);
    EXPECT_EQ(upper.top, cy3 - up.height);
    EXPECT_EQ(upper.bottom, cy3);
    EXPECT_EQ(lower.left, cx - down.width / 2);
    EXPECT_EQ(lower.top, cy3);
    EXPECT_EQ(lower.bottom, cy3 + down.height);
}

TEST_F(DrawnButtons, PressDragOffAndReleaseChoosesNothing) {
    ASSERT_EQ(button_add(window, 5, 20, 10, 60, 40, nullptr, 0), 0);
    ASSERT_EQ(button_add(window, 6, 100, 10, 140, 40, nullptr, 0), 0);
    const int16_t i = entry(5);

    hl::press(window, {30, 20});
    EXPECT_EQ(host.pressed, 5);
    EXPECT_EQ(get_capture(), window);
    // For a button, bsel means armed by the press. It stays 1 while the pointer wanders, whereas
    // the drawn look follows whether the pointer is over the button.
    EXPECT_EQ(core.bsel[i], 1);
    EXPECT_EQ(hl::pixel(window, 21, 20), kDark) << "shown pressed";

    hl::move(window, {80, 20});  // off the button, still held
    EXPECT_EQ(core.bsel[i], 1) << "stays armed";
    EXPECT_EQ(hl::pixel(window, 21, 20), kWhite) << "shown raised";
    hl::move(window, {40, 30});
    EXPECT_EQ(hl::pixel(window, 21, 20), kDark) << "pressed again on the way back";
    hl::move(window, {-30, 200});  // outside the window: the capture still brings the moves
    EXPECT_EQ(hl::pixel(window, 21, 20), kWhite);

    // Released over nothing, the answer is -1. It differs from the pressed id, so nothing is
    // chosen, and both flags are cleared.
    hl::release(window, {-30, 200});
    EXPECT_EQ(host.releases, std::vector<int16_t>{-1});
    EXPECT_TRUE(host.chosen.empty());
    EXPECT_EQ(core.bsel[i], 0);
    EXPECT_EQ(core.bdwn[i], 0);

    hl::click(window, {30, 20});
    // The release reports 6 while the press reported 5, so chosen still holds only the 5 from the
    // click before.
    hl::drag(window, {30, 20}, {120, 20});  // pressed on one, released on the other
    EXPECT_EQ(host.chosen, std::vector<int16_t>{5});
    EXPECT_EQ(host.releases.back(), 6);
    EXPECT_EQ(core.bsel[entry(6)], 0) << "a button the press did not arm stays disarmed";
    EXPECT_EQ(hl::pixel(window, 101, 20), kWhite);
    EXPECT_EQ(hl::pixel(window, 21, 20), kWhite);
}

TEST_F(DrawnButtons, SliderThumbFollowsTheValue) {
    // No label: the track starts at x1 + 6 = 16 and the thumb centre is 24 + 158 * v / 1000.
    const Hbitmap thumb = solid_bitmap(5, 9, rgb(255, 0, 0), rgb(255, 0, 0));
    ASSERT_EQ(slider_add(window, 40, 10, 50, 190, 80, nullptr, thumb, 0), 0);
    const int16_t i = entry(40);
    EXPECT_EQ(core.bxt[i], 16);
    EXPECT_EQ(core.btyp[i], kSlider);
    struct Case {
        int32_t value, centre;
    } cases[] = {{0, 24}, {500, 103}, {1000, 182}, {1, 24}, {999, 181}};
    for (const Case& c : cases) EXPECT_EQ(slider_thumb_x(16, 190, c.value), c.centre) << c.value;

    const int32_t yc = 65;
    expect_pixels(window,
                  {
                      {24, yc, kRed, "thumb at 0"}, {22, yc - 4, kRed, "thumb corner"},
                      {21, yc, kDark, "track left of thumb"}, {27, yc, kDark, "track right of thumb"},
                      {11, 51, kGrey, "face"}, {16, 60, kBlack, "track left line"},
                      {100, 56, kBlack, "track top line"}, {190, 60, kText, "track right line"},
                      {100, 72, kText, "track bottom line"}, {16, 72, kBlack, "corner of the two lines"},
                      {16, 78, kBlack, "bracket left"}, {100, 80, kBlack, "bracket bottom"},
                      {190, 78, kBlack, "bracket right"}, {100, 75, kGrey, "between track and bracket"},
                  },
                  "slider at 0");

    slider_set_value(window, 40, 500);
    // For a slider bsel holds the value from 0 to 1000, not an armed flag.
    EXPECT_EQ(core.bsel[i], 500);
    EXPECT_EQ(hl::pixel(window, 103, yc), kRed);
    // Checks that the old place is restored, not only the track but also the lines and the face
    // around it, which a redraw of too large an area could damage.
    expect_pixels(window,
                  {
                      {24, yc, kDark, "old thumb: track again"}, {24, 56, kBlack, "old thumb: top line"},
                      {24, 72, kText, "old thumb: bottom line"}, {24, 52, kGrey, "old thumb: face"},
                  },
                  "moved to 500");
    slider_set_value(window, 40, 1000);
    EXPECT_EQ(hl::pixel(window, 182, yc), kRed);
    EXPECT_EQ(hl::pixel(window, 103, yc), kDark);

    // A label moves the track start to x1 + its width + 6.
    const TextSize speed = font_text_extent(system_font(), "Speed");
    ASSERT_EQ(slider_add(window, 41, 10, 100, 190, 130, "Speed", thumb, 250), 0);
    EXPECT_EQ(core.bxt[entry(41)], 10 + speed.width + 6);
    const Rect label = bounds_of(window, kLabel, Rect{10, 100, 191, 131});
    EXPECT_EQ(label.left, 10);
    // 15 is half the slider's height of 30; the label sits 2 pixels below the exact middle.
    EXPECT_EQ(label.top, 100 + 15 - speed.height / 2 + 2);
}

TEST_F(DrawnButtons, SliderDragsClampAndEndAnywhere) {
    const Hbitmap thumb = solid_bitmap(5, 9, rgb(255, 0, 0), rgb(255, 0, 0));
    ASSERT_EQ(slider_add(window, 40, 10, 50, 190, 80, nullptr, thumb, 0), 0);
    const int16_t i = entry(40);
    // Value from the pointer: (x - 16) * 1000 / (190 - 16 - 8).
    hl::press(window, {99, 60});
    EXPECT_EQ(host.pressed, 40);
    EXPECT_EQ(core.bdwn[i], 1);
    EXPECT_EQ(core.sliderValue, 500);
    EXPECT_EQ(core.bsel[i], 500);
    hl::move(window, {50, 130});  // well below the slider: the drag goes on
    // Gives 204. Only x counts during a drag, so a y far off the slider does not end it.
    EXPECT_EQ(core.sliderValue, (50 - 16) * 1000 / 166);
    hl::move(window, {400, 60});
    EXPECT_EQ(core.sliderValue, 1000);
    EXPECT_EQ(hl::pixel(window, 182, 65), kRed);
    hl::move(window, {-50, 60});
    EXPECT_EQ(core.sliderValue, 0);
    hl::move(window, {120, 10});
    // Gives 626, which must still be there after the release.
    const int32_t kept = (120 - 16) * 1000 / 166;
    EXPECT_EQ(core.bsel[i], kept);
    hl::release(window, {120, 10});  // outside: the drag ends and the value stays
    EXPECT_EQ(core.bdwn[i], 0);
    EXPECT_EQ(core.bsel[i], kept);
    // Ending outside answers -1, so this drag is not recorded as chosen. That is why the click
    // further down is the only 40 in the list.
    EXPECT_EQ(host.releases.back(), -1);

    hl::move(window, {60, 60});  // no button held: nothing moves
    EXPECT_EQ(core.bsel[i], kept);
    hl::click(window, {16, 60});
    EXPECT_EQ(core.bsel[i], 0);
    EXPECT_EQ(host.chosen, std::vector<int16_t>{40});
}

TEST_F(DrawnButtons, NarrowSliderDoesNotDivideByZero) {
    // x2 - tx - 8 is 0: the value is still a clamped number.
    ASSERT_EQ(slider_add(window, 9, 10, 50, 24, 80, nullptr, 0, 0), 0);
    // Called directly to read the answer itself. A pointer right of the track start ends at the
    // maximum and one left of it at 0.
    EXPECT_EQ(buttons_track_mouse(window, 20, 60, 0), 9);
    EXPECT_EQ(core.sliderValue, 1000);
    EXPECT_EQ(buttons_track_mouse(window, 10, 60, 2), 9);
    EXPECT_EQ(core.sliderValue, 0);
}

TEST_F(DrawnButtons, FullTableAndRemovalKeepOrder) {
    const Hwnd other = create_window("buttonHost", "other", WS_POPUP | WS_VISIBLE, 300, 0, 100, 100, 0);
    for (int16_t n = 0; n < kMaxButtons; ++n) {
        // Gives every third button to the other window, so its removal leaves gaps all through the
        // table.
        const Hwnd owner = n % 3 == 1 ? other : window;
        const std::string text = "B" + std::to_string(n);
        ASSERT_EQ(button_add(owner, int16_t(100 + n), 0, 0, 10, 10, text.c_str(), 0), 0);
    }
    EXPECT_EQ(button_add(window, 999, 0, 0, 10, 10, "late", 0), 1);
    EXPECT_EQ(slider_add(window, 998, 0, 0, 10, 10, "late", 0, 0), 1);
    EXPECT_EQ(core.buttonCount, kMaxButtons);
    EXPECT_EQ(button_find(window, 999), -1);
    // An unknown id must not be turned into index -1 and written to.
    button_set_pressed(window, 999, 1);  // no entry: nothing happens
    EXPECT_EQ(button_move(window, 999, 5, 5), 0);

    EXPECT_EQ(buttons_remove_window(create_window("buttonHost", "none", WS_POPUP, 0, 0, 10, 10, 0)), 0);
    EXPECT_EQ(core.buttonCount, kMaxButtons);
    EXPECT_EQ(buttons_remove_window(other), 0);
    // 67 is the number of n below kMaxButtons with n % 3 == 1, so it has to be worked out again if
    // kMaxButtons changes.
    EXPECT_EQ(core.buttonCount, kMaxButtons - 67);
    int16_t expected = 100;
    for (int16_t i = 0; i < core.buttonCount; ++i, ++expected) {
        // Skips the removed ids, so the survivors must read 100, 102, 103, 105 and so on in their
        // old order.
        if ((expected - 100) % 3 == 1) ++expected;
        EXPECT_EQ(core.bret[i], expected);
        EXPECT_EQ(core.bwnd[i], window);
        EXPECT_EQ(std::string(core.btxt1[i]), "B" + std::to_string(expected - 100));
        // After the removal the texts have moved down, but each pointer still addresses its own
        // slot. Had the pointers been moved instead, later buttons could share or lose a slot.
        EXPECT_EQ(core.btxt1[i], core.btxt1[0] + i * kButtonTextSlot);
    }
    EXPECT_EQ(button_add(window, 999, 0, 0, 10, 10, "A text much longer than a slot", 0), 0);
    // The text is cut to its first 19 characters, the last of them a space.
    EXPECT_STREQ(core.btxt1[core.buttonCount - 1], "A text much longer ");
}

TEST_F(DrawnButtons, MoveAndRectChangeThePlaceWithoutDrawing) {
    ASSERT_EQ(button_add(window, 3, 20, 10, 60, 40, nullptr, 0), 0);
    const int16_t i = entry(3);
    // Sets the top left and keeps the size: 40 wide and 30 high gives 140 and 80.
    button_move(window, 3, 100, 50);
    EXPECT_EQ(core.bx1[i], 100);
    EXPECT_EQ(core.by1[i], 50);
    EXPECT_EQ(core.bx2[i], 140);
    EXPECT_EQ(core.by2[i], 80);
    EXPECT_EQ(hl::pixel(window, 40, 10), kBlack) << "the old face stays until a paint";
    EXPECT_EQ(hl::pixel(window, 120, 50), kBackground);
    // The last argument goes to the armed flag, not to the look; nothing is drawn by it.
    button_set_rect(window, 3, 0, 0, 30, 20, 1);
    EXPECT_EQ(core.bx2[i], 30);
    EXPECT_EQ(core.bsel[i], 1);
    // The armed flag becomes the look when the bitmap changes.
    button_set_bitmap(window, 3, solid_bitmap(2, 2, rgb(0, 0, 255), rgb(0, 0, 255)));
    EXPECT_EQ(core.bdwn[i], 1);
    // The centre is (15, 10), so a raised button would show the 2 x 2 bitmap at 14 to 15 across
    // and 9 to 10 down. Blue at (16, 11) proves the pressed shift by one.
    EXPECT_EQ(hl::pixel(window, 16, 11), kBlue);
}

// Strip buttons of the main window are drawn and hit only inside the visible part of the strip.
TEST_F(DrawnButtons, StripButtonsRespectTheVisibleStrip) {
    // Set before the buttons are added, because each is drawn as it is added and the limits apply
    // only to the main window.
    core.mainWindow = window;
    core.stripVisibleLeft = 1;
    core.stripVisibleRight = 100;
    ASSERT_EQ(button_add(window, 3111, -40, 3, -4, 35, nullptr, 0), 0);   // wholly left
    ASSERT_EQ(button_add(window, 3112, 80, 3, 116, 35, nullptr, 0), 0);   // straddles the right edge
    ASSERT_EQ(button_add(window, 3113, 120, 3, 156, 35, nullptr, 0), 0);  // wholly right
    ASSERT_EQ(button_add(window, 3110, 120, 50, 150, 70, "Tab", 0), 0);   // a tab is no strip button
    EXPECT_EQ(hl::pixel(window, 130, 3), kBackground);
    EXPECT_EQ(hl::pixel(window, 0, 5), kBackground);
    EXPECT_EQ(hl::pixel(window, 90, 3), kBlack);
    // The right limit is exclusive: column 99 is the last one drawn.
    EXPECT_EQ(hl::pixel(window, 99, 3), kBlack);
    EXPECT_EQ(hl::pixel(window, 100, 3), kBackground) << "clipped at the strip's right";
    EXPECT_EQ(hl::pixel(window, 135, 50), kBlack);

    EXPECT_EQ(buttons_track_mouse(window, 90, 20, 0), 3112);
    EXPECT_EQ(buttons_track_mouse(window, 90, 20, 2), 3112);
    // The point is inside the button's own rectangle, 80 to 116, but past the limit of 100, so the
    // hidden part cannot be hit.
    EXPECT_EQ(buttons_track_mouse(window, 105, 20, 0), -1) << "beyond the visible strip";
    EXPECT_EQ(buttons_track_mouse(window, 105, 20, 2), -1);
    EXPECT_EQ(buttons_track_mouse(window, 130, 20, 0), -1);
    EXPECT_EQ(buttons_track_mouse(window, -20, 20, 0), -1);
    EXPECT_EQ(buttons_track_mouse(window, 130, 60, 0), 3110);
    // Ends the press on the tab, so it is not still armed when the next press is tried.
    buttons_track_mouse(window, 130, 60, 2);
    // Elsewhere than the main window the strip limits play no part in the hit test.
    core.mainWindow = 0;
    // The very point that answered -1 above now finds the button.
    EXPECT_EQ(buttons_track_mouse(window, 130, 20, 0), 3113);
}

}  // namespace
