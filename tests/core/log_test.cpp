/*
 * Each test points core.logFileName at a temporary file, drives the log through open, print and
 * close, and then looks at the file or at logFile. Opening with 0 starts the file afresh and with
 * 1 adds to it, each writing its own header. The file is read only after log_close, so buffered
 * text has reached it.
 */
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <regex>
#include <sstream>
#include <unistd.h>

#include "core/log.h"
#include "core/state.h"

namespace {

// A file that cannot be opened gives an empty string, so the comparison fails with a readable
// message.
std::string read_file(const std::filesystem::path& p) {
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

class LogFile : public ::testing::Test {
protected:
    void SetUp() override {
        // ctest runs each test in a process of its own, side by side.
        path = std::filesystem::temp_directory_path() /
               ("zolt_log_test_" + std::to_string(::getpid()) + ".txt");
        std::filesystem::remove(path);
        name = path.string();
        // core keeps a bare pointer into name, so name must stay unchanged while the test runs,
        // and TearDown points core back at a literal before the fixture goes.
        core.logFileName = name.c_str();
    }
    void TearDown() override {
        log_close();
        core.logFileName = "ZTLOG.txt";
        std::filesystem::permissions(path.parent_path(), std::filesystem::perms::owner_all,
                                     std::filesystem::perm_options::add);
        std::filesystem::remove(path);
    }
    std::filesystem::path path;
    std::string name;
};

TEST_F(LogFile, NewLogReplacesOldContentThenAppendAddsDatedHeader) {
    { std::ofstream(path) << "old content\n"; }
    log_open(0);
    log_printf("first %d\n", 1);
    log_close();
    EXPECT_EQ(logFile, nullptr);
    log_printf("dropped while closed\n");
    log_open(1);
    log_printf("second\n");
    log_close();

    const std::string d = R"(\d\d/\d\d/\d\d)";
    const std::string t = R"(\d\d:\d\d:\d\d)";
    // The whole text has to match, so leftover old content or the line printed while closed would
    // fail the test.
    std::regex expected(
        "          Kestrane: Zolt  Information log File\n"
        "          ------------------------------------\n"
        "            Created on  " + d + "  at  " + t + "\n\n"
        "first 1\n"
        "\n    Kestrane: Zolt LOG appended on " + d + " at " + t + "\n"
        "    ---------------------------------------------------\n\n"
        "second\n");
    std::string text = read_file(path);
    EXPECT_TRUE(std::regex_match(text, expected)) << text;
}

TEST_F(LogFile, UnopenableLogIsSilent) {
    std::filesystem::create_directory(path);  // a directory cannot be opened as the log
    log_open(0);
    EXPECT_EQ(logFile, nullptr);
    // With logFile null the call must return without writing.
    log_printf("nothing %s\n", "happens");
    std::filesystem::remove(path);
}

}  // namespace
