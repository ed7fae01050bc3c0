// The Font tool as a person uses it in a view: a click places the text, keys type it (Shift,
// Caps Lock, Backspace, a full text), the preview follows, Enter or a click applies it (not while a
// task runs, not after its view closed); the mask holds the glyphs turned, stretched and slanted
// as the transform says, cut at the image's edge; the handles move, stretch, slant and turn it.
#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <string>
#include <vector>

#include "areas/area_tools.h"
#include "areas/font_tool.h"
#include "areas/glyph_cache.h"
#include "display/coords.h"
#include "display/views.h"
#include "effects/state.h"
#include "operations/runner.h"
#include "resources/command_ids.h"
#include "platform/messages.h"
#include "tests/areas/area_view_fixture.h"
#include "tests/areas/font_oracle.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Drives the tool through the messages of a headless view and reads the outcome from the shared
// areas state. A left click sets the anchor and starts typing, released keys fill textin, and
// right-button drags on the handles change Mag, Rot and Shear. Enter or another left click ends
// the typing and starts the run, which a test may replace through hooks.runOperation. Tests of the
// mask alone bypass the view and call font_build_mask through build(). Since the transform and
// font stay in areas, a test sets them before the step that uses them.
class FontTool : public AreaView {
protected:
    // The base fixture goes first; the tool and the face are then set on top of its state.
    void SetUp() override {
        AreaView::SetUp();
        areas.AreaMode = kToolFont;
        areas.fontLogFont.face = "DejaVu Sans";
    }
    // Runs even when an ASSERT ends a test early, so Caps Lock cannot stay on for the next one.
    void TearDown() override {
        hl::set_caps_lock(false);
        AreaView::TearDown();
    }

    // The ASSERT leaves only this helper; the calling test goes on after a failed placement.
    void place(int32_t x, int32_t y) {
        hl::click(view, {x, y});
        ASSERT_EQ(areas.fontTyping, 1);
    }
    // textin may still be null, which counts as an empty text.
    static std::string text() { return areas.textin ? std::string(areas.textin) : std::string(); }

    // The view's pixels in the preview colour (red).
    int32_t red_pixels() const {
        int32_t n = 0;
        // The top byte is not part of the colour and is masked off.
        for (uint32_t p : pixels()) n += (p & 0xFFFFFF) == 0xFF0000;
        return n;
    }

    struct Bounds {
        // The limits start inside out, so the first set pixel becomes all four. With no pixel set
        // they keep these extreme values, so a test must look at count before it subtracts them.
        int32_t left = INT32_MAX, top = INT32_MAX, right = INT32_MIN, bottom = INT32_MIN, count = 0;
    };
    static Bounds mask_bounds() {
        Bounds b;
        for (int32_t y = 0; y < areas.maskHeight; ++y)
            for (int32_t x = 0; x < areas.maskWidth; ++x) {
                // The mask has one byte a pixel and no padding between rows: 255 is selected, 0 is
                // not.
                const uint8_t v = areas.maskPixels[int64_t(y) * areas.maskWidth + x];
                EXPECT_TRUE(v == 0 || v == 255);
                if (!v) continue;
                ++b.count;
                b.left = std::min(b.left, x), b.right = std::max(b.right, x);
                b.top = std::min(b.top, y), b.bottom = std::max(b.bottom, y);
            }
        return b;
    }

    // Builds the mask of text at (x, y) of the view's image with the transform given.
    Bounds build(const char* s, int32_t x, int32_t y, float rot = 0, float magX = 1, float magY = 1, float shear = 0) {
        // Sets the whole transform each time, so the defaults undo what an earlier build() left;
        // the values then stay in areas. The bounds are in image pixels, with right and bottom
        // inclusive.
        areas.Rot = rot, areas.Mag = {magX, magY}, areas.Shear = shear;
        EXPECT_EQ(font_build_mask(display.viewimgs[0], x, y, s), 0);
        return mask_bounds();
    }

