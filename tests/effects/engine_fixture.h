// An area engine run as the area driver runs it, on a small image without the program: the
// set-up, the snapshot of its region, then the engine with the target's pixels and a mask.
#pragma once

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "areas/state.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/state.h"
#include "effects/state.h"

using Rgba = std::array<uint8_t, 4>;

// Gives a test a target image, a selection mask and the global core, areas and effects state that
// a set-up and area engine pair reads, then calls the pair directly. A test makes its images
// first, because select sizes its writes by the target, then selects, changes settings and calls
// run. The run copies the target's pixels before the engine writes, and at, was and
// changed_outside compare the two states afterwards. The state is global, so it is reset both
// before and after each test.
class EngineRun : public ::testing::Test {
protected:
    using Setup = int16_t (*)(Image*, int32_t);
    using Area = int16_t (*)(uint8_t*, uint8_t*);

    // The lambda captures nothing and reaches the list through a static function, so it holds no
    // pointer to a fixture object.
    void SetUp() override {
        app_state_reset();
        messages().clear();
        messagePresenter.showMessage = [](const std::string&, const std::string& text, const std::string*) {
            messages().push_back(text);
        };
    }
    // The list is emptied before the reset, so that the reset meets no pointer to a freed image.
    void TearDown() override {
        for (Image* i : images) free_image(i);
        core.theimgs.clear();
        core.imageCount = 0;
        app_state_reset();
    }
    static std::vector<std::string>& messages() {
        static std::vector<std::string> m;
        return m;
    }

    // A locked image filled by colour(x, y); the first made is the target and every one is listed.
    Image* make(int32_t w, int32_t h, const std::function<Rgba(int32_t, int32_t)>& colour) {
        Image* i = alloc_image(w, h, "itst");
        EXPECT_NE(i, nullptr);
        // The image stays locked after make returns, since run, at and pixels use target->pixels
        // directly.
        EXPECT_EQ(lock_image(i), 0);
        for (int32_t y = 0; y < h; ++y)
            for (int32_t x = 0; x < w; ++x) {
                const Rgba c = colour(x, y);
                std::copy(c.begin(), c.end(), image_pixel(i, x, y));
            }
        images.push_back(i);
        core.theimgs.push_back(i);
        core.imageCount = int32_t(core.theimgs.size());
        // The mask has one byte for each target pixel; a later image, such as a 4 x 4 source
        // beside a 20 x 10 target, leaves its 200 bytes alone.
        if (!target) target = i, mask.assign(size_t(w) * h, 0);
        return i;
    }
    Image* flat(int32_t w, int32_t h, Rgba c) {
        return make(w, h, [c](int32_t, int32_t) { return c; });
    }

    // A rectangle selection of weight m, as mask_build leaves it.
    void select(AreaRect r, uint8_t m = 255) {
        // Clears the previous selection first. Both ends of r are included and must lie inside the
        // target: {2, 2, 5, 4} marks 4 x 3 pixels.
        std::fill(mask.begin(), mask.end(), 0);
        for (int32_t y = r.y1; y <= r.y2; ++y)
            for (int32_t x = r.x1; x <= r.x2; ++x) mask[size_t(y) * target->width + x] = m;
        areas.areaRect = r;
        // Halves are cut to whole pixels: {3, 2, 25, 17} gives centre (14, 9) and radii 11 and 7.
        areas.areaCenterX = (r.x1 + r.x2) / 2, areas.areaCenterY = (r.y1 + r.y2) / 2;
        areas.areaRadiusX = (r.x2 - r.x1) / 2, areas.areaRadiusY = (r.y2 - r.y1) / 2;
    }

    // The set-up's answer when it refuses, else the engine's.
    int16_t run(Setup setup, Area area) {
        core.targetImage = target;
        const int16_t s = setup(target, 0);
        // A refusal returns before the copies are taken, so was and changed_outside need a run
        // that got past its set-up.
        if (s != 0) return s;
        // Read only after the set-up, which may choose more than the selection: Make Alpha takes
        // the whole image.
        const AreaRect e = effects.opExtent;
        EXPECT_GE(e.x1, 0);
        EXPECT_GE(e.y1, 0);
        EXPECT_LT(e.x2, target->width);
        EXPECT_LT(e.y2, target->height);
        const int32_t w = e.x2 - e.x1 + 1, h = e.y2 - e.y1 + 1;
        snapshot.assign(size_t(w) * h * 4, 0);
        snapshotRows.assign(size_t(h), 0);
        for (int32_t y = 0; y < h; ++y) {
            // Row starts count pixels, not bytes: with w = 23, row 2 starts at 46, byte 184.
            snapshotRows[size_t(y)] = y * w;
            std::copy_n(image_pixel(target, e.x1, e.y1 + y), size_t(w) * 4, snapshot.data() + size_t(y) * w * 4);
        }
        before.assign(target->pixels, target->pixels + size_t(target->width) * target->height * 4);
        // core borrows these vectors' storage, so they must not be resized while the engine runs.
        core.snapshotPixels = snapshot.data(), core.snapshotRows = snapshotRows.data();
        core.snapshotX = e.x1, core.snapshotY = e.y1, core.snapshotWidth = w, core.snapshotHeight = h;
        core.targetPixels = target->pixels, core.targetRows = target->rowTable;
        core.targetWidth = target->width, core.targetHeight = target->height;
        return area(target->pixels, mask.data());
    }

    Rgba at(int32_t x, int32_t y) const {
        const uint8_t* p = image_pixel(target, x, y);
        return {p[0], p[1], p[2], p[3]};
    }
    Rgba was(int32_t x, int32_t y) const {
        const uint8_t* p = before.data() + (size_t(y) * target->width + x) * 4;
        return {p[0], p[1], p[2], p[3]};
    }
    // Whether any pixel outside r changed in the run.
    bool changed_outside(AreaRect r) const {
        for (int32_t y = 0; y < target->height; ++y)
            for (int32_t x = 0; x < target->width; ++x)
                if ((x < r.x1 || x > r.x2 || y < r.y1 || y > r.y2) && at(x, y) != was(x, y)) return true;
        return false;
    }
    std::vector<uint8_t> pixels() const {
        return {target->pixels, target->pixels + size_t(target->width) * target->height * 4};
    }

    Image* target = nullptr;
    std::vector<Image*> images;
    std::vector<uint8_t> mask, snapshot, before;
    std::vector<int32_t> snapshotRows;
};

inline Rgba grey_rgba(uint8_t v, uint8_t a = 255) { return {v, v, v, a}; }
