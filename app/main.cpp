// The program: zolt [file]. The Qt presenter shows the windows; the core runs start-up, the
// message loop and the exit.
#include "app/startup.h"
#include "platform/qt/qt_presenter.h"

int main(int argc, char** argv) {
    return plat::qt::run_application(argc, argv, [argc, argv] { return app_main(argc, argv); });
}