    // Where the handle points are now.
    static Point anchor() { return {areas.fontAnchorX, areas.fontAnchorY}; }
    static Point base_end() { return {areas.fontBaseEndX, areas.fontBaseEndY}; }
    static Point top() { return {areas.fontTopX, areas.fontTopY}; }
    static Point corner() { return {areas.fontCornerX, areas.fontCornerY}; }
    static Point shear_handle() { return {areas.fontShearX, areas.fontShearY}; }
    static Point rotate_handle() { return {areas.fontRotateX, areas.fontRotateY}; }

    // Handles answer to the right button; a left click while typing would apply the text instead.
    void handle_drag(Point from, Point to) { hl::drag(view, from, to, MouseButton::Right, 0, 6); }
};

TEST_F(FontTool, TypedKeysBuildTheTextAndEnterAppliesIt) {
    place(20, 80);
    EXPECT_EQ(anchor().x, 20);
    EXPECT_EQ(anchor().y, 80);
    EXPECT_EQ(areas.fontView, view);
    hl::type_text("Hi 1");
    EXPECT_EQ(text(), "Hi 1");
    EXPECT_EQ(areas.fontTextLength, 4);
    hl::key(VK_BACK);
    EXPECT_EQ(text(), "Hi ");
    EXPECT_EQ(areas.fontTextLength, 3);

    hl::key(VK_RETURN);
    EXPECT_EQ(areas.fontTyping, 0);
    // The bounds below are read from this mask, so the test stops here without one.
    ASSERT_NE(areas.maskPixels, nullptr);
    const Bounds b = mask_bounds();
    EXPECT_GT(b.count, 30);
    EXPECT_NEAR(b.left, 21, 2) << "the H's stem just right of the anchor";
    EXPECT_NEAR(b.bottom, 79, 1) << "standing on the baseline";
    EXPECT_NEAR(b.top, 80 - 17, 2);
    // The area's rectangle includes its last column and row, as Bounds does.
    EXPECT_EQ(areas.areaRect, (AreaRect{b.left, b.top, b.right, b.bottom}));
    EXPECT_EQ(areas.fontPosX, 20);
    EXPECT_EQ(areas.fontPosY, 80);
    // The image's width is kept with the position, so that the text can be placed again on an
    // image of another size.
    EXPECT_EQ(areas.fontRefWidth, kImageWidth);

    // Keys after the text was applied type nothing.
    hl::key('A');
    EXPECT_EQ(text(), "Hi ");
}

TEST_F(FontTool, ShiftAndCapsLockChooseTheCharacter) {
    place(20, 80);
    // Caps Lock reverses Shift for letters but leaves digits alone: Shift and Caps Lock together
    // give "a" from A, yet "!" from 1. Function and modifier keys type nothing.
    struct {
        uint32_t key;
        uint64_t mods;
        bool caps;
        const char* typed;
    } cases[] = {
        {'A', 0, false, "a"},         {'A', MK_SHIFT, false, "A"}, {'A', 0, true, "A"},
        {'A', MK_SHIFT, true, "a"},   {'1', MK_SHIFT, true, "!"},  {'1', 0, true, "1"},
        {186, MK_SHIFT, false, ":"},  {222, MK_SHIFT, false, "\""}, {VK_SPACE, 0, false, " "},
        {VK_F5, 0, false, ""},        {VK_SHIFT, 0, false, ""},    {VK_CAPITAL, 0, false, ""},
    };
    for (const auto& c : cases) {
        // Terminator and length are kept separately, so both must be cleared to start from an
        // empty text.
        areas.textin[0] = 0;
        areas.fontTextLength = 0;
        hl::set_caps_lock(c.caps);
        hl::key(c.key, c.mods);
        EXPECT_EQ(text(), c.typed) << c.key << " shift " << c.mods << " caps " << c.caps;
    }
    hl::set_caps_lock(false);
    areas.textin[0] = 0;
    areas.fontTextLength = 0;
    hl::key(VK_BACK);
    EXPECT_EQ(text(), "") << "Backspace on an empty text does nothing";
    // Presses alone type nothing: a key acts at its release.
    hl::key_down('B');
    EXPECT_EQ(text(), "");
    hl::key_up('B');
    EXPECT_EQ(text(), "b");
}

