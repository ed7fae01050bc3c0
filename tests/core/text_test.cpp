/*
 * Checks the text helpers: splitting lines into words, taking paths apart and joining them,
 * comparing without case, trimming, number formats, clamps, and reading and writing streams. Most
 * tests walk a table of inputs and expected results, and prefill the outputs with stale text so
 * that a function that forgets to clear them is caught. The smoothed random numbers, the log file
 * and the random generator are shared state, which the tests using them reset or close again.
 */
#include <chrono>
#include <climits>
#include <cstdio>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <gtest/gtest.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <string>
#include <tuple>
#include <unistd.h>
#include <vector>

#include "core/log.h"
#include "core/random.h"
#include "core/text.h"

namespace {

// Words are numbered from 1; 0 and negative numbers answer an empty word.
struct WordCase {
    const char* line;
    int16_t n;
    const char* word;
};

TEST(GetLineWord, WordRule) {
    // Runs of separators count as one, so word 2 of "a,,b" is "b". Quotes keep blanks and
    // punctuation together, and an empty pair still counts as a word: in the line "" next, word 2
    // is next. Path characters and bytes above 127 belong to words.
    const WordCase cases[] = {
        {"", 1, ""},
        {" \t  ", 1, ""},
        {"name \"ab cd!\" 12", 1, "name"},
        {"name \"ab cd!\" 12", 2, "ab cd!"},
        {"name \"ab cd!\" 12", 3, "12"},
        {"name \"ab cd!\" 12", 4, ""},
        {"a=b", 1, "a"},
        {"a=b", 2, "b"},
        {"a,,b", 2, "b"},
        {"[x] (y)", 2, "y"},
        {"abc\"def\"", 2, "def"},  // the quote after abc only ends abc
        {"abc\"def\"", 3, ""},
        {"\"a\"\"b\"", 2, "b"},
        {"x \"runs to the end", 2, "runs to the end"},
        {"\"\" next", 1, ""},
        {"\"\" next", 2, "next"},
        {"C:\\DIR\\PIC.TIF /home/u/p-q_r.tif", 1, "C:\\DIR\\PIC.TIF"},
        {"C:\\DIR\\PIC.TIF /home/u/p-q_r.tif", 2, "/home/u/p-q_r.tif"},
        {"<a>;b", 1, "<a>"},
        {"/home/jos\xC3\xA9/pic.tif 3", 1, "/home/jos\xC3\xA9/pic.tif"},
        {"one two", 0, ""},
        {"one two", -1, ""},
    };
    for (const WordCase& c : cases) {
        std::string out = "stale";
        int16_t length = get_line_word(out, c.line, c.n);
        EXPECT_EQ(out, c.word) << "line [" << c.line << "] word " << c.n;
        // The returned length must match the text, which makes it 0 when there is no such word.
        EXPECT_EQ(length, static_cast<int16_t>(out.size())) << "line [" << c.line << "] word " << c.n;
    }
}

// The parts as split_path returns them: no separator at the end of the directory unless it is the
// root, and no dot in front of the extension.
struct SplitCase {
    const char* path;
    const char* directory;
    const char* name;
    const char* extension;
};

TEST(Paths, SplitPath) {
    // Both kinds of slash end a directory, and only the last dot of the file name starts the
    // extension, so C:\DIR.X\PIC has none. A colon separates only after a single leading drive
    // letter. C:\PIC.TIF and C:NAME.TIF both give the directory "C:", so that difference is lost.
    const SplitCase cases[] = {
        {"", "", "", ""},
        {"PIC", "", "PIC", ""},
        {"PIC.TAR.GZ", "", "PIC.TAR", "GZ"},
        {"C:\\IMAGES\\PIC.TIF", "C:\\IMAGES", "PIC", "TIF"},
        {"C:\\DIR.X\\PIC", "C:\\DIR.X", "PIC", ""},
        {"C:NAME.TIF", "C:", "NAME", "TIF"},
        {"C:\\PIC.TIF", "C:", "PIC", "TIF"},
        {"/home/u/pic.tif", "/home/u", "pic", "tif"},
        {"/pic.tif", "/", "pic", "tif"},
        {"\\pic.tif", "\\", "pic", "tif"},
        {"mixed/dir\\sub/pic.tif", "mixed/dir\\sub", "pic", "tif"},
        {"/a/v1.2/", "/a/v1.2", "", ""},
        {"/a/b:c.tif", "/a", "b:c", "tif"},  // a colon is a name character here
        {"ab:c.tif", "", "ab:c", "tif"},
        {"dir/PIC[clone].TIF", "dir", "PIC[clone]", "TIF"},
        {"dir/.hidden", "dir", "", "hidden"},
    };
    for (const SplitCase& c : cases) {
        std::string d = "x", n = "x", e = "x";
        split_path(d, n, e, c.path);
        EXPECT_EQ(d, c.directory) << c.path;
        EXPECT_EQ(n, c.name) << c.path;
        EXPECT_EQ(e, c.extension) << c.path;
    }

    // A directory of 5000 characters must come back whole, which rules out a fixed-size path
    // buffer.
    std::string longDir(5000, 'd');
    // Starts at 100 and ends at 4900, so the text neither begins nor ends with a slash and can be
    // compared unchanged.
    for (size_t i = 100; i < longDir.size(); i += 100) longDir[i] = '/';
    std::string d, n, e;
    split_path(d, n, e, longDir + "/pic.v2.tif");
    EXPECT_EQ(d, longDir);
    EXPECT_EQ(n, "pic.v2");
    EXPECT_EQ(e, "tif");
}

TEST(Paths, BuildPath) {
    struct Case {
        const char* directory;
        const char* name;
        const char* extension;
        const char* path;
    };
    // The name is cut at the first bracket or blank, so "my pic" becomes "my". A slash is added
    // only if the directory does not end in one of either kind, and a dot only if the extension is
    // not empty and lacks its own.
    const Case cases[] = {
        {"C:\\DIR", "PIC[clone]", "TIF", "C:\\DIR/PIC.TIF"},
        {"C:\\DIR.V2", "PIC", "TIF", "C:\\DIR.V2/PIC.TIF"},
        {"", "PIC", "", "PIC"},
        {"/home/u/", "pic", ".tif", "/home/u/pic.tif"},
        {"dir\\", "a]b", "x", "dir\\a.x"},
        {"/home/u", "my pic", "tif", "/home/u/my.tif"},
        {"/", "pic", "tif", "/pic.tif"},
        {"C:", "PIC", "TIF", "C:/PIC.TIF"},
        {"d", "", "", "d/"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(build_path(c.directory, c.name, c.extension), c.path) << c.directory << " + " << c.name;
}

// Compares the parts and not the text, because the joining slash may change: C:\DIR\PIC.TIF is
// rebuilt as C:\DIR/PIC.TIF, which still splits into the same three parts.
TEST(Paths, SplitThenBuildGivesThePathBack) {
    for (const char* path : {"/home/u/pic.tif", "/pic.tif", "rel/dir.v2/pic", "C:\\DIR\\PIC.TIF", "pic.tif"}) {
        std::string d, n, e;
        split_path(d, n, e, path);
        std::string rebuilt = build_path(d, n, e);
        std::string d2, n2, e2;
        split_path(d2, n2, e2, rebuilt);
        EXPECT_EQ(std::tie(d2, n2, e2), std::tie(d, n, e)) << path << " -> " << rebuilt;
    }
}

TEST(Paths, PathDirectory) {
    // Unlike split_path, this keeps a drive usable as a directory: C:\PIC.TIF gives "C:\" and
    // C:PIC.TIF gives "C:/".
    const std::pair<const char*, const char*> cases[] = {
        {"C:\\PIC.TIF", "C:\\"}, {"C:PIC.TIF", "C:/"},  {"PIC.TIF", ""},       {"", ""},
        {"/home/u/pic.tif", "/home/u"}, {"/pic.tif", "/"}, {"a/b\\c.tif", "a/b"}, {"/x/a:b.tif", "/x"},
        {"dir.v/", "dir.v"},
    };
    for (const auto& [path, directory] : cases) EXPECT_EQ(path_directory(path), directory) << path;
}

TEST(Paths, FileExists) {
    // mkdtemp writes the generated name over the X's, so this has to be a writable array and not a
    // pointer to a literal.
    char dirTemplate[] = "/tmp/zolt_text_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    std::string dir = dirTemplate;
    std::string file = dir + "/a.tif";
    std::FILE* f = std::fopen(file.c_str(), "wb");
    ASSERT_NE(f, nullptr);
    std::fclose(f);
    EXPECT_EQ(file_exists(file), 1);
    EXPECT_EQ(file_exists(dir + "/missing.tif"), 0);
    // A directory can be opened on some systems, but it does not count as a file.
    EXPECT_EQ(file_exists(dir), 0);
    EXPECT_EQ(file_exists(""), 0);
    std::filesystem::remove_all(dir);
}

// A FIFO is no file, and asking must not wait for a writer. The question is asked on a thread of
// its own: should it block, the test opens the writing end itself, which frees the waiting open,
// so a regression fails here instead of hanging the run.
TEST(Paths, FileExistsDoesNotWaitOnAFifo) {
    char dirTemplate[] = "/tmp/zolt_text_XXXXXX";
    ASSERT_NE(mkdtemp(dirTemplate), nullptr);
    const std::string dir = dirTemplate;
    const std::string fifo = dir + "/pipe.tif";
    ASSERT_EQ(mkfifo(fifo.c_str(), 0600), 0);
    // launch::async forces a thread of its own; the default policy might put the call off until
    // get and run it on the test's thread.
    std::future<int16_t> answer = std::async(std::launch::async, [&fifo] { return file_exists(fifo); });
    const bool answered = answer.wait_for(std::chrono::seconds(5)) == std::future_status::ready;
    if (!answered) {
        // With O_NONBLOCK this open fails at once if no reader is there, so the rescue cannot
        // block in its turn.
        const int writer = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK);
        if (writer >= 0) ::close(writer);
    }
    EXPECT_TRUE(answered) << "file_exists waited on a FIFO";
    // Waits for the thread to finish, so the directory is removed only after the question has been
    // answered.
    EXPECT_EQ(answer.get(), 0);
    std::filesystem::remove_all(dir);
}

TEST(Comparisons, FoldOnlyLetters) {
    struct Case {
        const char* a;
        const char* b;
        int32_t n;
        // 0 means equal and 1 different, with no hint of the order.
        int16_t same;   // compare_nocase_n
        // The sign is the reverse of strcmp: 1 when a sorts first, -1 when b does.
        int16_t order;  // order_nocase_n
    };
    // '[' and '{' are 32 apart just like a letter pair, so folding by clearing one bit would
    // wrongly make them equal. Byte 0xC3 is 195 and sorts after 'Z' at 90; read as a signed char
    // it would be negative and sort first.
    const Case cases[] = {
        {"abc", "ABC", 3, 0, 0},
        {"abc", "abd", 2, 0, 0},
        {"abc", "ABD", 3, 1, 1},
        {"ab", "abc", 3, 1, 1},   // the shorter text sorts first
        {"abc", "ab", 3, 1, -1},
        {"ab", "AB", 10, 0, 0},   // both ended: equal, whatever n says
        {"a[", "A{", 2, 1, 1},    // no folding beyond a..z
        {"_", "a", 1, 1, -1},     // letters fold to upper case, which sorts below '_'
        {"\xC3\xA9", "z", 1, 1, -1},  // bytes compare unsigned
        {"x", "y", 0, 0, 0},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(compare_nocase_n(c.a, c.b, c.n), c.same) << c.a << " / " << c.b;
        // The count is 16 bits wide here but 32 bits in compare_nocase_n, hence the cast.
        EXPECT_EQ(order_nocase_n(c.a, c.b, static_cast<int16_t>(c.n)), c.order) << c.a << " / " << c.b;
    }
    EXPECT_EQ(order_nocase("abc", "ABD"), 1);
    EXPECT_EQ(order_nocase("ab", "abc"), 1);
    EXPECT_EQ(order_nocase("B", "a"), -1);
    EXPECT_EQ(order_nocase("Same", "sAME"), 0);
    EXPECT_EQ(order_nocase("", ""), 0);
}

TEST(TextEdits, CutTrimPad) {
    std::string t = "a.b.c";
    // Cuts at the first match and answers 1; without a match it answers 0 and changes nothing.
    EXPECT_EQ(cut_at_char(t, '.'), 1);
    EXPECT_EQ(t, "a");
    t = "abc";
    EXPECT_EQ(cut_at_char(t, '.'), 0);
    EXPECT_EQ(t, "abc");

    // Blanks, control characters, '~' and 0x7F are dropped from the end. '}' just below them
    // stays, and so do bytes above 127, or the last letter of a UTF-8 word would be damaged.
    const std::pair<const char*, const char*> trims[] = {
        {"abc  ~", "abc"}, {"abc\t\r\n", "abc"}, {"   ", ""}, {"", ""}, {"a}", "a}"},
        {"a\x7F", "a"},   {"x~~ ~", "x"},      {"caf\xC3\xA9", "caf\xC3\xA9"},
    };
    for (const auto& [in, out] : trims) {
        std::string s = in;
        trim_trailing(s);
        EXPECT_EQ(s, out) << "[" << in << "]";
    }

    t = "ab";
    EXPECT_EQ(pad_to_length(t, 5), 5);
    EXPECT_EQ(t, "ab   ");
    t = "abcdef";
    // Padding never shortens, and the answer is the length asked for, not the real length of 6.
    EXPECT_EQ(pad_to_length(t, 3), 3);
    EXPECT_EQ(t, "abcdef");

    std::string first = "x", second = "x";
    // Each row is the input, the first line and the last one. With three lines the middle is
    // dropped: "A\nB\nC" gives "A" and "C".
    const std::vector<std::vector<std::string>> lines = {
        {"", "", ""}, {"One", "One", ""}, {"One\nTwo", "One", "Two"}, {"A\nB\nC", "A", "C"}, {"\nB", "", "B"}};
    for (const auto& c : lines) {
        split_two_lines(first, second, c[0]);
        EXPECT_EQ(first, c[1]) << c[0];
        EXPECT_EQ(second, c[2]) << c[0];
    }
}

TEST(Multiselect, TakesNamesAfterTheirDirectory) {
    // An empty list still counts as one word.
    EXPECT_EQ(count_words(""), 1);
    EXPECT_EQ(count_words("/home/u a.tif b.tif"), 3);

    struct Case {
        const char* list;
        int32_t index;
        const char* path;
        int32_t answer;
    };
    // Entry 0 is the directory and the names follow it. An answer of 1 says that the index named a
    // directory and the next entry was taken instead: in "/d1 a /d2 b" index 2 is /d2, which gives
    // /d2/b. A name is joined to the nearest directory before it.
    const Case cases[] = {
        {"/home/u a.tif b.tif c.tif", 0, "/home/u/a.tif", 1},  // entry 0 was the directory
        {"/home/u a.tif b.tif c.tif", 1, "/home/u/a.tif", 0},
        {"/home/u a.tif b.tif c.tif", 3, "/home/u/c.tif", 0},
        {"/home/u a.tif b.tif c.tif", 9, "/home/u/c.tif", 0},  // past the end: the last entry
        {"/d1 a /d2 b", 2, "/d2/b", 1},
        {"C:\\PICS A.TIF", 1, "C:\\PICS/A.TIF", 0},
        {"C: A.TIF", 1, "C:/A.TIF", 0},
        {"/ a.tif", 1, "/a.tif", 0},
        {"/d ab:c", 1, "/d/ab:c", 0},  // a colon after the first letter is no drive
    };
    for (const Case& c : cases) {
        std::string out = "stale";
        EXPECT_EQ(multiselect_file_name(out, c.list, c.index), c.answer) << c.list << " @" << c.index;
        EXPECT_EQ(out, c.path) << c.list << " @" << c.index;
    }
}

TEST(Numbers, FormatThousandsAndKilobytes) {
    // INT64_MIN has no positive counterpart in 64 bits, so simply negating it before grouping the
    // digits would overflow.
    const std::pair<int64_t, const char*> thousands[] = {
        {0, "0"},          {999, "999"},           {1000, "1,000"},
        {100000, "100,000"}, {1234567, "1,234,567"}, {INT32_MAX, "2,147,483,647"},
        {17179869184LL, "17,179,869,184"}, {-1234, "-1,234"}, {INT64_MIN, "-9,223,372,036,854,775,808"},
    };
    for (const auto& [value, text] : thousands) EXPECT_EQ(format_thousands(value), text);

    const std::pair<int64_t, const char*> kilobytes[] = {
        {1536, "( 1.4 k)"}, {0, "( 0.0 k)"}, {1023, "( 0.9 k)"}, {1024 * 1234, "( 1,234.0 k)"}};
    for (const auto& [value, text] : kilobytes) EXPECT_EQ(format_kilobytes(value), text);
}

TEST(Numbers, ClampsAndArithmetic) {
    // With the limits crossed, 15 is not below 10 but is above 3, so the result is 3.
    EXPECT_EQ(clamp_long(15, 10, 3), 3);
    EXPECT_EQ(clamp_long(5, 10, 3), 10);  // the low limit is tested first
    EXPECT_EQ(clamp_long(7, 0, 10), 7);
    EXPECT_EQ(clamp_byte(-1), 0);
    EXPECT_EQ(clamp_byte(256), 255);
    EXPECT_EQ(clamp_byte(128), 128);
    EXPECT_EQ(clamp_percent(-5), 0);
    EXPECT_EQ(clamp_percent(101), 100);
    EXPECT_EQ(abs_long(-5), 5);
    // The positive value does not fit in 32 bits, so the lowest number comes back unchanged and
    // callers can still see a negative result.
    EXPECT_EQ(abs_long(INT32_MIN), INT32_MIN);
    EXPECT_EQ(nonzero_long(0), 1);
    EXPECT_EQ(nonzero_long(-3), -3);
    EXPECT_EQ(square_long(-3), 9);
    EXPECT_EQ(square_long(46341), -2147479015);  // 2147488281 wrapped
    // Rounds to the nearest root: 6 has 2.45 and gives 2, 7 has 2.65 and gives 3. Negative input
    // gives 0.
    const std::pair<int32_t, int32_t> roots[] = {{0, 0}, {2, 1}, {3, 2}, {6, 2}, {7, 3}, {INT32_MAX, 46341}, {-4, 0}};
    for (const auto& [v, root] : roots) EXPECT_EQ(sqrt_nearest_long(v), root) << v;
    EXPECT_EQ(within_ten(5, -5), 1);
    EXPECT_EQ(within_ten(0, 11), 0);
    EXPECT_EQ(within_ten(0, -11), 0);
    EXPECT_EQ(within_ten(-32768, 32767), 1);  // the 16-bit difference wraps to 1

    double* stored = store_nonzero_double(0.0);
    EXPECT_EQ(*stored, 0.0001);
    // Both calls return the same address, so a second call overwrites the value the first pointer
    // refers to.
    EXPECT_EQ(store_nonzero_double(2.5), stored);
    EXPECT_EQ(*stored, 2.5);
}

TEST(Numbers, SmoothedRandomAveragesTheNewestDraws) {
    // Clears the history of earlier draws, which would otherwise enter the averages.
    text_reset();
    random_seed(1);  // draws 41, 18467, 6334, 26500
    EXPECT_EQ(smoothed_random(100, 1), 41 * 100 / 32767);
    EXPECT_EQ(smoothed_random(100, 1), 18467 * 100 / 32767);
    // Each call draws once and then averages the newest n draws with whole-number division: 24842
    // / 3 = 8280, and 8280 * 100 / 32767 = 25.
    EXPECT_EQ(smoothed_random(100, 3), (6334 + 18467 + 41) / 3 * 100 / 32767);
    EXPECT_EQ(smoothed_random(100, 10), (26500 + 6334 + 18467 + 41) / 10 * 100 / 32767);  // zeros averaged in

    text_reset();
    random_seed(1);
    // A range of 32767 cancels the scaling, so the bare average shows: (41 + 0) / 2 = 20.
    EXPECT_EQ(smoothed_random(32767, 2), 41 / 2);
    EXPECT_EQ(smoothed_random(32767, 0), 18467);  // n below 1 counts as 1
    EXPECT_EQ(smoothed_random(32767, 99), (6334 + 18467 + 41) / 10);  // above 10 as 10
    // Leaves neither the history nor the seed behind for later tests.
    text_reset();
    random_reset();
}

// Offers a temporary file of 1000 bytes in which byte i holds i modulo 256, so near the start a
// byte read back tells its own position.
class Streams : public ::testing::Test {
protected:
    void SetUp() override {
        file = std::tmpfile();
        ASSERT_NE(file, nullptr);
        std::vector<unsigned char> bytes(1000);
        for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<unsigned char>(i);
        ASSERT_EQ(stream_write(file, bytes.data(), 1000), 1000);
    }
    void TearDown() override {
        // TearDown also runs when SetUp has failed, so the file may be null.
        if (file) std::fclose(file);
        if (logFile) std::fclose(logFile);
        // logFile is global; a closed pointer left in it would be used by the next failure that
        // logs.
        logFile = nullptr;
    }
    std::FILE* file = nullptr;
};

TEST_F(Streams, SeekReadAndWrite) {
    EXPECT_EQ(stream_seek(file, 2, 0), 1000);  // the end answers the length
    // The second argument is the origin: 0 the start, 1 the current position, 2 the end. The
    // answer is the new position counted from the start.
    EXPECT_EQ(stream_seek(file, 0, 10), 10);
    EXPECT_EQ(stream_seek(file, 1, 5), 15);
    unsigned char got[3] = {};
    EXPECT_EQ(stream_read(file, got, 3), 3);
    EXPECT_EQ(got[0], 15);
    EXPECT_EQ(got[2], 17);
    EXPECT_EQ(stream_seek(file, 2, -2), 998);
    EXPECT_EQ(stream_read(file, got, 3), 2);  // only two bytes left
    // A negative count and a null stream both read nothing and answer 0.
    EXPECT_EQ(stream_read(file, got, -1), 0);
    EXPECT_EQ(stream_read(nullptr, got, 3), 0);
}

TEST_F(Streams, FailedSeekAnswersMinusOneAndLogs) {
    logFile = std::tmpfile();
    ASSERT_NE(logFile, nullptr);
    EXPECT_EQ(stream_seek(file, 0, 40), 40);
    // Before the start of the file, and in the next call an unknown origin: both must fail.
    EXPECT_EQ(stream_seek(file, 0, -1), -1);
    EXPECT_EQ(stream_seek(file, 3, 0), -1);
    EXPECT_EQ(stream_seek(file, 1, 0), 40);  // the failed seeks left the position alone

    // The same stream was just written to, and C requires a reposition before reading from it.
    std::rewind(logFile);
    char text[256] = {};
    size_t n = std::fread(text, 1, sizeof text - 1, logFile);
    std::string expected = "FileSeek failure: handle " + std::to_string(fileno(file)) + " option 0 offset -1\n" +
                           "FileSeek failure: handle " + std::to_string(fileno(file)) + " option 3 offset 0\n";
    EXPECT_EQ(std::string(text, n), expected);

    std::fclose(logFile);
    // Cleared right after closing, so that neither the next seek nor TearDown touches the closed
    // file.
    logFile = nullptr;
    EXPECT_EQ(stream_seek(file, 0, -1), -1);  // without a log, nothing to write and no crash
}

}  // namespace
