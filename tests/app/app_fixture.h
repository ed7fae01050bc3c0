// A fixture that starts the program on the headless presenter, with its settings file and log
// in a folder of the test's own, and stops it again.
#pragma once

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
#include "core/log.h"
#include "core/memory.h"
#include "core/state.h"
#include "platform/headless/responders.h"
#include "platform/headless/test_api.h"
#include "platform/profile.h"
#include "platform/window.h"

class AppFixture : public ::testing::Test {
protected:
    void SetUp() override {
        plat::headless::start();
        plat::headless::responders_start();
        plat::profile_reset();
        app_state_reset();
        dir_ = std::filesystem::temp_directory_path() /
               ("zolt_app_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        app.settingsFilePath = (dir_ / "TOLVAR.ini").string();
        logPath_ = (dir_ / "ZTLOG.txt").string();
        core.logFileName = logPath_.c_str();
        app_install_services();
    }

    void TearDown() override {
        app_state_reset();
        core.logFileName = "ZTLOG.txt";
        app.settingsFilePath.clear();
        plat::profile_reset();
        plat::headless::responders_stop();
        plat::headless::stop();
        std::filesystem::remove_all(dir_);
    }

    // The settings file the program starts with.
    void write_settings(const std::string& lines) {
        std::ofstream(app.settingsFilePath) << "[Tolvar]\r\n" << lines;
    }

    // Start-up as the program does it, short of its message loop.
    void start(int16_t show = plat::SW_SHOWNORMAL) {
        ASSERT_NE(app_register_classes(), 0u);
        ASSERT_EQ(app_init(show), 1);
        plat::headless::run_until_idle();
    }

    std::string read_file(const std::string& path) const {
        if (logFile) std::fflush(logFile);
        std::ifstream in(path, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    std::string log_text() const { return read_file(logPath_); }
    std::string settings_text() const { return read_file(app.settingsFilePath); }

    // A file of the test's folder with these bytes.
    std::string make_file(const std::string& name, const std::string& bytes) const {
        const std::string path = (dir_ / name).string();
        std::ofstream(path, std::ios::binary) << bytes;
        return path;
    }

    static size_t count(const std::string& text, const std::string& what) {
        size_t n = 0;
        for (size_t at = text.find(what); at != std::string::npos; at = text.find(what, at + what.size())) ++n;
        return n;
    }

    std::filesystem::path dir_;
    std::string logPath_;
};