TEST_F(FontTool, AFullTextTakesNoMoreCharacters) {
    place(20, 80);
    // Writes a full text straight into the state: kFontTextChars characters and the terminator
    // behind them, so the buffer has one byte more than the limit. The length must be set to
    // match.
    std::memset(areas.textin, 'x', kFontTextChars);
    areas.textin[kFontTextChars] = 0;
    areas.fontTextLength = kFontTextChars;
    hl::key('A');
    EXPECT_EQ(areas.fontTextLength, kFontTextChars);
    EXPECT_EQ(areas.textin[kFontTextChars], 0) << "the buffer's last byte stays the terminator";
    EXPECT_EQ(areas.textin[kFontTextChars - 1], 'x');
    hl::key(VK_BACK);
    EXPECT_EQ(areas.fontTextLength, kFontTextChars - 1);
}

TEST_F(FontTool, EnterIsRefusedWhileATaskRuns) {
    place(20, 80);
    hl::type_text("a");
    // Static because the hook is a lambda without captures, and set to 0 apart from its
    // declaration because a static keeps its value if the test is repeated in one process.
    static int runs;
    runs = 0;
    hooks.runOperation = [](Hwnd, int16_t) -> int16_t {
        ++runs;
        return 0;
    };
    // Makes the program look busy; Enter must then show the note and leave the typing state as it
    // was.
    core.runBusy = 1;
    MessageBoxRequest note;
    hl::respond_to_message_box([&](const MessageBoxRequest& r) {
        note = r;
        return IDOK;
    });
    hl::key(VK_RETURN);
    EXPECT_EQ(runs, 0);
    EXPECT_EQ(note.caption, "Note!");
    EXPECT_EQ(areas.fontTyping, 1) << "the text can still be applied";
    core.runBusy = 0;
    plat::set_focus(view);  // the note took the keyboard away from the view
    hl::key(VK_RETURN);
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(areas.fontTyping, 0);
}

TEST_F(FontTool, AClickWhileTypingAppliesTheTextEvenWhenEmpty) {
    static int runs;
    static int16_t viewRun;
    runs = 0;
    hooks.runOperation = [](Hwnd, int16_t v) -> int16_t {
        ++runs;
        viewRun = v;
        return 0;
    };
    place(20, 80);
    // The second click lies well away from the text, and yet it starts the run instead of moving
    // the anchor.
    hl::click(view, {150, 30});
    EXPECT_EQ(runs, 1);
    EXPECT_EQ(viewRun, 0);
    EXPECT_EQ(areas.fontTyping, 0);
    // The run found nothing to build: an empty text makes no mask.
    hooks.runOperation = nullptr;
    // A result of 1 means that no mask was built; an empty string and a null pointer are treated
    // alike.
    EXPECT_EQ(font_build_mask(display.viewimgs[0], 20, 80, ""), 1);
    EXPECT_EQ(font_build_mask(display.viewimgs[0], 20, 80, nullptr), 1);
}

TEST_F(FontTool, AClosedViewTakesNoMoreKeys) {
    place(20, 80);
    hl::type_text("ab");
    ASSERT_EQ(view_close(view), 0);
    // The window is gone, so the key is handed to font_handle_key directly. It must find for
    // itself that the view no longer exists; a result of 0 here means nothing was typed.
    EXPECT_EQ(font_handle_key(1, 'C', 0), 0);
    EXPECT_EQ(areas.fontTyping, 0);
    EXPECT_EQ(text(), "ab");
    EXPECT_EQ(font_handle_key(1, VK_RETURN, 0), 0) << "nothing is run on a view that is gone";
}

