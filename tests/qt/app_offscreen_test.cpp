// The real program on Qt's offscreen platform: it starts with its windows, a menu command chosen
// through the Qt menu bar takes effect, and Exit ends the loop with exit code 0 after writing
// the settings file.
#include <gtest/gtest.h>
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "app/app_reset.h"
#include "app/settings.h"
#include "app/startup.h"
#include "areas/toolbox.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/state.h"
#include "display/views.h"
#include "platform/profile.h"
#include "platform/qt/qt_presenter.h"
#include "platform/window.h"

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
    settingsFilePath = (dir / "TOLVAR.ini").string();
    logFileName = log.c_str();
    std::ofstream(settingsFilePath) << "[Tolvar]\r\nKeepLog=1\r\nDarkBack=1\r\nPosMain=20 20 800 600\r\n";

    plat::qt::start();
    bool sawWindows = false;
    bool choseCommand = false;
    // Once the loop runs: look at the windows, turn the dark background off through the menu
    // bar, then choose Exit. A program that never quits is ended after ten seconds.
    plat::qt::after_ms(300, [&] {
        sawWindows = plat::is_window(mainWindow) && plat::qt::top_widget(mainWindow) != nullptr &&
                     plat::is_window(toolboxWindow) && viewCount == 1;
        choseCommand = plat::qt::trigger_menu_command(mainWindow, 615);
    });
    plat::qt::after_ms(600, [] { plat::qt::trigger_menu_command(mainWindow, 9898); });
    plat::qt::after_ms(10000, [] { plat::post_quit_message(99); });
    const int code = app_main(argc, argv);
    plat::qt::stop();

    EXPECT_EQ(code, 0);
    EXPECT_TRUE(sawWindows);
    EXPECT_TRUE(choseCommand);
    EXPECT_EQ(darkBack, 0);
    EXPECT_EQ(memPlacesInUse, 0);
    EXPECT_NE(read_file(settingsFilePath).find("DarkBack=0"), std::string::npos);
    const std::string logText = read_file(log);
    EXPECT_NE(logText.find("In use at close:"), std::string::npos);
    EXPECT_EQ(logText.find("Auto freed"), std::string::npos);

    app_state_reset();
    logFileName = "ZTLOG.txt";
    settingsFilePath.clear();
    plat::profile_reset();
    std::filesystem::remove_all(dir);
}

}  // namespace
