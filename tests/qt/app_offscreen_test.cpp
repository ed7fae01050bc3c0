// The real program on Qt's offscreen platform: it starts with its windows, a menu command chosen
// through the Qt menu bar takes effect, and Exit ends the loop with exit code 0 after writing
// the settings file.
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

#include "app/app_reset.h"
#include "app/settings.h"
#include "app/startup.h"
#include "app/state.h"
#include "areas/state.h"
#include "areas/toolbox.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/state.h"
#include "display/state.h"
#include "display/views.h"
#include "platform/profile.h"
#include "platform/qt/qt_presenter.h"
#include "platform/window.h"
#include "resources/command_ids.h"

namespace {

std::string read_file(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream all;
    all << in.rdbuf();
    return all.str();
}

TEST(AppOffscreenTest, TheProgramStartsRunsAMenuCommandAndExitsCleanly) {
    static int argc = 1;
    static char name[] = "zolt";
    static char* argv[] = {name, nullptr};
    plat::qt::ensure_application(argc, argv);

    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("zolt_qt_app_" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string log = (dir / "ZTLOG.txt").string();
    plat::profile_reset();
    app_state_reset();
    app.settingsFilePath = (dir / "TOLVAR.ini").string();
    core.logFileName = log.c_str();
    std::ofstream(app.settingsFilePath) << "[Tolvar]\r\nKeepLog=1\r\nDarkBack=1\r\nPosMain=20 20 800 600\r\n";

    plat::qt::start();
    bool sawWindows = false;
    bool choseCommand = false;
    // Once the loop runs: look at the windows, turn the dark background off through the menu
    // bar, then choose Exit. A program that never quits is ended after ten seconds.
    plat::qt::after_ms(300, [&] {
        sawWindows = plat::is_window(core.mainWindow) && plat::qt::top_widget(core.mainWindow) != nullptr &&
                     plat::is_window(areas.toolboxWindow) && display.viewCount == 1;
        choseCommand = plat::qt::trigger_menu_command(core.mainWindow, cmd::kDarkBackground);
    });
    plat::qt::after_ms(600, [] { plat::qt::trigger_menu_command(core.mainWindow, cmd::kExit); });
    plat::qt::after_ms(10000, [] { plat::post_quit_message(99); });
    const int code = app_main(argc, argv);
    plat::qt::stop();

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sawWindows);
    EXPECT_TRUE(choseCommand);
    EXPECT_EQ(core.darkBack, 0);
    EXPECT_EQ(memPlacesInUse, 0);
    EXPECT_NE(read_file(app.settingsFilePath).find("DarkBack=0"), std::string::npos);
    const std::string logText = read_file(log);
    EXPECT_NE(logText.find("In use at close:"), std::string::npos);
    EXPECT_EQ(logText.find("Auto freed"), std::string::npos);

    app_state_reset();
    core.logFileName = "ZTLOG.txt";
    app.settingsFilePath.clear();
    plat::profile_reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