TEST_F(FontTool, ThePreviewFollowsTheText) {
    // Counts red before any text is drawn, so red in the picture itself is not taken for the
    // preview.
    const int32_t before = red_pixels();
    place(40, 90);
    EXPECT_EQ(red_pixels(), before) << "an empty text draws no glyph";
    const Point emptyEnd = base_end();
    EXPECT_GT(emptyEnd.x, 40) << "the handles are placed as for one A";
    EXPECT_LT(top().y, 90 - 10);

    hl::type_text("W");
    const int32_t withW = red_pixels();
    EXPECT_GT(withW, before + 20);
    // The glyph lies right of the anchor and above the baseline.
    int32_t outside = 0;
    for (int32_t y = 0; y < kHeight; ++y)
        for (int32_t x = 0; x < kWidth; ++x)
            if ((pixel(x, y) & 0xFFFFFF) == 0xFF0000 && (x < 38 || y > 91 || y < 90 - 20 || x > 40 + 30)) ++outside;
    // The box runs from x = 38 to 70 and y = 70 to 91, around an anchor at (40, 90). Red that was
    // there before may lie outside it, but no more than that.
    EXPECT_LE(outside, before);
    hl::key(VK_BACK);
    EXPECT_EQ(red_pixels(), before) << "the old preview is painted away";
    EXPECT_EQ(base_end().x, emptyEnd.x);

    // A repaint of the view draws the preview again over the picture.
    hl::type_text("W");
    // The whole view is repainted. The same count as before shows that the preview came back, and
    // was not painted away along with the old picture.
    plat::invalidate_rect(view, nullptr, false);
    hl::run_until_idle();
    EXPECT_EQ(red_pixels(), withW);
}

TEST_F(FontTool, ALongTextAsksTheFontForEachGlyphOnce) {
    place(5, 100);
    hl::type_text("m");
    const size_t misses = glyph_cache_misses();
    // The key M without Shift types "m", the letter already there, so each of the 60 presses draws
    // a glyph that has been fetched before.
    for (int i = 0; i < 60; ++i) hl::key('M');
    EXPECT_EQ(text().size(), 61u);
    EXPECT_EQ(glyph_cache_misses(), misses) << "the same glyph under the same transform is kept";
    // A new transform asks again, once.
    areas.Mag = {2.0f, 2.0f};
    hl::key('M');
    EXPECT_EQ(glyph_cache_misses(), misses + 1);
}

TEST_F(FontTool, TheMaskHoldsTheTextAsTheFontDrawsIt) {
    const Bounds b = build("O", 50, 100, 0, 4, 4);
    // Against the exact outline at four times the size: only pixels near the rim may differ.
    const Hfont font = create_font(areas.fontLogFont);
    GlyphMetrics metrics;
    std::vector<OutlineContour> contours;
    ASSERT_TRUE(glyph_outline(font, 'O', GlyphMatrix{4 * 0x10000, 0, 0, 4 * 0x10000}, metrics, contours));
    delete_font(font);
    const auto polys = font_oracle::exact_polygons(contours);
    int32_t inside = 0, wrong = 0;
    for (int32_t y = 0; y < areas.maskHeight; ++y)
        for (int32_t x = 0; x < areas.maskWidth; ++x) {
            // The mask has the image's coordinates, y down, and the outline is relative to the
            // anchor (50, 100), y up: mask pixel (50, 99) has its centre at (0.5, 0.5).
            const double ox = x - 50 + 0.5, oy = 100 - y - 0.5;
            const bool in = font_oracle::inside(polys, ox, oy);
            inside += in;
            const bool set = areas.maskPixels[int64_t(y) * areas.maskWidth + x] != 0;
            if (set != in && font_oracle::rim_distance(polys, ox, oy) > 2.0) ++wrong;
        }
    EXPECT_GT(inside, 1000);
    EXPECT_EQ(wrong, 0);
    // A round letter dips slightly below the baseline, and the dip is enlarged with it, hence the
    // wider tolerance.
    EXPECT_NEAR(b.bottom, 99, 2);
    EXPECT_EQ(areas.areaCenterX, (b.left + b.right) / 2);
    EXPECT_EQ(areas.areaCenterY, (b.top + b.bottom) / 2);
}

