/*
 * Answers the messages of two dialogs and gathers the machine facts the second one shows. MEMPROC
 * has gather_system_info refill the global systemInfo when the dialog is initialised, then copies
 * it into the controls, so the figures stay a snapshot while the dialog is open. ABOUT uses none
 * of that state.
 */
#include "core/info_boxes.h"

#include <sys/utsname.h>

#include "core/text.h"
#include "platform/dialog.h"
#include "platform/sysinfo.h"
#include "resources/dialogs_core.h"

SystemInfo systemInfo;

namespace {
constexpr size_t kInfoTextLimit = 8;

// Counts bytes: "x86_64" passes whole, while "loongarch64" is shown as "loongarc".
std::string cut(std::string text) {
    if (text.size() > kInfoTextLimit) text.resize(kInfoTextLimit);
    return text;
}

// Holds a member pointer, not a value, so the table can be constant and still read what systemInfo
// holds when the dialog is filled.
struct MemoryRow {
    uint32_t numberId;
    uint32_t kilobytesId;
    int64_t SystemInfo::*bytes;
};
constexpr MemoryRow kMemoryRows[] = {
    {memory_ids::kTotal, memory_ids::kTotalKilobytes, &SystemInfo::totalMemory},
    {memory_ids::kFree, memory_ids::kFreeKilobytes, &SystemInfo::freeMemory},
    {memory_ids::kLargestFree, memory_ids::kLargestFreeKilobytes, &SystemInfo::largestFree},
};
}  // namespace

int16_t gather_system_info() {
    const plat::MemoryInfo memory = plat::memory_info();
    // Swap counts here but not in the free figure: 8 GB of memory with 4 GB of swap gives 12 GB,
    // so total minus free is not the memory in use.
    systemInfo.totalMemory = memory.totalPhysical + memory.swapTotal;
    systemInfo.freeMemory = memory.availablePhysical;
    // Memory moves nowhere here, so the largest block is what can be had without swapping.
    systemInfo.largestFree = memory.availablePhysical;
    utsname names{};
    systemInfo.processor = cut(uname(&names) == 0 ? names.machine : "other");
    systemInfo.coprocessor = "built-in";
    // Pointer size tells how the program was built, so a 32-bit build on a 64-bit system shows
    // "32-bit".
    systemInfo.mode = sizeof(void*) == 8 ? "64-bit" : "32-bit";
    return 0;
}

int64_t ABOUT(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case plat::WM_INITDIALOG:
            return 1;
        case plat::WM_COMMAND: {
            const uint32_t id = plat::command_id(wParam);
            if (id != plat::IDOK && id != plat::IDCANCEL) return 0;
            plat::end_dialog(dialog, 1);
            return 1;
        }
        case plat::WM_CLOSE:
            plat::end_dialog(dialog, 1);
            return 1;
        default:
            return 0;
    }
}

int64_t MEMPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    switch (message) {
        case plat::WM_INITDIALOG:
            gather_system_info();
            plat::set_dlg_item_text(dialog, memory_ids::kProcessor, systemInfo.processor);
            plat::set_dlg_item_text(dialog, memory_ids::kCoprocessor, systemInfo.coprocessor);
            plat::set_dlg_item_text(dialog, memory_ids::kMode, systemInfo.mode);
            for (const MemoryRow& row : kMemoryRows) {
                plat::set_dlg_item_text(dialog, row.numberId, format_thousands(systemInfo.*row.bytes));
                plat::set_dlg_item_text(dialog, row.kilobytesId, format_kilobytes(systemInfo.*row.bytes));
            }
            return 1;
        case plat::WM_COMMAND:
            // Unlike in ABOUT, IDCANCEL does not end this dialog; it is answered 0, as not
            // handled.
            if (plat::command_id(wParam) != plat::IDOK) return 0;
            plat::end_dialog(dialog, 1);
            return 1;
        case plat::WM_CLOSE:
            plat::end_dialog(dialog, 1);
            return 1;
        default:
            return 0;
    }
}
