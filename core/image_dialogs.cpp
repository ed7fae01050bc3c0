#include "core/image_dialogs.h"

#include <string>

#include "core/dialog_run.h"
#include "core/image.h"
#include "core/system_box.h"

// Until the "AskSave" dialog exists the system box asks the same question.
int16_t ask_save_image(Image* image) {
    const std::string text = "Save changes to " + (image ? image->name : std::string()) + "?";
    return ask_yes_no_cancel(text.c_str(), "Image changed");
}

int64_t NEWIMGPROC(plat::Hwnd d, uint32_t m, uint64_t w, int64_t l) { return plain_dialog_proc(d, m, w, l); }
int64_t SAVEIMGPROC(plat::Hwnd d, uint32_t m, uint64_t w, int64_t l) { return plain_dialog_proc(d, m, w, l); }
int64_t VALPHAPROC(plat::Hwnd d, uint32_t m, uint64_t w, int64_t l) { return plain_dialog_proc(d, m, w, l); }
int64_t IMGINFOPROC(plat::Hwnd d, uint32_t m, uint64_t w, int64_t l) { return plain_dialog_proc(d, m, w, l); }
int64_t CHANGEPROC(plat::Hwnd d, uint32_t m, uint64_t w, int64_t l) { return plain_dialog_proc(d, m, w, l); }