TEST_F(FontTool, TheTransformStretchesSlantsAndTurnsTheText) {
    const Bounds plain = build("II", 20, 100);
    const int32_t width = plain.right - plain.left, height = plain.bottom - plain.top;
    ASSERT_GT(height, 12);

    const Bounds wide = build("II", 20, 100, 0, 2, 1);
    EXPECT_NEAR(wide.right - wide.left, 2 * width, 3) << "glyphs and advances doubled";
    // The gap between the anchor and the first stem is stretched too: a gap of 2 pixels becomes 4.
    EXPECT_NEAR(wide.left - 20, 2 * (plain.left - 20), 2);
    EXPECT_EQ(wide.bottom - wide.top, height);

    const Bounds slanted = build("I", 20, 100, 0, 1, 1, 1);
    const Bounds upright = build("I", 20, 100);
    // Slanting by 1 adds the height to the width. Differences of inclusive bounds are each one
    // less than the size, so the sum of two needs 1 added: sizes 3 and 17 give 2 + 16 + 1 = 19,
    // which is 20 pixels wide.
    EXPECT_NEAR(slanted.right - slanted.left, upright.right - upright.left + upright.bottom - upright.top + 1, 2);
    EXPECT_EQ(slanted.bottom, upright.bottom);

    // A quarter turn clockwise: the baseline runs down from the anchor, the tops face right.
    const Bounds turned = build("II", 60, 20, 90);
    // Width and height change places; the anchor is nearer the top this time, as the text now runs
    // downwards from it.
    EXPECT_NEAR(turned.bottom - turned.top, width, 2);
    EXPECT_NEAR(turned.right - turned.left, height, 2);
    EXPECT_NEAR(turned.left, 60, 1);
    EXPECT_GE(turned.top, 20);
}

TEST_F(FontTool, GlyphsOverTheEdgeAreCutThere) {
    const Bounds whole = build("IIII", 20, 100);
    // Puts the anchor half the text's reach from the right edge: if the text ends 30 pixels after
    // its anchor, it starts 15 pixels before the edge and about half is cut.
    const Bounds cut = build("IIII", kImageWidth - (whole.right - 20) / 2, 100);
    EXPECT_EQ(cut.right, kImageWidth - 1);
    EXPECT_GT(cut.count, whole.count / 3);
    EXPECT_LT(cut.count, whole.count);
    // The baseline lies five rows below the image's height, so the upper part of the stem still
    // shows.
    const Bounds low = build("I", 20, kImageHeight + 5);
    EXPECT_EQ(low.bottom, kImageHeight - 1) << "a glyph standing below the image is cut at its foot";

    // Wholly outside: an empty mask and a zero rectangle.
    const Bounds none = build("IIII", kImageWidth + 10, 100);
    EXPECT_EQ(none.count, 0);
    // As the rectangle is inclusive, four zeros would also describe a single pixel in the corner;
    // the count of 0 is what tells an empty mask.
    EXPECT_EQ(areas.areaRect, (AreaRect{0, 0, 0, 0}));
    const Bounds above = build("I", 20, -40);
    EXPECT_EQ(above.count, 0);
}

TEST_F(FontTool, TheBaselineEndStretchesByTheTrueLengthAtRelease) {
    place(20, 100);
    hl::type_text("II");
    const Point a = anchor(), b = base_end();
    ASSERT_GT(b.x - a.x, 10);
    ASSERT_EQ(b.y, a.y);
    // The stretch is the new length over the old: dragging the end to twice its distance from the
    // anchor multiplies Mag[0] by 2.
    handle_drag(b, {a.x + 2 * (b.x - a.x), a.y});
    EXPECT_NEAR(areas.Mag[0], 2.0, 0.05);
    EXPECT_FLOAT_EQ(areas.Mag[1], 1.0f);
    // The release must clear the handle state, the button flag and the capture; otherwise later
    // moves would still count as part of the drag.
    EXPECT_EQ(areas.fontHandleState, 0);
    EXPECT_EQ(core.areaButtonDown, 0);
    EXPECT_EQ(get_capture(), 0u);
    EXPECT_NEAR(base_end().x - a.x, 2 * (b.x - a.x), 2) << "the preview drawn anew";
    // A second stretch multiplies.
    const Point b2 = base_end();
    handle_drag(b2, {a.x + (b2.x - a.x) / 2, a.y});
    EXPECT_NEAR(areas.Mag[0], 1.0, 0.05);
}

