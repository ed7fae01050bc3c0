// The dialog manager's records, shared by platform/dialog_*.cpp only.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "platform/dialog.h"

namespace plat::dlg {

struct DialogRec {
    Hwnd h = 0;
    DlgProc proc = nullptr;
    std::string name;
    bool modal = false;
    bool ended = false;
    int64_t result = 0;
    // Where a modal loop keeps the result, so that it survives a dialog destroyed right after
    // end_dialog.
    bool* endedOut = nullptr;
    int64_t* resultOut = nullptr;
    Hfont font = 0;           // the template's font, deleted with the dialog
    std::vector<Hwnd> order;  // the controls in template order
    Hwnd lastFocus = 0;       // the control that had the focus when the dialog was deactivated
    Hwnd templateDefault = 0;  // the push button the template made the default; 0 for none
    bool initializing = false;
};

DialogRec* find_rec(Hwnd h);
// The dialog window's WM_CREATE takes the record being made, which comes as its creation
// parameter (a std::unique_ptr<DialogRec>*).
void adopt_rec(Hwnd h, const CreateStruct* cs);
void forget_rec(Hwnd h);
void forget_all_recs();

// Gives a control the focus as the dialog manager does: an edit gets its whole text selected.
void focus_control(Hwnd control);
// Makes the push button the dialog's only default (0: none), redrawn and the presenter told.
void make_default(Hwnd dialog, Hwnd button);
// Puts the focus back where it was in the dialog, else on the first control Tab reaches.
void restore_focus(Hwnd dialog);

}  // namespace plat::dlg
