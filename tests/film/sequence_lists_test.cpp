// The sequential file lists: insertion, slots and growth of one list, the "MotSList" dialog
// driven as a person would (several files with blanks in their names, "Use Previous", removal,
// Show path, switching lists), and list files: a round trip of long and non-ASCII paths, and
// broken files refused with the list left as it was.
#include <gtest/gtest.h>

#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <functional>
#include <fstream>
#include <sstream>
#include <string>
#include <tuple>
#include <vector>

#include "core/dialog_run.h"
#include "core/memory.h"
#include "core/state.h"
#include "film/sequence_lists.h"
#include "film/state.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/dialogs_sequence.h"
#include "tests/film/film_test.h"

namespace hl = plat::headless;
using filmtest::told;

namespace {

using namespace sequential_lists_ids;

std::vector<std::string> entries_of(const SequenceList& list) {
    std::vector<std::string> out;
    for (int32_t i = 0; i < list.count; ++i) out.emplace_back(list.entries[i] ? list.entries[i] : "<null>");
    return out;
}

std::vector<std::string> rows_of(plat::Hwnd dialog, uint32_t id) {
    std::vector<std::string> out;
    const int64_t count = plat::send_dlg_item_message(dialog, id, plat::LB_GETCOUNT);
    for (int64_t i = 0; i < count; ++i) {
        std::string text;
        plat::send_dlg_item_message(dialog, id, plat::LB_GETTEXT, uint64_t(i), plat::out_param(&text));
        out.push_back(text);
    }
    return out;
}

class SequenceLists : public filmtest::FilmTest {
protected:
    void SetUp() override {
        FilmTest::SetUp();
        register_sequence_dialogs();
        dir_ = std::filesystem::temp_directory_path() /
               ("zolt_seqlists_" + std::to_string(::getpid()) + "_" +
                ::testing::UnitTest::GetInstance()->current_test_info()->name());
        std::filesystem::remove_all(dir_);
        std::filesystem::create_directories(dir_);
        ASSERT_EQ(seq_alloc_slot_lists(), 0);
    }
    void TearDown() override {
        seq_free_slot_lists();
        seq_free_target_list();
        std::filesystem::remove_all(dir_);
        FilmTest::TearDown();
    }

    // workingList := these entries.
    static void fill_working(const std::vector<std::string>& paths) {
        for (const std::string& p : paths) ASSERT_EQ(seqlist_insert_after(film.workingList.count, p), 0);
    }
    std::string path(const std::string& name) const { return (dir_ / name).string(); }
    std::string write(const std::string& name, const std::string& bytes) const {
        std::ofstream(path(name), std::ios::binary) << bytes;
        return path(name);
    }
    std::string read(const std::string& file) const {
        std::ifstream in(file, std::ios::binary);
        std::stringstream all;
        all << in.rdbuf();
        return all.str();
    }
    // Opens "MotSList" for the kind; the responder acts and presses OK.
    void run_lists(int16_t kind, const std::function<void(plat::Hwnd)>& act) {
        film.seqListKind = kind;
        hl::respond_to_dialog("MotSList", [&](plat::Hwnd d) {
            act(d);
            hl::press(d, 1);
        });
        EXPECT_EQ(run_main_dialog("MotSList", SMOTION), 1);
    }