TEST_F(FontTool, TheRotationHandleTurnsTheTextAQuarterTurn) {
    place(60, 30);
    hl::type_text("I");
    const Point a = anchor(), r = rotate_handle();
    ASSERT_GT(r.x, a.x);
    ASSERT_EQ(r.y, a.y);
    const int32_t d = r.x - a.x;
    hl::press(view, r, MouseButton::Right);
    EXPECT_EQ(areas.fontHandleState, 6);
    // The pointer is at 45 degrees but only about 0.7 d from the anchor. The handle takes the
    // direction and keeps its own distance d, so each offset is 0.707 d and not d / 2.
    hl::move(view, {a.x + d / 2, a.y + d / 2});
    // Half way the points have turned by 45 degrees about the anchor.
    EXPECT_NEAR(rotate_handle().x - a.x, d * 0.707, 2);
    EXPECT_NEAR(rotate_handle().y - a.y, d * 0.707, 2);
    hl::release(view, {a.x, a.y + d}, MouseButton::Right);
    // Degrees, and clockwise on the screen: with y running down, straight below the anchor is +90.
    EXPECT_NEAR(areas.Rot, 90.0, 0.01);
    // Drawn anew: the baseline now runs straight down.
    EXPECT_NEAR(base_end().x, a.x, 1);
    EXPECT_GT(base_end().y, a.y);
    EXPECT_GT(top().x, a.x) << "the top faces right";
}

TEST_F(FontTool, TheTopAndCornerStretchAcrossAndBoth) {
    areas.fontLogFont.height = -46;  // the handles well apart
    place(30, 120);
    hl::type_text("III");
    const Point a = anchor(), t = top();
    ASSERT_EQ(t.x, a.x);
    handle_drag(t, {a.x, a.y - 2 * (a.y - t.y)});
    EXPECT_NEAR(areas.Mag[1], 2.0, 0.1);
    EXPECT_FLOAT_EQ(areas.Mag[0], 1.0f);

    const Point a2 = anchor(), b = base_end(), t2 = top(), c = corner();
    // Anchor, baseline end, top and corner form a parallelogram, so the corner is the baseline end
    // moved by the step from anchor to top.
    EXPECT_EQ(c.x, b.x + t2.x - a2.x);
    EXPECT_EQ(c.y, b.y + t2.y - a2.y);
    // Twice the length along the baseline and half the height: Mag[0] goes from 1 to 2 and Mag[1]
    // from 2 back to 1 in one drag.
    handle_drag(c, {a2.x + 2 * (b.x - a2.x), a2.y + (t2.y - a2.y) / 2});
    EXPECT_NEAR(areas.Mag[0], 2.0, 0.15);
    EXPECT_NEAR(areas.Mag[1], 1.0, 0.1);
}

TEST_F(FontTool, TheShearHandleSlantsTheText) {
    areas.fontLogFont.height = -46;  // the top and the shear handle well apart
    place(30, 120);
    hl::type_text("I");
    const Point a = anchor(), s = shear_handle();
    ASSERT_EQ(s.x, a.x);
    const int32_t up = a.y - s.y;
    // Shear is the sideways distance over the height: moving the handle across by its own height
    // gives up / up = 1.
    handle_drag(s, {a.x + up, s.y});
    EXPECT_NEAR(areas.Shear, 1.0, 0.01);
    EXPECT_NEAR(top().x - a.x, a.y - top().y, 2) << "the top moved over by its height";
    // The shear is replaced, not added to.
    const Point s2 = shear_handle();
    handle_drag(s2, {a.x, s2.y});
    EXPECT_NEAR(areas.Shear, 0.0, 0.01);
}

