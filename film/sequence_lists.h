// The sequential file lists of a sequence run: the target list (entry f for frame f) and, per
// operation slot, a source image list, an area selection file list and an operation settings
// file list, kept in nine parallel arrays of maxOpsPerFrame + 16 elements. "MotSList" edits one
// list at a time through workingList; a file sequence list (".SEF") saves and loads it.
#pragma once

#include <cstdint>
#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "platform/types.h"

// One list of file names: each entry a text of at least 300 bytes (tracked "mots"; a longer path
// gets a block of its own length) or "<use previous file>", in an array of capacity slots
// (tracked "moti"), count of them in use. Every entry below count has a text; a slot beyond it
// may keep one for reuse.
struct SequenceList {
    char** entries = nullptr;
    int32_t count = 0;
    int32_t capacity = 0;
};

inline constexpr const char* kUsePreviousFile = "<use previous file>";
// Most entries a list holds, and most characters of one entry: a list file beyond either is
// refused rather than cut.
inline constexpr int32_t kSequenceListMaxEntries = 100000;
inline constexpr size_t kSequenceListMaxPath = 4096;

// The nine arrays for maxOpsPerFrame slots: 0, or 1 when memory is short (nothing kept).
int16_t seq_alloc_slot_lists();
// New arrays for newMax slots keeping every list of the slots both sizes have; the lists of the
// slots given up are released. 1 when memory is short (the old arrays stay). Leaves
// maxOpsPerFrame to the caller.
int16_t seq_resize_slot_lists(int32_t oldMax, int32_t newMax);
// Release every list of every slot, then the arrays; the target list likewise. Answer 0.
int16_t seq_free_slot_lists();
int16_t seq_free_target_list();
// Forgets the working list (its entries belong to the list it was copied from) and releases the
// Apply To Sequence operation list. Answers 0.
int16_t motion_lists_free();

// Edits of workingList. Each answers 0, or 1 when memory is short or the list is full, leaving
// the list as it was.
// Gives the list an entry array (totalFrames + 32 slots) when it has none.
int16_t seqlist_ensure();
// Inserts a copy of path after entry index (a negative index counts as 0), or at index when that
// entry is empty or beyond the count: inserting after the last entry appends.
int16_t seqlist_insert_after(int32_t index, std::string_view path);
// Gives slot index an empty text when it has none, growing the array to (index + 16) x 2 slots
// when index is not below the capacity; the count does not change.
int16_t seqlist_ensure_slot(int32_t index);
// Removes entry index (held to 0..count - 1); nothing when the list is empty.
int16_t seqlist_remove(int32_t index);
// The list := these entries; on a shortage the list stays as it was.
int16_t seqlist_assign(const std::vector<std::string>& entries);

// The multiple-selection file dialog of the list kind (seqListKind), starting at buffer: chosen
// gets every file, whole, in the dialog's order; buffer then holds the first. 0 files chosen,
// 1 cancelled.
int16_t seq_pick_list_file(std::string& buffer, std::vector<std::string>& chosen);

// The list file path is sefl (settings key SeqListPath). The commands show the save or open
// dialog and then write or read workingList: 0 done (a failure already told), 1 cancelled.
int16_t sef_save_cmd();
int16_t sef_load_cmd();
// 0 written; 71 after message 71 when the file could not be written (an old file stays whole).
int16_t sef_write();
// 0 read into workingList; otherwise the message shown (71 not opened, 42 not a list file or a
// broken one, 68 memory short) with workingList as it was.
int16_t sef_read();
// The entries of a list file, each cut after its last character that is no blank or control
// character, empty lines skipped. Answers "" or why the file is refused.
std::string sef_parse(std::FILE* stream, std::vector<std::string>& entries);

// The dialog procedure of "MotSList".
int64_t SMOTION(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
