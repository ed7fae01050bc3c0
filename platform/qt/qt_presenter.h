// The Qt presenter of the window-system model: real windows, menu bar, timers and input for a
// person. The program's main calls run_application; the presenter's own tests use start and stop
// on a QApplication they made, and the look-ups below to reach the widgets.
#pragma once

#include <cstdint>
#include <functional>

#include "platform/types.h"

class QAction;
class QMenu;
class QWidget;

namespace plat::qt {

// Makes the QApplication, installs the presenter, runs appMain (the program's message loop) and
// answers its exit code. The window system is reset before the application goes.
int run_application(int argc, char** argv, const std::function<int()>& appMain);

// The presenter on a QApplication that already exists. stop resets the window system.
void start();
void stop();

// The presenter also answers the model's dialogs (message boxes, the file, colour and font
// dialogs, the help window; platform/dialogs_presenter.h) with Qt's own.
//
// For tests: the widget painting the client surface; the widget painting the frame (for a
// top-level window, the area below its menu bar: scroll bars and client); the Qt window; the
// action of a menu command in the window's menu bar and the Qt menu of a pop-up. Null when none.
QWidget* client_widget(Hwnd h);
QWidget* frame_widget(Hwnd h);
QWidget* top_widget(Hwnd h);
QAction* menu_action(Hwnd h, uint32_t id);
QMenu* menu_popup(Hwnd h, Hmenu popup);
// The Qt widget showing a control (QPushButton, QCheckBox, QRadioButton, QGroupBox, QLineEdit,
// QLabel, QListWidget, QComboBox or QScrollBar); null for a control the model draws itself
// (static icons, filled rectangles and frames) and for other windows. The help window, null
// before help was first asked for.
QWidget* control_widget(Hwnd h);
QWidget* help_window();

// For tests of the whole program, which include no Qt header of their own: make the
// QApplication when there is none yet; run fn once the loop has run for ms milliseconds; choose
// a menu command as a person does through the Qt menu bar (false when it has no such item).
void ensure_application(int& argc, char** argv);
void after_ms(int ms, std::function<void()> fn);
bool trigger_menu_command(Hwnd h, uint32_t id);

}  // namespace plat::qt