TEST_F(FontTool, TheAnchorMovesTheWholeTextAndWinsOverNearHandles) {
    place(60, 100);
    // With no text the handles are for one A: its baseline end is near the anchor.
    const Point a = anchor(), b = base_end();
    // With the two handles at most 20 pixels apart, the point half way is within 10 of each, so
    // the press has to choose between them.
    ASSERT_LE(b.x - a.x, 20);
    const Point between{(a.x + b.x) / 2, a.y};
    hl::press(view, between, MouseButton::Right);
    EXPECT_EQ(areas.fontHandleState, 1) << "the earlier handle in the order wins";
    EXPECT_EQ(core.areaButtonDown, 1);
    const Point r = rotate_handle();
    hl::move(view, {between.x + 15, between.y - 10});
    // The anchor moves by the pointer's travel, 15 and -10, and does not jump to the pointer,
    // although the press was beside it. The other handles move by the same amount.
    EXPECT_EQ(anchor().x, a.x + 15);
    EXPECT_EQ(anchor().y, a.y - 10);
    EXPECT_EQ(rotate_handle().x, r.x + 15);
    hl::release(view, {between.x + 15, between.y - 10}, MouseButton::Right);
    EXPECT_EQ(anchor().x, a.x + 15);
    EXPECT_EQ(anchor().y, a.y - 10);
    EXPECT_FLOAT_EQ(areas.Rot, 0.0f);

    // A press on no handle changes nothing.
    const Point now = anchor();
    hl::drag(view, {5, 5}, {40, 40}, MouseButton::Right);
    EXPECT_EQ(areas.fontHandleState, 0);
    EXPECT_EQ(anchor().x, now.x);
    EXPECT_EQ(core.areaButtonDown, 0);
}

TEST_F(FontTool, AreaEditPlacesTheLastTextAgain) {
    areas.areaEditMode = 1;
    // Never placed: the image's centre.
    hl::click(view, {10, 10});
    EXPECT_EQ(areas.fontTyping, 1);
    EXPECT_EQ(anchor().x, image_to_view_x(kImageWidth / 2, 0));
    EXPECT_EQ(anchor().y, image_to_view_y(kImageHeight / 2, 0));
    hl::type_text("ab");
    hl::key(VK_RETURN);
    EXPECT_EQ(areas.fontPosX, kImageWidth / 2);

    // Placed on an image of twice the size, the position is scaled to it. A run refused there
    // leaves it with that image, so placing it again does not scale it again.
    areas.Shear = 0.5f;
    Image* const original = display.viewimgs[0];
    Image* big = alloc_image(2 * kImageWidth, 2 * kImageHeight, "itst");
    ASSERT_NE(big, nullptr);
    unlock_image(big);
    // Swaps the image under the view without a new view; original is kept so that it can be put
    // back at the end.
    display.viewimgs[0] = big;
    static int refused;
    refused = 0;
    hooks.runOperation = [](Hwnd, int16_t) -> int16_t {
        ++refused;
        return 2;
    };
    hl::click(view, {10, 10});
    // Written as twice the half, not as the full width, because the stored position was rounded
    // down: a width of 101 would give 50 and then 100.
    EXPECT_EQ(areas.fontPosX, 2 * (kImageWidth / 2));
    EXPECT_EQ(areas.fontPosY, 2 * (kImageHeight / 2));
    // This click is made while typing, so it applies the text. The hook refuses with 2, and typing
    // must end all the same.
    hl::click(view, {10, 10});
    EXPECT_EQ(refused, 1);
    EXPECT_EQ(areas.fontTyping, 0);
    // The position already belongs to this image; a second scaling would put the text at four
    // times the first position.
    hl::click(view, {10, 10});
    EXPECT_EQ(areas.fontPosX, 2 * (kImageWidth / 2));
    EXPECT_EQ(areas.fontPosY, 2 * (kImageHeight / 2));
    EXPECT_EQ(text(), "ab") << "text and transform stay";
    EXPECT_FLOAT_EQ(areas.Shear, 0.5f);
    areas.fontTyping = 0;
    // The view must have its own image back before the larger one is freed, or it would be left
    // pointing at freed memory.
    display.viewimgs[0] = original;
    free_image(big);
}

