/*
 * Acts on the keys that work alike in several windows, calling dialogs and other commands directly
 * and not through main_command. The command table's busy rule therefore does not apply here, and a
 * key that needs it must test core.runBusy itself.
 */
#include "app/keys.h"

#include "app/main_window.h"
#include "areas/font_tool.h"
#include "areas/state.h"
#include "areas/transparency.h"
#include "core/dialog_run.h"
#include "core/image_dialogs.h"
#include "core/info_boxes.h"
#include "core/messages.h"
#include "core/state.h"
#include "display/image_list.h"
#include "film/animation.h"
#include "operations/state.h"
#include "platform/messages.h"

int16_t handle_common_key(uint32_t key, int16_t flag) {
    // Tested before flag, so the Font tool receives its keys, and flag with them, even when flag
    // is non-zero.
    if (areas.fontTyping) return font_handle_key(1, key, flag);
    if (flag) return 0;
    switch (key) {
        case plat::VK_F1:
            open_help(nullptr);
            break;
        case plat::VK_F2:
            run_main_dialog("MemDlg", MEMPROC);
            break;
        case plat::VK_F3:
            run_main_dialog("TranDlg", TRANPROC);
            break;
        case plat::VK_F4:
            // The same as the menu's Change Image Info, which changes an image.
            if (core.runBusy)
                show_busy_note();
            else if (core.imageCount == 0)
                message_box(29);
            else
                run_main_dialog("ChangeDlg", CHANGEPROC);
            break;
        case plat::VK_UP:
            // The dialog itself is tested, not showOpControls, so Up without a dialog does
            // nothing.
            if (operations.opDialog) show_operation_controls(false);
            break;
        case plat::VK_DOWN:
            if (!operations.opDialog) show_operation_controls(true);
            break;
        case 'A':
            film_toggle_animation();
            break;
        default:
            break;
    }
    return 0;
}