    std::filesystem::path dir_;
};

// ---- One list -----------------------------------------------------------------------------------

// Guards the insertion rule: after the entry given, at it when it is empty, appended past the end.
TEST_F(SequenceLists, InsertionGoesAfterTheEntryGivenOrAppends) {
    film.totalFrames = 7;
    struct Case {
        const char* what;
        int32_t index;
        std::vector<std::string> after;
    };
    // Each case starts from [a, b, c].
    const Case cases[] = {
        {"after the first", 0, {"a", "new", "b", "c"}},
        {"after the last", 2, {"a", "b", "c", "new"}},
        {"a negative index counts as 0", -5, {"a", "new", "b", "c"}},
        {"an index beyond the count appends", 40, {"a", "b", "c", "new"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        seq_free_target_list();
        film.workingList = SequenceList{};
        fill_working({"a", "b", "c"});
        EXPECT_EQ(film.workingList.capacity, 7 + 32) << "the first array has totalFrames + 32 slots";
        ASSERT_EQ(seqlist_insert_after(c.index, "new"), 0);
        EXPECT_EQ(entries_of(film.workingList), c.after);
        film.targetList = film.workingList;  // freed by the next round's seq_free_target_list
    }
}

// Guards "Specify File" on an empty list: the empty slot made for the selection takes the first
// file instead of leaving an empty entry before it.
TEST_F(SequenceLists, AnEnsuredEmptySlotTakesTheFirstInsertion) {
    film.workingList = SequenceList{};
    ASSERT_EQ(seqlist_ensure_slot(0), 0);
    EXPECT_EQ(film.workingList.count, 0);
    ASSERT_NE(film.workingList.entries[0], nullptr);
    const char* slotText = film.workingList.entries[0];
    ASSERT_EQ(seqlist_insert_after(0, "one"), 0);
    ASSERT_EQ(seqlist_insert_after(0, "two"), 0);
    EXPECT_EQ(entries_of(film.workingList), (std::vector<std::string>{"one", "two"}));
    EXPECT_EQ(film.workingList.entries[0], slotText) << "the slot's own text is reused";

    // A slot far beyond the capacity grows the array to (index + 16) x 2; the count stays.
    ASSERT_EQ(seqlist_ensure_slot(500), 0);
    EXPECT_EQ(film.workingList.capacity, (500 + 16) * 2);
    EXPECT_EQ(entries_of(film.workingList), (std::vector<std::string>{"one", "two"}));
    film.targetList = film.workingList;
}

// Guards growth at a full array: every entry moves over in order, nothing is lost or leaked.
TEST_F(SequenceLists, AFullArrayGrowsKeepingItsEntries) {
    film.totalFrames = 2;  // 34 slots
    film.workingList = SequenceList{};
    std::vector<std::string> wanted;
    for (int i = 0; i < 34; ++i) wanted.push_back("f" + std::to_string(i));
    fill_working(wanted);
    EXPECT_EQ(film.workingList.capacity, 34);
    ASSERT_EQ(seqlist_insert_after(0, "g"), 0);
    EXPECT_EQ(film.workingList.capacity, (34 + 16) * 2);
    wanted.insert(wanted.begin() + 1, "g");
    EXPECT_EQ(entries_of(film.workingList), wanted);

    // Removal keeps the order of the rest; the last entry's removal leaves the others.
    seqlist_remove(1);
    seqlist_remove(999);  // held to the last entry
    wanted.erase(wanted.begin() + 1);
    wanted.pop_back();
    EXPECT_EQ(entries_of(film.workingList), wanted);
    film.targetList = film.workingList;
    film.workingList = SequenceList{};
    const int64_t before = memPlacesInUse;
    seq_free_target_list();
    EXPECT_EQ(memPlacesInUse, before - 1 - 35) << "the array and every text, kept spare ones too";
}

// Guards long paths: a path beyond the 300-byte texts is kept whole, also where entries move.
TEST_F(SequenceLists, APathLongerThanAnEntryIsKeptWhole) {
    film.workingList = SequenceList{};
    const std::string longPath = "/" + std::string(900, 'd') + "/frame.bmp";
    fill_working({"a", "b"});
    ASSERT_EQ(seqlist_insert_after(0, longPath), 0);
    seqlist_remove(2);  // "b" leaves a 300-byte spare behind the count
    ASSERT_EQ(seqlist_insert_after(0, longPath + "2"), 0);
    EXPECT_EQ(entries_of(film.workingList), (std::vector<std::string>{"a", longPath + "2", longPath}));
    film.targetList = film.workingList;
}

// ---- The dialog -------------------------------------------------------------------------------

// Guards the multiple selection: names with blanks come through whole, in the dialog's order.
TEST_F(SequenceLists, SpecifyFileAddsEveryChosenFileInOrder) {
    film.totalFrames = 7;
    core.full = path("start.bmp");
    const std::vector<std::string> chosen = {path("frame one.bmp"), path("frame two.bmp"), path("frame  3.bmp")};
    std::vector<plat::FileDialogRequest> asked;
    hl::respond_to_file_dialog([&](const plat::FileDialogRequest& r) {
        asked.push_back(r);
        return plat::FileDialogAnswer{true, chosen, 1};
    });
    run_lists(0, [&](plat::Hwnd d) {
        EXPECT_EQ(plat::get_window_text(d), "Specify Sequential Images");
        hl::press(d, kSpecifyFile);
        EXPECT_EQ(rows_of(d, kEntries), (std::vector<std::string>{"frame one.bmp", "frame two.bmp", "frame  3.bmp"}));
        EXPECT_EQ(plat::send_dlg_item_message(d, kEntries, plat::LB_GETCURSEL), 2) << "the last one is selected";
        EXPECT_EQ(plat::get_dlg_item_text(d, kStatus), "At 3 have 3 need 7");
    });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_EQ(asked[0].title, "Specify Image for List");
    EXPECT_TRUE(asked[0].multiSelect);
    EXPECT_EQ(asked[0].initialDir, dir_.string());
    EXPECT_EQ(entries_of(film.targetList), chosen);
    EXPECT_EQ(core.full, chosen.front());

    // A cancelled picker adds nothing.
    hl::cancel_file_dialog();
    run_lists(0, [&](plat::Hwnd d) { hl::press(d, kSpecifyFile); });
    EXPECT_EQ(entries_of(film.targetList), chosen);
}

// Guards "Use Previous", removal and the selection each leaves.
TEST_F(SequenceLists, UsePreviousAndRemoveMoveTheSelection) {
    film.totalFrames = 9;
    film.workingList = SequenceList{};
    fill_working({"/p/a.bmp", "/p/b.bmp", "/p/c.bmp", "/p/d.bmp", "/p/e.bmp"});
    film.targetList = film.workingList;
    film.workingList = SequenceList{};
    run_lists(0, [&](plat::Hwnd d) {
        hl::choose_item(d, kEntries, 2);
        hl::press(d, kUsePrevious);
        EXPECT_EQ(plat::send_dlg_item_message(d, kEntries, plat::LB_GETCURSEL), 3);
        EXPECT_EQ(plat::get_dlg_item_text(d, kStatus), "At 4 have 6 need 9");
        EXPECT_EQ(rows_of(d, kEntries)[3], kUsePreviousFile);

        // Removing the last entry moves the selection to the new last.
        hl::choose_item(d, kEntries, 5);
        hl::press(d, kRemoveEntry);
        EXPECT_EQ(plat::send_dlg_item_message(d, kEntries, plat::LB_GETCURSEL), 4);
        EXPECT_EQ(plat::get_dlg_item_text(d, kStatus), "At 5 have 5 need 9");
        EXPECT_EQ(rows_of(d, kEntries).size(), 5u);
    });
    EXPECT_EQ(entries_of(film.targetList),
              (std::vector<std::string>{"/p/a.bmp", "/p/b.bmp", "/p/c.bmp", kUsePreviousFile, "/p/d.bmp"}));

    // Removing from an empty list does nothing.
    seq_free_target_list();
    run_lists(0, [&](plat::Hwnd d) {
        EXPECT_TRUE(hl::press(d, kRemoveEntry));
        EXPECT_EQ(plat::get_dlg_item_text(d, kStatus), "At 1 have 0 need 9");
    });
    EXPECT_EQ(film.targetList.count, 0);
}

// Guards the rows of "List for:": each edits its own list, and the edits of the row left stay.
TEST_F(SequenceLists, ListForSwitchesBetweenTargetAndSlotLists) {
    film.maxOpsPerFrame = 3;
    hl::respond_to_file_dialog(std::string("/t/target.bmp"));
    hl::respond_to_file_dialog(std::string("/s/source.bmp"));
    run_lists(0, [&](plat::Hwnd d) {
        std::vector<std::string> rows;
        for (int32_t i = 0; i < 4; ++i) {
            std::string text;
            plat::send_dlg_item_message(d, kListFor, plat::CB_GETLBTEXT, uint64_t(i), plat::out_param(&text));
            rows.push_back(text);
        }
        EXPECT_EQ(rows, (std::vector<std::string>{"Operation Target", "Operation Source (1)", "Operation Source (2)",
                                                  "Operation Source (3)"}));
        hl::press(d, kSpecifyFile);
        hl::choose_item(d, kListFor, 1);
        EXPECT_TRUE(rows_of(d, kEntries).empty());
        hl::press(d, kSpecifyFile);
        hl::choose_item(d, kListFor, 0);
        EXPECT_EQ(rows_of(d, kEntries), (std::vector<std::string>{"target.bmp"}));
        hl::choose_item(d, kListFor, 1);  // OK closes on this row
    });
    EXPECT_EQ(entries_of(film.targetList), (std::vector<std::string>{"/t/target.bmp"}));
    ASSERT_EQ(film.nseqs[0], 1);
    EXPECT_STREQ(film.seqs[0][0], "/s/source.bmp");
    EXPECT_EQ(film.nseqs[1], 0);

    // Area and settings kinds: their captions, rows, pickers and path buffers.
    struct Kind {
        int16_t kind;
        const char* caption;
        const char* row;
        const char* title;
        std::string* buffer;
        int32_t* counts;
    };
    for (const Kind k : {Kind{1, "Specify Sequential Area Select Files", "Area Selection (1)", "Specify Area File for List",
                              &core.arfl, film.nseqa},
                         Kind{2, "Specify Sequential Op. Settings Files", "Operation (1)", "Specify Op. Setting for List",
                              &core.opfl, film.nseqo}}) {
        SCOPED_TRACE(k.caption);
        std::string title;
        hl::respond_to_file_dialog([&](const plat::FileDialogRequest& r) {
            title = r.title;
            return plat::FileDialogAnswer{true, {"/k/file.x"}, 1};
        });
        run_lists(k.kind, [&](plat::Hwnd d) {
            EXPECT_EQ(plat::get_window_text(d), k.caption);
            std::string first;
            plat::send_dlg_item_message(d, kListFor, plat::CB_GETLBTEXT, 0, plat::out_param(&first));
            EXPECT_EQ(first, k.row);
            EXPECT_EQ(plat::send_dlg_item_message(d, kListFor, plat::CB_GETCOUNT), 3);
            hl::press(d, kSpecifyFile);
        });
        EXPECT_EQ(title, k.title);
        EXPECT_EQ(*k.buffer, "/k/file.x");
        EXPECT_EQ(k.counts[0], 1);
    }
}

// Guards the slot arrays following the operation slots: raising keeps every list and gives the
// new slots empty ones; lowering drops the lists of the slots given up, so raising again shows
// them empty instead of bringing the old lists back.
TEST_F(SequenceLists, ResizingTheSlotsKeepsOrDropsTheirLists) {
    const auto give_lists = [](int32_t slots) {
        for (int32_t slot = 0; slot < slots; ++slot)
            for (auto [lists, counts, capacities] : {std::tuple{film.seqs, film.nseqs, film.maxseqs},
                                                     std::tuple{film.seqa, film.nseqa, film.maxseqa},
                                                     std::tuple{film.seqo, film.nseqo, film.maxseqo}}) {
                film.workingList = SequenceList{};
                ASSERT_EQ(seqlist_insert_after(0, "/slot" + std::to_string(slot)), 0);
                lists[slot] = film.workingList.entries;
                counts[slot] = film.workingList.count;
                capacities[slot] = film.workingList.capacity;
            }
        film.workingList = SequenceList{};
    };
    const auto resize = [](int32_t to) {
        ASSERT_EQ(seq_resize_slot_lists(film.maxOpsPerFrame, to), 0);
        film.maxOpsPerFrame = to;
    };
    const auto holds = [](int32_t slot) {
        const bool all = film.nseqs[slot] == 1 && film.nseqa[slot] == 1 && film.nseqo[slot] == 1;
        const bool none = !film.seqs[slot] && !film.seqa[slot] && !film.seqo[slot] && film.nseqs[slot] == 0 &&
                          film.nseqa[slot] == 0 && film.nseqo[slot] == 0;
        EXPECT_TRUE(all || none) << "slot " << slot;
        if (all) EXPECT_EQ(std::string(film.seqa[slot][0]), "/slot" + std::to_string(slot));
        return all;
    };
    film.maxOpsPerFrame = 10;
    seq_free_slot_lists();
    ASSERT_EQ(seq_alloc_slot_lists(), 0);
    give_lists(10);

    resize(12);
    for (int32_t slot = 0; slot < 12; ++slot) EXPECT_EQ(holds(slot), slot < 10) << slot;
    const int64_t before = memPlacesInUse;
    resize(5);
    EXPECT_EQ(memPlacesInUse, before - 5 * 3 * 2) << "slots 5..9 lose their three lists, each array and text";
    resize(10);
    for (int32_t slot = 0; slot < 10; ++slot) EXPECT_EQ(holds(slot), slot < 5) << slot;
}

// Guards "Show path": it shows the whole text, and the choice carries to the next opening.
TEST_F(SequenceLists, ShowPathShowsWholeEntriesAndIsKept) {
    film.workingList = SequenceList{};
    fill_working({"/dir/with blank/pic.tif", kUsePreviousFile, "/dir/noext"});
    film.targetList = film.workingList;
    film.workingList = SequenceList{};
    run_lists(0, [&](plat::Hwnd d) {
        EXPECT_FALSE(plat::is_dlg_button_checked(d, kShowPath));
        EXPECT_EQ(rows_of(d, kEntries), (std::vector<std::string>{"pic.tif", kUsePreviousFile, "noext"}));
        hl::press(d, kShowPath);
        EXPECT_EQ(rows_of(d, kEntries), entries_of(film.workingList));
    });
    run_lists(0, [&](plat::Hwnd d) {
        EXPECT_TRUE(plat::is_dlg_button_checked(d, kShowPath));
        EXPECT_EQ(rows_of(d, kEntries)[0], "/dir/with blank/pic.tif");
    });
}

// ---- List files ---------------------------------------------------------------------------------

// Guards the round trip through Save and Load: long paths, blanks, UTF-8 and '~' come back as
// they were, and the file has the layout other tools read.
TEST_F(SequenceLists, ListFilesRoundTripThroughSaveAndLoad) {
    const std::vector<std::string> paths = {
        "/" + std::string(1500, 'x') + "/long.bmp",
        "/bilder/Ünïcødé 画像 frame.tif",
        kUsePreviousFile,
        "/backup/name.bmp~",
        "/with blanks/a b c.bmp",
    };
    film.workingList = SequenceList{};
    fill_working(paths);
    film.targetList = film.workingList;
    film.workingList = SequenceList{};
    const std::string file = path("list één.SEF");
    std::vector<plat::FileDialogRequest> asked;
    hl::respond_to_file_dialog([&](const plat::FileDialogRequest& r) {
        asked.push_back(r);
        return plat::FileDialogAnswer{true, {file}, 1};
    }, 2);
    run_lists(0, [&](plat::Hwnd d) { hl::press(d, kSave); });
    ASSERT_EQ(asked.size(), 1u);
    EXPECT_TRUE(asked[0].save);
    EXPECT_TRUE(asked[0].overwritePrompt);
    EXPECT_EQ(asked[0].title, "Save File Sequence List");
    ASSERT_GE(asked[0].filters.size(), 1u);
    EXPECT_EQ(asked[0].filters[0].patterns, "*.SEF");
    EXPECT_EQ(core.sefl, file);

    std::string expected = "FILESEQ Kestrane:Zolt File Sequence List\r\n\r\n";
    for (const std::string& p : paths) expected += p + "\r\n";
    EXPECT_EQ(read(file), expected);

    // Into the first source list, which then holds exactly the saved entries.
    run_lists(0, [&](plat::Hwnd d) {
        hl::choose_item(d, kListFor, 1);
        hl::press(d, kLoad);
        EXPECT_EQ(plat::send_dlg_item_message(d, kEntries, plat::LB_GETCOUNT), int64_t(paths.size()));
    });
    ASSERT_EQ(asked.size(), 2u);
    EXPECT_FALSE(asked[1].save);
    EXPECT_EQ(asked[1].title, "Load File Sequence List");
    EXPECT_EQ(asked[1].initialDir, dir_.string());
    std::vector<std::string> loaded;
    for (int32_t i = 0; i < film.nseqs[0]; ++i) loaded.emplace_back(film.seqs[0][i]);
    EXPECT_EQ(loaded, paths);
    EXPECT_TRUE(told.empty());
}

// Guards hand-made files: either line end, trailing blanks, empty lines and a lower-case magic word.
TEST_F(SequenceLists, ReadingTakesHandMadeLists) {
    core.sefl = write("hand.sef", "fileseq whatever\n\n/a/one.bmp  \r\n\r\n\t\n/a/two.bmp\t\r\n/a/three.bmp");
    film.workingList = SequenceList{};
    fill_working({"old"});
    ASSERT_EQ(sef_read(), 0);
    EXPECT_EQ(entries_of(film.workingList), (std::vector<std::string>{"/a/one.bmp", "/a/two.bmp", "/a/three.bmp"}));
    film.targetList = film.workingList;
}

// Guards every refusal: a clear message, an answer saying which, and the list as it was.
TEST_F(SequenceLists, BrokenListFilesChangeNothing) {
    const std::string magic = "FILESEQ Kestrane:Zolt File Sequence List\r\n\r\n";
    std::string many = magic;
    for (int32_t i = 0; i <= kSequenceListMaxEntries; ++i) many += "f\r\n";
    struct Case {
        const char* what;
        std::string bytes;  // empty name: no file at all
        bool exists;
        int16_t answer;
        const char* reason;  // in the message's extra text; null for none
    };
    const Case cases[] = {
        {"no such file", "", false, 71, nullptr},
        {"an empty file", "", true, 42, "first line"},
        {"another kind of file", "ZTOPSET Kestrane:Zolt File\r\n\r\nx\r\n", true, 42, "first line"},
        {"a picture", std::string("BM\x36\0\0\0\0\0", 8) + "binary", true, 42, "first line"},
        {"magic cut short", "FILES\r\n", true, 42, "first line"},
        {"a path line too long", magic + "/ok.bmp\r\n" + std::string(kSequenceListMaxPath + 1, 'p') + "\r\n", true, 42,
         "Line 4 is longer"},
        {"a zero byte", magic + std::string("/a\0b.bmp\r\n", 10), true, 42, "zero byte"},
        {"too many entries", many, true, 42, "more than"},
        {"a folder", "", true, 71, nullptr},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        told.clear();
        film.workingList = SequenceList{};
        fill_working({"/kept/one.bmp", "/kept/two.bmp"});
        char** entries = film.workingList.entries;
        const int64_t blocks = memPlacesInUse;
        const std::string name = std::string("broken_") + std::to_string(&c - cases);
        if (std::string(c.what) == "a folder") {
            std::filesystem::create_directories(path(name));
            core.sefl = path(name);
        } else {
            core.sefl = c.exists ? write(name, c.bytes) : path(name);
        }
        EXPECT_EQ(sef_read(), c.answer);
        ASSERT_EQ(told.size(), 1u);
        EXPECT_NE(told[0].find(c.answer == 71 ? "Could not open" : "does not match"), std::string::npos) << told[0];
        EXPECT_EQ(film.workingList.entries, entries);
        EXPECT_EQ(entries_of(film.workingList), (std::vector<std::string>{"/kept/one.bmp", "/kept/two.bmp"}));
        EXPECT_EQ(memPlacesInUse, blocks);
        if (c.reason) {
            EXPECT_NE(core.messageExtra.find(c.reason), std::string::npos) << core.messageExtra;
        }
        film.targetList = film.workingList;
        seq_free_target_list();
    }
}

// Guards the save: a file that cannot be written is told, and an old list file stays whole.
TEST_F(SequenceLists, AFailedSaveKeepsTheOldFile) {
    film.workingList = SequenceList{};
    fill_working({"/a.bmp"});
    core.sefl = path("missing folder/list.sef");
    EXPECT_EQ(sef_write(), 71);
    ASSERT_EQ(told.size(), 1u);
    EXPECT_NE(told[0].find("Could not open"), std::string::npos);

    core.sefl = write("old.sef", "FILESEQ old\r\n\r\n/old.bmp\r\n");
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    if (::access(dir_.c_str(), W_OK) != 0) {  // root writes anyway
        EXPECT_EQ(sef_write(), 71);
        EXPECT_EQ(read(core.sefl), "FILESEQ old\r\n\r\n/old.bmp\r\n");
    }
    std::filesystem::permissions(dir_, std::filesystem::perms::owner_all);
    film.targetList = film.workingList;
}

}  // namespace
