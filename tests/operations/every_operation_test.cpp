// Every operation run once through the runner on a small picture with its settings as they start,
// the whole picture selected and a second image as the source: none fails, and each either
// changes the picture, makes a new image, reads it or refuses with the picture as it was.
#include <gtest/gtest.h>

#include <vector>

#include "areas/area_tools.h"
#include "core/hooks.h"
#include "display/image_list.h"
#include "display/views.h"
#include "operations/catalogue.h"
#include "operations/runner.h"
#include "platform/headless/test_api.h"
#include "tests/areas/area_view_fixture.h"

namespace hl = plat::headless;

namespace {

class EveryOperation : public AreaView {
protected:
    void SetUp() override {
        AreaView::SetUp();
        hooks.runOperation = run_operation;
        Image* source = alloc_image(37, 23, "itst");
        for (int32_t i = 0; i < 37 * 23 * 4; ++i) source->pixels[i] = uint8_t(i * 13 + i / 97);
        unlock_image(source);
        ASSERT_EQ(image_list_add_and_show(source), 0);
        core.sourceImage = source;
        // Message 65 and other notes are answered as they come.
        hl::respond_to_dialog("MessRC", [](plat::Hwnd d) { hl::press(d, plat::IDOK); }, 1000);
    }
};

std::vector<uint8_t> bytes_of(Image* image) {
    const bool locked = image->pixels != nullptr;
    if (!locked) lock_image(image);
    std::vector<uint8_t> out(image->pixels, image->pixels + size_t(image->width) * image->height * 4);
    if (!locked) unlock_image(image);
    return out;
}

TEST_F(EveryOperation, RunsWithoutFailingAndChangesOnlyWhatItSays) {
    for (const Operation& op : operation_catalogue()) {
        if (op.driver == OpDriver::none) continue;
        SCOPED_TRACE(op.id);
        Image* target = display.viewimgs[0];
        const std::vector<uint8_t> before = bytes_of(target);
        const int32_t images = core.imageCount;
        core.currentOp = op.id;
        areas.AreaMode = kToolEntire;
        const int16_t answer = run_operation(display.viewWnds[0], 0);
        hl::run_until_idle();
        EXPECT_NE(answer, 1) << "failed";
        EXPECT_EQ(core.runBusy, 0);
        EXPECT_EQ(target->pixels, nullptr) << "left locked";
        if (answer == 2) EXPECT_EQ(bytes_of(target), before) << "a refusal changed the picture";
        // Keep the picture list as it was for the next operation.
        while (core.imageCount > images) {
            Image* made = core.theimgs[size_t(core.imageCount - 1)];
            made->modified = 0;
            for (int32_t v = display.viewCount - 1; v >= 0; --v)
                if (display.viewimgs[size_t(v)] == made) view_close(display.viewWnds[size_t(v)]);
        }
    }
}

}  // namespace
