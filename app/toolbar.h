// The operation toolbar: the top 68 pixels of the main window's client area, made of drawn
// buttons. A scrolling strip with one button per operation in groups, eight group tabs, the
// previous and next arrows with auto-repeat, the caption box with the current operation's name,
// and zoom, dezoom, undo and de-undo at the right. Also the bitmaps of every drawn button of the
// program and the menu check mark of the current operation.
#pragma once

#include <array>
#include <cstdint>

#include "platform/types.h"

constexpr int32_t kToolbarHeight = 68;
constexpr uint32_t kToolbarRepeatTimer = 1111;
constexpr uint32_t kToolbarRepeatMs = 500;
constexpr int16_t kPreviousOperationButton = 3090;
constexpr int16_t kNextOperationButton = 3091;
constexpr int16_t kZoomButton = 9718;
constexpr int16_t kDezoomButton = 9720;
constexpr int16_t kUndoButton = 9714;
constexpr int16_t kDeUndoButton = 9716;
constexpr int kStripOperations = 39;
constexpr int kOperationGroups = 8;

// The 39 operations in strip order with their strip positions (x relative to stripOffset + 1).
struct StripButton {
    int16_t id;
    int16_t position;
};
extern const std::array<StripButton, kStripOperations> kStripButtons;


// Every bitmap resource of the drawn buttons, loaded once.
constexpr int kButtonBitmapCount = 39 + 13 + 4 + 23 + 12;
extern const std::array<int16_t, kButtonBitmapCount> kButtonBitmapIds;

// Whether id is one of the 39 operations.
bool is_strip_operation(int32_t id);
// The loaded bitmap of a resource id, 0 when it is not loaded.
plat::Hbitmap button_bitmap(int32_t id);

int16_t toolbar_load_bitmaps();  // 0; 1 at the first bitmap that cannot be had
int16_t toolbar_free_bitmaps();

// The toolbar's part of the main window's paint: bands, then the buttons (made at the first
// paint) and the caption.
void toolbar_paint();
void toolbar_paint_bands();
void toolbar_create_buttons();
void toolbar_layout_strip();
void toolbar_paint_caption();
int16_t toolbar_group_at_left();
void toolbar_select_operation(int16_t old, int16_t next);
void menu_check_operation(int16_t old, int16_t next);
int16_t toolbar_command(plat::Hwnd window, int16_t id);

// The main window's mouse and timer handling for its drawn buttons.
void toolbar_mouse_down(plat::Hwnd window, int32_t x, int32_t y);
void toolbar_mouse_move(plat::Hwnd window, int32_t x, int32_t y);
void toolbar_mouse_up(plat::Hwnd window, int32_t x, int32_t y);
void toolbar_timer(plat::Hwnd window, uint32_t timerId);
// WM_CAPTURECHANGED: a press that lost the mouse ends as if released off every button.
void toolbar_capture_lost(plat::Hwnd window);

// What the toolbar calls in other subsystems, set by the application. A hook left empty does
// nothing (and answers 0); the busy note then goes to show_note.
struct ToolbarHooks {
    int16_t (*selectOperation)(int16_t previous, int16_t next) = nullptr;
    int16_t (*showBusyNote)() = nullptr;
    int16_t (*undoChoose)() = nullptr;
    int16_t (*deUndoChoose)() = nullptr;
    // How many views are zoomed; the first of them in *first.
    int32_t (*countZoomedViews)(plat::Hwnd* first) = nullptr;
    int16_t (*viewUnzoom)(plat::Hwnd view) = nullptr;
    // The operation's name from the string table; null for none.
    const char* (*operationName)(int16_t id) = nullptr;
};
extern ToolbarHooks toolbarHooks;
