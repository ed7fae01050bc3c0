// The whole program started on the headless presenter with one image shown in view 0, on top of
// the other windows so the mouse meets it. The image is one pixel wider and higher than the
// client area, as a view renders it (W = client width + 1), so a view position is its image
// position: the mask build's conversion leaves a selection's numbers as they were drawn.
#pragma once

#include <cstdint>
#include <vector>

#include "areas/state.h"
#include "core/hooks.h"
#include "core/image.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "platform/window.h"
#include "tests/app/app_fixture.h"

class AreaView : public AppFixture {
protected:
    static constexpr int32_t kWidth = 200, kHeight = 150;  // the client area
    static constexpr int32_t kImageWidth = kWidth + 1, kImageHeight = kHeight + 1;

    void SetUp() override {
        AppFixture::SetUp();
        start();
        display.keepAspect = 0;  // the client size below is the test's own
        // The tools alone: a finished selection only builds its mask, no operation repaints.
        hooks.runOperation = nullptr;
        Image* image = alloc_image(kImageWidth, kImageHeight, "itst");
        ASSERT_NE(image, nullptr);
        image->name = "area";
        // A pattern, so an outline left behind or drawn twice shows against any pixel.
        for (int32_t y = 0; y < kImageHeight; ++y)
            for (int32_t x = 0; x < kImageWidth; ++x) {
                uint8_t* p = image->pixels + (int64_t(y) * kImageWidth + x) * 4;
                p[0] = uint8_t(x * 5), p[1] = uint8_t(y * 3), p[2] = uint8_t((x ^ y) * 7), p[3] = 255;
            }
        unlock_image(image);
        ASSERT_EQ(image_list_add_and_show(image), 0);
        view = display.viewWnds[0];
        plat::bring_window_to_top(view);
        const plat::Rect outer = plat::get_window_rect(view), client = plat::get_client_rect(view);
        const plat::Point at = plat::screen_to_client(plat::get_parent(view), plat::Point{outer.left, outer.top});
        plat::move_window(view, at.x, at.y, kWidth + outer.width() - client.width(),
                          kHeight + outer.height() - client.height());
        plat::headless::run_until_idle();
    }

    // An image's pixels row after row, RGBA, locked for the reading if it was not.
    static std::vector<uint8_t> bytes(Image* im) {
        const bool locked = im->pixels != nullptr;
        if (!locked) lock_image(im);
        std::vector<uint8_t> out(size_t(im->width) * im->height * 4);
        for (int32_t y = 0; y < im->height; ++y)
            for (int32_t x = 0; x < im->width * 4; ++x)
                out[size_t(y) * im->width * 4 + x] = im->pixels[int64_t(im->rowTable[y]) * 4 + x];
        if (!locked) unlock_image(im);
        return out;
    }

    std::vector<uint32_t> pixels() const { return plat::headless::surface(view).pixels; }
    uint32_t pixel(int32_t x, int32_t y) const { return plat::headless::pixel(view, x, y); }

    // An outline of the given points, one stroke, the first with pen 0.
    static void set_outline(std::initializer_list<plat::Point> points) {
        areas.outline.count = 0;
        bool first = true;
        for (plat::Point p : points) {
            outline_add_point(p.x, p.y, first ? 0 : 255);
            first = false;
        }
    }

    plat::Hwnd view = 0;
};
