#include "operations/controls_window.h"

#include <cstdio>
#include <string>

#include "core/hooks.h"
#include "core/image.h"
#include "core/log.h"
#include "core/state.h"
#include "effects/outline_preview.h"
#include "effects/state.h"
#include "operations/catalogue.h"
#include "operations/curve_windows.h"
#include "operations/map_window.h"
#include "operations/op_dialog.h"
#include "operations/state.h"
#include "operations/trend_window.h"
#include "platform/dialog.h"
#include "platform/menu.h"
#include "platform/window.h"
#include "resources/command_ids.h"
#include "resources/strings.h"

namespace {
using namespace plat;

constexpr uint32_t kFrameStyle = WS_CHILD | WS_VISIBLE | WS_CLIPSIBLINGS | WS_CAPTION | WS_SYSMENU;
// Until the dialog is in it and the frame takes the dialog's size.
constexpr int32_t kProvisionalWidth = 200;
constexpr int32_t kProvisionalHeight = 100;

bool is_resize_op(int16_t id) { return id == int16_t(cmd::kOpEnlarge) || id == int16_t(cmd::kOpReduce); }

std::string caption_of(int16_t id) {
    const Operation* op = find_operation(id);
    const std::string name = std::string(string_resource(id)).substr(0, 100);
    const char* format = op && op->captionFormat ? op->captionFormat : "%s Settings";
    char buffer[160];
    std::snprintf(buffer, sizeof buffer, format, name.c_str());
    return buffer;
}

int16_t make_frame() {
    operations.opWindow = create_window("opClass", "Asterize Settings", kFrameStyle, core.posOp.x, core.posOp.y,
                                        kProvisionalWidth, kProvisionalHeight, core.mainWindow);
    if (!operations.opWindow) return 1;
    show_window(operations.opWindow, core.showCommand);
    bring_window_to_top(operations.opWindow);
    update_window(operations.opWindow);
    return 0;
}

// The frame's client area takes the dialog's size exactly, so no edge of the dialog is cut.
void fit_frame_to_dialog() {
    const Rect dialog = get_client_rect(operations.opDialog);
    const Rect outer = get_window_rect(operations.opWindow);
    const Rect inner = get_client_rect(operations.opWindow);
    const int32_t width = dialog.width() + outer.width() - inner.width();
    const int32_t height = dialog.height() + outer.height() - inner.height();
    set_window_pos(operations.opWindow, 0, 0, 0, width, height, SWP_NOMOVE | SWP_NOZORDER);
}
}  // namespace

int16_t select_operation(int16_t previous, int16_t next) {
    core.currentOp = next;
    if (is_resize_op(next)) {
        if (core.imageCount == 1 && !core.theimgs.empty() && core.theimgs.front()) {
            effects.resizeOldWidth = core.theimgs.front()->width;
            effects.resizeOldHeight = core.theimgs.front()->height;
        }
    } else if (previous == int16_t(cmd::kOpPerspective) && effects.perspectiveShow) {
        perspective_outline_erase();
    }
    // The trends themselves stay, for a sequence that comes back to this operation.
    close_all_trend_windows();
    if (previous == int16_t(cmd::kOpAsterize) || previous == int16_t(cmd::kOpAnnular) ||
        previous == int16_t(cmd::kOpRefraction))
        close_profile_window();
    if (previous == int16_t(cmd::kOpHistogram)) close_color_map_window();

    if (operations.opDialog) destroy_window(operations.opDialog);
    operations.opDialog = 0;
    if (!operations.showOpControls) {
        if (operations.opWindow) destroy_window(operations.opWindow);
        operations.opWindow = 0;
        return 0;
    }
    if (!operations.opWindow && make_frame() != 0) return 1;

    const char* templateName = operation_dialog_template(next);
    operations.opDialog = create_dialog(templateName, operations.opWindow, OPPROC);
    if (!operations.opDialog) {
        // The templates are the program's own, so this is a fault of the program: no empty frame.
        log_printf("The operation controls have no dialog \"%s\"\n", templateName);
        close_operation_controls();
        return 1;
    }
    set_window_text(operations.opWindow, caption_of(next));
    update_window(operations.opWindow);
    fit_frame_to_dialog();
    place_operation_swatches(operations.opDialog);
    paint_operation_swatches(operations.opDialog);
    return 0;
}

int16_t close_operation_controls() {
    if (operations.opDialog) destroy_window(operations.opDialog);
    operations.opDialog = 0;
    if (operations.opWindow) destroy_window(operations.opWindow);
    operations.opWindow = 0;
    return 0;
}

int64_t OPWNDPROC(Hwnd window, uint32_t message, uint64_t wParam, int64_t lParam) {
    switch (message) {
        case WM_CLOSE:
            if (window == operations.opWindow) {
                operations.showOpControls = 0;
                check_menu_item(get_menu(core.mainWindow), cmd::kShowOperationControls, false);
                close_operation_controls();
            }
            return 0;
        case WM_KEYUP:
            hooks.commonKey(uint32_t(wParam), 0);
            return 0;
        case WM_LBUTTONDOWN:
            bring_window_to_top(operations.opWindow);
            return 0;
        default:
            return def_window_proc(window, message, wParam, lParam);
    }
}
