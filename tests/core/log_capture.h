// Points the log at a temporary file for one test and reads back what was written.
#pragma once

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <sstream>
#include <string>
#include <unistd.h>

#include "core/log.h"
#include "core/state.h"

class LogCapture {
public:
    LogCapture() {
        path_ = std::filesystem::temp_directory_path() /
                ("zolt_log_" + std::to_string(::getpid()) + "_" +
                 ::testing::UnitTest::GetInstance()->current_test_info()->name() + ".txt");
        name_ = path_.string();
        core.logFileName = name_.c_str();
        log_open(0);
    }
    ~LogCapture() {
        log_close();
        core.logFileName = "ZTLOG.txt";
        std::filesystem::remove(path_);
    }
    // Everything written since the header.
    std::string text() {
        std::fflush(logFile);
        std::ifstream in(path_);
        std::stringstream all;
        all << in.rdbuf();
        std::string s = all.str();
        size_t body = s.find("\n\n");
        return body == std::string::npos ? s : s.substr(body + 2);
    }

private:
    std::filesystem::path path_;
    std::string name_;
};