TEST_F(FontTool, TheFontStyleChoosesFontAndColour) {
    place(20, 100);
    hl::type_text("o");
    LogFont serif = areas.fontLogFont;
    serif.face = "DejaVu Serif";
    serif.height = -40;
    Colorref offered = 0;
    // Answers the dialog as a user would and keeps the colour it was opened with, so both
    // directions can be tested.
    hl::respond_to_font_dialog([&](const FontDialogRequest& r) {
        offered = r.color;
        EXPECT_EQ(r.font.face, "DejaVu Sans");
        FontDialogAnswer a;
        a.ok = true;
        a.font = serif;
        a.color = rgb(0, 0, 255);
        return a;
    });
    EXPECT_EQ(font_choose_style(), 0);
    EXPECT_EQ(offered, rgb(255, 0, 0)) << "the first time it starts from FontColor";
    EXPECT_EQ(areas.FontColor, (std::array<int16_t, 3>{0, 0, 255}));
    EXPECT_EQ(areas.fontLogFont.face, "DejaVu Serif");
    // The text stays in place while its preview changes, so no red of the old drawing may remain.
    EXPECT_EQ(red_pixels(), 0) << "the preview is drawn again in the new colour";
    int32_t blue = 0;
    for (uint32_t p : pixels()) blue += (p & 0xFFFFFF) == 0x0000FF;
    EXPECT_GT(blue, 20);

    hl::cancel_font_dialog();
    // A cancelled dialog also returns 0, so the result does not tell whether a choice was made;
    // only the unchanged font and colour do.
    EXPECT_EQ(font_choose_style(), 0);
    EXPECT_EQ(areas.FontColor, (std::array<int16_t, 3>{0, 0, 255}));
    EXPECT_EQ(areas.fontLogFont.face, "DejaVu Serif");
}

TEST_F(FontTool, AnOperationRunsThroughTheLetters) {
    // The program's runner: Brightness typed through, shaped with a handle, applied with Enter.
    hooks.runOperation = run_operation;
    core.currentOp = int16_t(cmd::kOpBrightness);
    effects.brightnessAmount = 60;
    Image* image = display.viewimgs[0];
    // The pixels are read between lock_image and unlock_image, here and after the run; the image
    // is unlocked in between so that the runner can work on it.
    lock_image(image);
    const std::vector<uint8_t> before(image->pixels, image->pixels + size_t(kImageWidth) * kImageHeight * 4);
    unlock_image(image);
    areas.fontLogFont.height = -40;
    place(20, 100);
    hl::type_text("HI");
    const Point a = anchor(), b = base_end();
    handle_drag(b, {a.x + (b.x - a.x) * 3 / 2, a.y});
    EXPECT_NEAR(areas.Mag[0], 1.5, 0.05);
    hl::key(VK_RETURN);
    // Lets queued messages finish, so that the run is over before its flag and pixels are read.
    hl::run_until_idle();
    EXPECT_EQ(areas.fontTyping, 0);
    EXPECT_EQ(core.runBusy, 0);

    lock_image(image);
    int32_t changed = 0, outsideBox = 0;
    // The rectangle the run left behind, taken from the mask it built from the text.
    const AreaRect r = areas.areaRect;
    for (int32_t y = 0; y < kImageHeight; ++y)
        for (int32_t x = 0; x < kImageWidth; ++x) {
            const size_t at = (size_t(y) * kImageWidth + size_t(x)) * 4;
            // Compares the first three bytes of each pixel; the fourth may differ without counting
            // as a change.
            if (std::memcmp(&before[at], image->pixels + at, 3) == 0) continue;
            ++changed;
            outsideBox += x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2;
        }
    unlock_image(image);
    EXPECT_GT(changed, 300) << "the letters brightened";
    EXPECT_EQ(outsideBox, 0) << "nothing beside them";
    // The first stem stands a little right of the anchor at 20, and that gap grew with the
    // stretch, so the tolerance is wide.
    EXPECT_NEAR(r.x1, 20 + 3, 3);
    EXPECT_NEAR(r.y2, 99, 1);
    EXPECT_GT(r.x2 - r.x1, 40) << "stretched by half again";
}

}  // namespace
