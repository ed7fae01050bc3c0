/*
 * Checks how the plat profile functions read and rewrite INI-style settings files, using real
 * files in a temporary directory. A test writes raw bytes to the shared path, calls the functions,
 * then compares either the values read back or the exact bytes on disk. The rename hook lets a
 * test count or abort the step that puts a new file in place. Hook and profile state live outside
 * the fixture, so they are cleared between tests. The tests at the end check the configuration
 * directory and put the changed environment variables back.
 */
#include "platform/profile.h"

#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>

#include <climits>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

namespace {

// GoogleTest builds a new fixture object for each test, so dir and path belong to one test and no
// settings file is shared between two.
class Profile : public ::testing::Test {
protected:
    void SetUp() override {
        // mkdtemp overwrites the XXXXXX in place, so this has to be a writable array and not a
        // pointer to a literal.
        char dirTemplate[] = "/tmp/zolt_profile_XXXXXX";
        ASSERT_NE(mkdtemp(dirTemplate), nullptr);
        dir = dirTemplate;
        // The file is not created here; a test that skips write_file starts with a missing one.
        path = dir + "/settings.ini";
        plat::profile_reset();
    }
    void TearDown() override {
        // Hooks set by the tests capture locals by reference, and those locals are gone by now, so
        // the hook is replaced by an empty one before any other profile call.
        plat::profile_set_before_rename_hook({});
        plat::profile_reset();
        std::filesystem::remove_all(dir);
    }
    // Replaces the whole file. The temporary stream is destroyed at the end of the statement,
    // which flushes and closes it before a test goes on to read. Binary mode keeps \n and \r\n
    // exactly as given.
    void write_file(const std::string& content) {
        std::ofstream(path, std::ios::binary) << content;
    }
    // Returns the raw bytes, so line endings take part in comparisons. A missing file gives an
    // empty string.
    std::string read_file() const {
        std::ifstream in(path, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        return s.str();
    }
    // Counts directory entries: 1 means just the settings file, 2 would mean that a temporary file
    // stayed behind.
    size_t files_in_dir() const {
        return size_t(std::distance(std::filesystem::directory_iterator(dir), std::filesystem::directory_iterator()));
    }
    // The marker default tells a missing key, which gives "<default>", from a key with an empty
    // value, which gives "".
    std::string get(const std::string& section, const std::string& key) {
        return plat::profile_get_string(section, key, "<default>", path);
    }
    std::string dir;
    std::string path;
};

TEST_F(Profile, ReadsAwkwardFiles) {
    // Mixes \r\n and \n, blanks around a key and its value, lines that are no entries, and a
    // section that is opened twice in different case. A malformed header does not end the section
    // before it or start one of its own.
    write_file(
        "orphan=before any section\r\n"
        "; comment=not a key\r\n"
        "[Tolvar]\r\n"
        "  PosMain = 1 2 3 4 \r\n"
        "posmain=second\n"
        "NoEquals\n"
        "=no key\n"
        "Empty=\n"
        "Path=C:\\A=B;C\n"
        "[ IShapes ]\n"
        "IShapePath=/home/u/shapes\n"
        "[not a section\n"
        "[TOLVAR]\n"
        "Late=from a second block\n"
        "Last=no line end");
    // Names match without regard to case, blanks at the ends are trimmed, and the first "=" splits
    // a line: "Path=C:\A=B;C" keeps its second "=" and the ";" in the value.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } cases[] = {
        {"Tolvar", "PosMain", "1 2 3 4"},
        {"TOLVAR", "POSMAIN", "1 2 3 4"},  // the first of duplicate keys
        {"tolvar", "NoEquals", "<default>"},
        {"Tolvar", "", "<default>"},
        {"Tolvar", "Empty", ""},
        {"Tolvar", "Path", "C:\\A=B;C"},
        {"ishapes", "ishapepath", "/home/u/shapes"},
        {"Tolvar", "Late", "from a second block"},
        {"Tolvar", "Last", "no line end"},
        {"", "orphan", "<default>"},
        {"Tolvar", "orphan", "<default>"},
        {"Missing", "PosMain", "<default>"},
        {"Tolvar", "; comment", "<default>"},
    };
    for (const auto& c : cases) EXPECT_EQ(get(c.section, c.key), c.value) << c.section << "/" << c.key;
}

TEST_F(Profile, MissingOrUnreadableFileGivesDefaults) {
    EXPECT_EQ(get("S", "k"), "<default>");
    EXPECT_EQ(plat::profile_get_int("S", "k", 42, path), 42);
    EXPECT_EQ(plat::profile_get_string("S", "k", "d", dir), "d");  // a directory is no settings file
    EXPECT_FALSE(plat::profile_write_string("S", "k", "v", dir));
    // An empty path is treated like a missing file.
    EXPECT_EQ(plat::profile_get_string("S", "k", "d", ""), "d");
}

TEST_F(Profile, Integers) {
    write_file(
        "[N]\nplain=12\nneg=-7\nplus=+5\ntail=12abc\nword=abc\nempty=\nbig=99999999999\nsmall=-99999999999\n"
        "gap=- 5\nmax=2147483647\nover=2147483648\nmin=-2147483648\n");
    // The default of -99 appears just for the missing key; a key that is present but holds no
    // number gives 0. Leading digits count, so "12abc" gives 12, while "- 5" gives 0 because a
    // blank follows the sign. Values out of range stop at the limits: 2147483648 is one too many
    // and gives INT32_MAX.
    const std::pair<const char*, int32_t> cases[] = {
        {"plain", 12},     {"neg", -7},        {"plus", 5},          {"tail", 12},
        {"word", 0},       {"empty", 0},       {"big", INT32_MAX},   {"small", INT32_MIN},
        {"gap", 0},        {"max", INT32_MAX}, {"over", INT32_MAX},  {"min", INT32_MIN},
        {"missing", -99},
    };
    for (const auto& [key, value] : cases) EXPECT_EQ(plat::profile_get_int("n", key, -99, path), value) << key;
}

TEST_F(Profile, RewriteKeepsEverythingElse) {
    write_file(
        "; settings\n"
        "\n"
        "[Tolvar]\n"
        "PosMain = 1 2 3 4\n"
        "NoEquals\n"
        "Other=x\n"
        "\n"
        "[IShapes]\n"
        "IShapePath=/a\n");
    // The key is found without regard to case, and the line keeps its own spelling and the blanks
    // around "=": just the value after "PosMain = " changes.
    ASSERT_TRUE(plat::profile_write_string("tolvar", "POSMAIN", "5 6 7 8", path));
    // A new key goes after the last non-blank line of its section, so the blank line before
    // [IShapes] still separates the two.
    ASSERT_TRUE(plat::profile_write_string("Tolvar", "New", "v", path));
    // A section that does not exist yet is added at the end of the file, after a blank line.
    ASSERT_TRUE(plat::profile_write_string("Film", "Speed", "70", path));
    // The input had bare \n; a rewrite ends each line with \r\n, including the lines it did not
    // otherwise touch.
    EXPECT_EQ(read_file(),
              "; settings\r\n"
              "\r\n"
              "[Tolvar]\r\n"
              "PosMain = 5 6 7 8\r\n"
              "NoEquals\r\n"
              "Other=x\r\n"
              "New=v\r\n"
              "\r\n"
              "[IShapes]\r\n"
              "IShapePath=/a\r\n"
              "\r\n"
              "[Film]\r\n"
              "Speed=70\r\n");
    EXPECT_EQ(get("TOLVAR", "posmain"), "5 6 7 8");
    EXPECT_EQ(get("film", "speed"), "70");
    EXPECT_EQ(get("IShapes", "IShapePath"), "/a");
}

TEST_F(Profile, WritesWhereTheKeyBelongs) {
    struct Case {
        const char* before;
        const char* section;
        const char* key;
        const char* after;
    };
    // Each row stores "v" under the key. With two [S] blocks, "c" is in neither and goes to the
    // end of the first, while "b" is found in the second and replaced there. An empty file gets no
    // blank line before its new section.
    const Case cases[] = {
        {"", "S", "k", "[S]\r\nk=v\r\n"},
        {"[S]\nk=1\nK=2\n", "s", "K", "[S]\r\nk=v\r\nK=2\r\n"},  // the first duplicate is replaced
        {"[S]\n\n[T]\nx=1\n", "S", "k", "[S]\r\nk=v\r\n\r\n[T]\r\nx=1\r\n"},
        {"[S]\na=1\n[T]\n[S]\nb=2\n", "S", "c", "[S]\r\na=1\r\nc=v\r\n[T]\r\n[S]\r\nb=2\r\n"},
        {"[S]\na=1\n[T]\n[S]\nb=2\n", "S", "b", "[S]\r\na=1\r\n[T]\r\n[S]\r\nb=v\r\n"},
        {"top=1\n", "S", "k", "top=1\r\n\r\n[S]\r\nk=v\r\n"},
        {"\xEF\xBB\xBF[S]\nk=1\n", "S", "k", "\xEF\xBB\xBF[S]\r\nk=v\r\n"},  // a UTF-8 mark before the first section
    };
    for (const Case& c : cases) {
        write_file(c.before);
        // The rows reuse one path, so state from the previous row is dropped before the next
        // write.
        plat::profile_reset();
        ASSERT_TRUE(plat::profile_write_string(c.section, c.key, "v", path)) << c.before;
        EXPECT_EQ(read_file(), c.after) << c.before;
        EXPECT_EQ(get(c.section, c.key), "v") << c.before;
    }
    std::filesystem::remove(path);
    plat::profile_reset();
    // Writing creates a missing file but not missing folders, so this reports failure.
    EXPECT_FALSE(plat::profile_write_string("S", "k", "v", dir + "/no/such/folder/x.ini"));
}

TEST_F(Profile, LongValuesRoundTrip) {
    std::string longValue(10000, 'x');
    // Puts a blank at every 97th place, index 0 included, to show that blanks inside a long value
    // survive.
    for (size_t i = 0; i < longValue.size(); i += 97) longValue[i] = ' ';
    // Blanks at the ends of a value are trimmed on reading, so both ends must be something else
    // for the comparison to hold.
    longValue.front() = longValue.back() = 'y';
    ASSERT_TRUE(plat::profile_write_string("S", "long", longValue, path));
    // A second write has to read the long line and write it out again, which would show a line cut
    // at some fixed length.
    ASSERT_TRUE(plat::profile_write_string("S", "after", "1", path));
    plat::profile_reset();
    EXPECT_EQ(get("S", "long"), longValue);
    EXPECT_EQ(get("S", "after"), "1");
}

TEST_F(Profile, RefusesWhatCannotBeStoredOnOneLine) {
    write_file("[S]\nk=old\n");
    // Each row would read back as something else: a line break splits the entry, "=" in a key
    // moves the split, a leading ";" makes a comment, a bracket makes or cuts a header, and an
    // empty name cannot be looked up.
    const struct {
        const char* section;
        const char* key;
        const char* value;
    } bad[] = {
        {"S", "k", "two\nlines"}, {"S", "k", "cr\r"}, {"S", "a=b", "v"}, {"S", "", "v"},
        {"S", "[k]", "v"},        {"S]", "k", "v"},    {"", "k", "v"},   {"S", "; k", "v"},
    };
    for (const auto& c : bad) EXPECT_FALSE(plat::profile_write_string(c.section, c.key, c.value, path)) << c.key;
    // The bare \n endings show that nothing was rewritten, since a successful write would have
    // turned them into \r\n.
    EXPECT_EQ(read_file(), "[S]\nk=old\n");
}

TEST_F(Profile, InterruptedWriteLeavesTheOldFileWhole) {
    const std::string old = "; mine\n[S]\nk=old\nother=1\n";
    write_file(old);
    ::chmod(path.c_str(), 0640);
    EXPECT_EQ(get("S", "k"), "old");

    std::string seenInTemp;
    // The hook gets the path of the finished temporary file just before it would replace the old
    // one; returning false abandons the replacement.
    plat::profile_set_before_rename_hook([&](const std::string& temp) {
        std::ifstream in(temp, std::ios::binary);
        std::stringstream s;
        s << in.rdbuf();
        seenInTemp = s.str();
        return false;  // as if the machine stopped here
    });
    EXPECT_FALSE(plat::profile_write_string("S", "k", "new", path));
    EXPECT_EQ(seenInTemp, "; mine\r\n[S]\r\nk=new\r\nother=1\r\n");  // the temporary file was complete
    EXPECT_EQ(read_file(), old);
    EXPECT_EQ(files_in_dir(), 1u);  // no temporary file left behind
    // The failed write must not linger in memory either: a read still gives the value on disk.
    EXPECT_EQ(get("S", "k"), "old");

    plat::profile_set_before_rename_hook({});
    ASSERT_TRUE(plat::profile_write_string("S", "k", "new", path));
    EXPECT_EQ(get("S", "k"), "new");
    EXPECT_EQ(files_in_dir(), 1u);
    struct stat st {};
    ASSERT_EQ(::stat(path.c_str(), &st), 0);
    // The mask drops the file type bits and leaves the permissions, to compare with the 0640 set
    // above.
    EXPECT_EQ(st.st_mode & 0777, 0640u);  // the old file's permissions carry over
}

TEST_F(Profile, BatchWritesOnceAtTheEnd) {
    write_file("[S]\nk=old\n");
    int renames = 0;
    // Counts the call and returns true in one expression, so the rename goes ahead.
    plat::profile_set_before_rename_hook([&](const std::string&) { return ++renames > 0; });
    plat::profile_batch_begin(path);
    EXPECT_TRUE(plat::profile_write_string("S", "k", "new", path));
    EXPECT_TRUE(plat::profile_write_string("T", "a", "1", path));
    // A refused write reports false at once but does not spoil the batch, whose other two writes
    // are still stored.
    EXPECT_FALSE(plat::profile_write_string("S", "bad=key", "x", path));
    EXPECT_EQ(get("S", "k"), "old");  // not on the disk yet
    EXPECT_EQ(renames, 0);
    EXPECT_TRUE(plat::profile_batch_end());
    // Two accepted writes, one replacement of the file.
    EXPECT_EQ(renames, 1);
    EXPECT_EQ(read_file(), "[S]\r\nk=new\r\n\r\n[T]\r\na=1\r\n");

    // Keys added during a batch are found by the writes after them.
    std::filesystem::remove(path);
    plat::profile_set_before_rename_hook({});
    plat::profile_batch_begin(path);
    plat::profile_write_string("S", "a", "1", path);
    plat::profile_write_string("S", "b", "2", path);
    // Must find the "a" added two lines up, although no file exists yet; otherwise the result
    // would hold two "a" lines.
    plat::profile_write_string("S", "a", "3", path);
    EXPECT_TRUE(plat::profile_batch_end());
    EXPECT_EQ(read_file(), "[S]\r\na=3\r\nb=2\r\n");
    write_file("[S]\r\nk=new\r\n");

    // A batch that fails at the end leaves the old file whole.
    plat::profile_set_before_rename_hook([](const std::string&) { return false; });
    plat::profile_batch_begin(path);
    plat::profile_write_string("S", "k", "lost", path);
    // Inside a batch the disk is not touched, so a failed replacement shows up here and not at the
    // single writes.
    EXPECT_FALSE(plat::profile_batch_end());
    EXPECT_EQ(get("S", "k"), "new");
}

TEST_F(Profile, ChangesMadeByOthersAreSeen) {
    write_file("[S]\nk=1\n");
    EXPECT_EQ(get("S", "k"), "1");
    // No profile_reset comes between, so the change has to be noticed by the next read itself.
    write_file("[S]\nk=changed\n");
    EXPECT_EQ(get("S", "k"), "changed");
    ASSERT_TRUE(plat::profile_write_string("S", "j", "2", path));
    // The write built on the file's present contents; starting from those read earlier would have
    // brought back k=1.
    EXPECT_EQ(read_file(), "[S]\r\nk=changed\r\nj=2\r\n");
    std::filesystem::remove(path);
    EXPECT_EQ(get("S", "k"), "<default>");
}

// Environment variables belong to the whole process, so this fixture saves the two it changes and
// restores them for later tests.
class ConfigDirectory : public ::testing::Test {
protected:
    void SetUp() override {
        save("XDG_CONFIG_HOME", xdg, hadXdg);
        save("HOME", home, hadHome);
    }
    void TearDown() override {
        restore("XDG_CONFIG_HOME", xdg, hadXdg);
        restore("HOME", home, hadHome);
    }
    // The flag keeps "unset" apart from "set to an empty string". The text is copied because a
    // later setenv may invalidate the pointer from getenv.
    static void save(const char* name, std::string& value, bool& had) {
        const char* v = std::getenv(name);
        had = v != nullptr;
        value = v ? v : "";
    }
    static void restore(const char* name, const std::string& value, bool had) {
        if (had) ::setenv(name, value.c_str(), 1);
        else ::unsetenv(name);
    }
    std::string xdg, home;
    bool hadXdg = false, hadHome = false;
};

TEST_F(ConfigDirectory, FollowsXdgThenHome) {
    ::setenv("HOME", "/home/someone", 1);
    ::setenv("XDG_CONFIG_HOME", "/tmp/cfg", 1);
    EXPECT_EQ(plat::config_directory(), "/tmp/cfg/zolt");
    ::setenv("XDG_CONFIG_HOME", "relative/cfg", 1);  // not absolute: ignored
    EXPECT_EQ(plat::config_directory(), "/home/someone/.config/zolt");
    ::unsetenv("XDG_CONFIG_HOME");
    EXPECT_EQ(plat::config_directory(), "/home/someone/.config/zolt");

    char dirTemplate[] = "/tmp/zolt_cfg_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    // Neither "deeper" nor "zolt" exists yet, so two levels have to be created below the temporary
    // directory.
    std::string base = std::string(dirTemplate) + "/deeper";
    ::setenv("XDG_CONFIG_HOME", base.c_str(), 1);
    EXPECT_TRUE(plat::ensure_config_directory());
    EXPECT_TRUE(std::filesystem::is_directory(base + "/zolt"));
    EXPECT_TRUE(plat::ensure_config_directory());  // already there
    std::filesystem::remove_all(dirTemplate);
}

}  // namespace
