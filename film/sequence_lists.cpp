#include "film/sequence_lists.h"

#include <algorithm>
#include <array>
#include <cstring>

#include "areas/text_file.h"
#include "core/dialog_run.h"
#include "core/file_dialog.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "film/apply_dialog.h"
#include "film/state.h"
#include "platform/common_dialogs.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "platform/messages.h"
#include "platform/window.h"
#include "resources/dialogs_sequence.h"

namespace {
constexpr int32_t kSpareSlots = 16;

// The nine arrays with their tracked names, in the order they are made.
struct SlotArray {
    void** pointer;
    const char* name;
    int64_t elementSize;
};
std::array<SlotArray, 9> slot_arrays() {
    return {{{reinterpret_cast<void**>(&film.seqs), "seqs", sizeof(char**)},
             {reinterpret_cast<void**>(&film.nseqs), "nseqs", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.maxseqs), "maxseqs", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.seqa), "seqa", sizeof(char**)},
             {reinterpret_cast<void**>(&film.nseqa), "nseqa", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.maxseqa), "maxseqa", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.seqo), "seqo", sizeof(char**)},
             {reinterpret_cast<void**>(&film.nseqo), "nseqo", sizeof(int32_t)},
             {reinterpret_cast<void**>(&film.maxseqo), "maxseqo", sizeof(int32_t)}}};
}

// Frees the strings of every slot of an entry array, then the array.
void release_entries(char**& entries, int32_t capacity) {
    if (!entries) return;
    for (int32_t i = 0; i < capacity; ++i)
        if (entries[i]) entries[i] = static_cast<char*>(mem_free_named(entries[i], "mots"));
    entries = static_cast<char**>(mem_free_named(entries, "moti"));
}

void release_slot_kind(char*** lists, int32_t* counts, int32_t* capacities) {
    if (!lists) return;
    for (int32_t slot = 0; slot < film.seqSlotCount; ++slot) {
        release_entries(lists[slot], capacities ? capacities[slot] : 0);
        if (counts) counts[slot] = 0;
        if (capacities) capacities[slot] = 0;
    }
}
}  // namespace

int16_t seq_alloc_slot_lists() {
    const int32_t count = film.maxOpsPerFrame + kSpareSlots;
    for (const SlotArray& a : slot_arrays()) {
        *a.pointer = mem_alloc(int64_t(count) * a.elementSize, a.name);
        if (*a.pointer) continue;
        for (const SlotArray& made : slot_arrays())
            if (*made.pointer) *made.pointer = mem_free_named(*made.pointer, made.name);
        film.seqSlotCount = 0;
        return 1;
    }
    film.seqSlotCount = count;
    return 0;
}

int16_t seq_resize_slot_lists(int32_t oldMax, int32_t newMax) {
    (void)oldMax;  // the arrays know their own size (seqSlotCount)
    const int32_t count = std::max(newMax, 1) + kSpareSlots;
    if (!film.seqs || film.seqSlotCount <= 0) {
        const int32_t before = film.maxOpsPerFrame;
        film.maxOpsPerFrame = std::max(newMax, 1);
        const int16_t failed = seq_alloc_slot_lists();
        film.maxOpsPerFrame = before;
        return failed;
    }
    // All nine new arrays first, so a shortage leaves the old lists untouched.
    std::array<void*, 9> made{};
    const std::array<SlotArray, 9> arrays = slot_arrays();
    for (size_t i = 0; i < arrays.size(); ++i) {
        made[i] = mem_alloc(int64_t(count) * arrays[i].elementSize, arrays[i].name);
        if (made[i]) continue;
        for (size_t k = 0; k < i; ++k) mem_free_named(made[k], arrays[k].name);
        return 1;
    }
    // Slots from the new maximum on are dropped with their lists, so raising the maximum again
    // gives them empty lists rather than bringing back lists made before it was lowered.
    const int32_t kept = std::min(std::max(newMax, 1), film.seqSlotCount);
    for (int32_t slot = kept; slot < film.seqSlotCount; ++slot) {
        release_entries(film.seqs[slot], film.maxseqs[slot]);
        release_entries(film.seqa[slot], film.maxseqa[slot]);
        release_entries(film.seqo[slot], film.maxseqo[slot]);
    }
    for (size_t i = 0; i < arrays.size(); ++i) {
        std::memcpy(made[i], *arrays[i].pointer, size_t(kept) * size_t(arrays[i].elementSize));
        mem_free_named(*arrays[i].pointer, arrays[i].name);
        *arrays[i].pointer = made[i];
    }
    film.seqSlotCount = count;
    return 0;
}

int16_t seq_free_slot_lists() {
    release_slot_kind(film.seqs, film.nseqs, film.maxseqs);
    release_slot_kind(film.seqa, film.nseqa, film.maxseqa);
    release_slot_kind(film.seqo, film.nseqo, film.maxseqo);
    for (const SlotArray& a : slot_arrays())
        if (*a.pointer) *a.pointer = mem_free_named(*a.pointer, a.name);
    film.seqSlotCount = 0;
    return 0;
}

int16_t seq_free_target_list() {
    release_entries(film.targetList.entries, film.targetList.capacity);
    film.targetList.count = 0;
    film.targetList.capacity = 0;
    return 0;
}

int16_t motion_lists_free() {
    film.workingList = SequenceList{};
    oplist_free();
    return 0;
}


// ---- One list: workingList ----------------------------------------------------------------------

namespace {
constexpr int64_t kEntryBytes = 300;

// A text block holding text: 300 bytes, or the text's own length and its end where that is more,
// so a long path is kept whole.
char* new_entry(std::string_view text) {
    auto* made = static_cast<char*>(mem_alloc(std::max<int64_t>(kEntryBytes, int64_t(text.size()) + 1), "mots"));
    if (made) std::memcpy(made, text.data(), text.size());  // the block comes cleared: text ends in 0
    return made;
}

// The list's array grown to slots (more than it has); false when memory is short.
bool grow_entries(SequenceList& list, int32_t slots) {
    auto** made = static_cast<char**>(mem_alloc(int64_t(slots) * int64_t(sizeof(char*)), "moti"));
    if (!made) return false;
    if (list.entries) {
        std::copy(list.entries, list.entries + list.capacity, made);
        mem_free_named(list.entries, "moti");
    }
    list.entries = made;
    list.capacity = slots;
    return true;
}

int32_t first_capacity() { return std::clamp(film.totalFrames, 0, kSequenceListMaxEntries) + 32; }

// Inserts as seqlist_insert_after does; answers the entry's index, -1 when it could not.
int32_t insert_entry(int32_t index, std::string_view path) {
    SequenceList& list = film.workingList;
    if (seqlist_ensure() != 0 || list.count >= kSequenceListMaxEntries) return -1;
    if (list.count >= list.capacity && !grow_entries(list, (list.count + 16) * 2)) return -1;
    int32_t after = std::max(index, 0);
    if (after >= list.count)
        after = list.count - 1;
    else if (!list.entries[after] || list.entries[after][0] == '\0')
        after -= 1;
    // The text is ready before anything moves, so a shortage changes nothing.
    char* spare = list.entries[list.count];
    if (!spare || int64_t(path.size()) >= kEntryBytes) {
        char* made = new_entry(path);
        if (!made) return -1;
        if (spare) mem_free_named(spare, "mots");
        spare = made;
    } else {
        std::memcpy(spare, path.data(), path.size());
        spare[path.size()] = '\0';
    }
    // The slot's own text moves rather than being copied entry by entry: the same order, and a
    // long text never lands in a block too small for it.
    for (int32_t j = list.count; j > after + 1; --j) list.entries[j] = list.entries[j - 1];
    list.entries[after + 1] = spare;
    list.count += 1;
    return after + 1;
}
}  // namespace

int16_t seqlist_ensure() {
    SequenceList& list = film.workingList;
    if (list.entries) return 0;
    list.count = 0;
    list.capacity = 0;
    return grow_entries(list, first_capacity()) ? 0 : 1;
}

int16_t seqlist_insert_after(int32_t index, std::string_view path) { return insert_entry(index, path) < 0 ? 1 : 0; }

int16_t seqlist_ensure_slot(int32_t index) {
    if (index < 0) index = 0;
    if (index >= kSequenceListMaxEntries || seqlist_ensure() != 0) return 1;
    SequenceList& list = film.workingList;
    if (index >= list.capacity && !grow_entries(list, (index + 16) * 2)) return 1;
    if (list.entries[index]) return 0;
    list.entries[index] = new_entry("");
    return list.entries[index] ? 0 : 1;
}

int16_t seqlist_remove(int32_t index) {
    SequenceList& list = film.workingList;
    if (list.count <= 0 || !list.entries) return 0;
    index = std::clamp(index, 0, list.count - 1);
    // The removed text goes to the first slot beyond the count, kept for the next insertion.
    char* removed = list.entries[index];
    for (int32_t j = index; j < list.count - 1; ++j) list.entries[j] = list.entries[j + 1];
    list.entries[list.count - 1] = removed;
    if (removed) removed[0] = '\0';
    list.count -= 1;
    return 0;
}

int16_t seqlist_assign(const std::vector<std::string>& entries) {
    if (entries.size() > size_t(kSequenceListMaxEntries)) return 1;
    SequenceList& list = film.workingList;
    const auto wanted = int32_t(entries.size());
    SequenceList made;
    if (!grow_entries(made, std::max({list.capacity, first_capacity(), wanted + 1}))) return 1;
    for (int32_t i = 0; i < wanted; ++i) {
        made.entries[i] = new_entry(entries[size_t(i)]);
        if (made.entries[i]) continue;
        release_entries(made.entries, made.capacity);
        return 1;
    }
    made.count = wanted;
    release_entries(list.entries, list.capacity);
    list = made;
    return 0;
}

// ---- File dialogs and the list file -------------------------------------------------------------

namespace {
constexpr const char* kListFileMagic = "FILESEQ Kestrane:Zolt File Sequence List";
constexpr const char* kListFileFilter = "Sequences (*.SEF)|*.SEF|All Images (*.*)|*.*";
constexpr int16_t kCannotOpen = 71, kWrongType = 42, kNoMemory = 68;
// Most characters of the whole of a list file's entries.
constexpr size_t kListMaxChars = size_t(32) << 20;

// Cuts blanks and control characters from the end. Other bytes stay: '~' ends backup names, and
// bytes from 0x80 on are UTF-8.
void cut_line_end(std::string& line) {
    size_t end = line.size();
    while (end > 0 && (uint8_t(line[end - 1]) <= 0x20 || uint8_t(line[end - 1]) == 0x7F)) --end;
    line.resize(end);
}

// The save or open dialog of list files, starting at sefl; a chosen file becomes sefl.
bool choose_list_file(bool save) {
    if (core.sefl.size() <= 4) core.sefl.clear();
    plat::FileDialogRequest request;
    request.owner = core.mainWindow;
    request.save = save;
    request.title = save ? "Save File Sequence List" : "Load File Sequence List";
    request.filters = plat::parse_file_filters(kListFileFilter);
    request.filterIndex = 1;
    request.fileName = core.sefl;
    if (!core.sefl.empty()) request.initialDir = path_directory(core.sefl);
    request.overwritePrompt = true;
    request.hideReadOnly = true;
    request.maxChars = kSequenceListMaxPath;
    plat::FileDialogAnswer answer;
    const bool chosen = plat::file_dialog(request, answer) && !answer.paths.empty();
    if (core.mainWindow) plat::update_window(core.mainWindow);
    if (chosen) core.sefl = answer.paths.front();
    return chosen;
}
}  // namespace

int16_t seq_pick_list_file(std::string& buffer, std::vector<std::string>& chosen) {
    static constexpr struct {
        const char* title;
        const char* filter;
    } kKinds[] = {
        {"Specify Image for List", "All Images (*.*)|*.*"},
        {"Specify Area File for List", "Area Files (*.ASF)|*.ASF|All Files (*.*)|*.*"},
        {"Specify Op. Setting for List", "Op. Settings (*.ZTS)|*.ZTS|All Files (*.*)|*.*"},
    };
    const auto& kind = kKinds[std::clamp<int16_t>(film.seqListKind, 0, 2)];
    std::string directory, name, extension, proposed;
    split_path(directory, name, extension, buffer);
    if (run_file_dialog_multi(chosen, proposed, directory, name, extension, kind.title, kind.filter) != 0) return 1;
    buffer = chosen.front();
    return 0;
}

int16_t sef_save_cmd() {
    if (!choose_list_file(true)) return 1;
    sef_write();
    return 0;
}

int16_t sef_load_cmd() {
    if (!choose_list_file(false)) return 1;
    sef_read();
    return 0;
}

int16_t sef_write() {
    std::vector<std::string> lines = {kListFileMagic, ""};
    const SequenceList& list = film.workingList;
    for (int32_t i = 0; list.entries && i < list.count; ++i)
        if (list.entries[i]) lines.emplace_back(list.entries[i]);
    if (!write_text_file(core.sefl, lines)) {
        message_box(kCannotOpen);
        return kCannotOpen;
    }
    return 0;
}

std::string sef_parse(std::FILE* stream, std::vector<std::string>& entries) {
    entries.clear();
    std::string line;
    // One character more than a line may have shows a line that is too long.
    if (!read_text_line(stream, line, kSequenceListMaxPath + 1) || compare_nocase_n(line, "FILESEQ", 7) != 0)
        return "The first line is not \"FILESEQ ...\".";
    if (line.size() > kSequenceListMaxPath) return "The first line is too long.";
    size_t total = 0;
    for (int32_t number = 2; read_text_line(stream, line, kSequenceListMaxPath + 1); ++number) {
        if (line.size() > kSequenceListMaxPath) {
            entries.clear();
            return "Line " + std::to_string(number) + " is longer than " + std::to_string(kSequenceListMaxPath) +
                   " characters.";
        }
        if (line.find('\0') != std::string::npos) {
            entries.clear();
            return "Line " + std::to_string(number) + " holds a zero byte.";
        }
        cut_line_end(line);
        if (line.empty()) continue;
        total += line.size();
        if (entries.size() >= size_t(kSequenceListMaxEntries) || total > kListMaxChars) {
            entries.clear();
            return "The list has more than " + std::to_string(kSequenceListMaxEntries) + " entries or " +
                   std::to_string(kListMaxChars >> 20) + " MB of names.";
        }
        entries.push_back(std::move(line));
    }
    return {};
}

int16_t sef_read() {
    std::FILE* in = open_text_file(core.sefl);
    if (!in) {
        message_box(kCannotOpen);
        return kCannotOpen;
    }
    std::vector<std::string> entries;
    const std::string refused = sef_parse(in, entries);
    std::fclose(in);
    if (!refused.empty()) {
        message_box_extra(kWrongType, 0, refused.c_str());
        return kWrongType;
    }
    if (seqlist_assign(entries) != 0) {
        message_box(kNoMemory);
        return kNoMemory;
    }
    return 0;
}

// ---- "MotSList" ---------------------------------------------------------------------------------

namespace {
using namespace sequential_lists_ids;

int32_t selectedEntry = 0;
int32_t listRow = 0;

// Where the list of a "List for:" row lives; all null when the slot arrays lack that slot.
struct ListPlace {
    char*** entries = nullptr;
    int32_t* count = nullptr;
    int32_t* capacity = nullptr;
};

ListPlace place_of_row(int32_t row) {
    if (film.seqListKind == 0 && row == 0)
        return {&film.targetList.entries, &film.targetList.count, &film.targetList.capacity};
    const int32_t slot = film.seqListKind == 0 ? row - 1 : row;
    if (slot < 0 || slot >= film.seqSlotCount || !film.seqs) return {};
    switch (film.seqListKind) {
        case 0: return {&film.seqs[slot], &film.nseqs[slot], &film.maxseqs[slot]};
        case 1: return {&film.seqa[slot], &film.nseqa[slot], &film.maxseqa[slot]};
        default: return {&film.seqo[slot], &film.nseqo[slot], &film.maxseqo[slot]};
    }
}

void take_row_list(int32_t row) {
    const ListPlace place = place_of_row(row);
    film.workingList = place.entries ? SequenceList{*place.entries, *place.count, *place.capacity} : SequenceList{};
    if (seqlist_ensure() != 0) message_box(kNoMemory);
}

void give_back_row_list(int32_t row) {
    const ListPlace place = place_of_row(row);
    if (place.entries) {
        *place.entries = film.workingList.entries;
        *place.count = film.workingList.count;
        *place.capacity = film.workingList.capacity;
    } else {
        // No slot to keep it in (the slot arrays could not be made): its texts go.
        release_entries(film.workingList.entries, film.workingList.capacity);
    }
    film.workingList = SequenceList{};
}

std::string& path_buffer_of_kind() {
    switch (film.seqListKind) {
        case 1: return core.arfl;
        case 2: return core.opfl;
        default: return core.full;
    }
}

// The full text with "Show path" and for "<use previous file>", else name and extension.
std::string shown_entry(const char* text) {
    if (!text) return {};
    if (film.seqListShowPath || text[0] == '<') return text;
    std::string directory, name, extension;
    split_path(directory, name, extension, text);
    return extension.empty() ? name : name + "." + extension;
}

void fill_entries(plat::Hwnd dialog) {
    plat::send_dlg_item_message(dialog, kEntries, plat::LB_RESETCONTENT);
    const SequenceList& list = film.workingList;
    for (int32_t i = 0; list.entries && i < list.count; ++i) {
        const std::string shown = shown_entry(list.entries[i]);
        plat::send_dlg_item_message(dialog, kEntries, plat::LB_ADDSTRING, 0, plat::text_param(shown.c_str()));
    }
}

void show_status(plat::Hwnd dialog) {
    char text[96];
    std::snprintf(text, sizeof text, "At %ld have %ld need %ld", long(selectedEntry) + 1, long(film.workingList.count),
                  long(film.totalFrames));
    plat::set_dlg_item_text(dialog, kStatus, text);
}

void select_entry(plat::Hwnd dialog) {
    plat::send_dlg_item_message(dialog, kEntries, plat::LB_SETCURSEL, uint64_t(int64_t(selectedEntry)));
    show_status(dialog);
}

// "Specify File" and "Use Previous": each path goes after the selection and becomes it, so
// several files come in the order chosen.
void insert_entries(plat::Hwnd dialog, bool pick) {
    const int64_t current = plat::send_dlg_item_message(dialog, kEntries, plat::LB_GETCURSEL);
    selectedEntry = current < 0 ? 0 : int32_t(current);
    if (seqlist_ensure_slot(selectedEntry) != 0) {
        message_box(kNoMemory);
        return;
    }
    std::vector<std::string> paths;
    if (!pick)
        paths = {kUsePreviousFile};
    else if (seq_pick_list_file(path_buffer_of_kind(), paths) != 0)
        paths.clear();
    for (const std::string& path : paths) {
        const int32_t at = insert_entry(selectedEntry, path);
        if (at < 0) {
            message_box(kNoMemory);
            break;
        }
        selectedEntry = at;
    }
    fill_entries(dialog);
    select_entry(dialog);
}

void remove_selected(plat::Hwnd dialog) {
    if (film.workingList.count <= 0) return;
    selectedEntry = std::clamp(selectedEntry, 0, film.workingList.count - 1);
    seqlist_remove(selectedEntry);
    plat::send_dlg_item_message(dialog, kEntries, plat::LB_DELETESTRING, uint64_t(selectedEntry));
    selectedEntry = std::clamp(selectedEntry - 1, 0, std::max(film.workingList.count - 1, 0));
    select_entry(dialog);
}

void open_list_dialog(plat::Hwnd dialog) {
    static constexpr const char* kCaptions[] = {"Specify Sequential Images", "Specify Sequential Area Select Files",
                                                "Specify Sequential Op. Settings Files"};
    static constexpr const char* kRowFormats[] = {"Operation Source (%ld)", "Area Selection (%ld)", "Operation (%ld)"};
    film.seqListKind = std::clamp<int16_t>(film.seqListKind, 0, 2);
    listRow = 0;
    selectedEntry = 0;
    if (!film.seqs && seq_alloc_slot_lists() != 0) message_box(kNoMemory);
    plat::set_window_text(dialog, kCaptions[film.seqListKind]);
    if (film.seqListKind == 0)
        plat::send_dlg_item_message(dialog, kListFor, plat::CB_ADDSTRING, 0, plat::text_param("Operation Target"));
    for (int32_t n = 1; n <= film.maxOpsPerFrame; ++n) {
        char row[48];
        std::snprintf(row, sizeof row, kRowFormats[film.seqListKind], long(n));
        plat::send_dlg_item_message(dialog, kListFor, plat::CB_ADDSTRING, 0, plat::text_param(row));
    }
    plat::send_dlg_item_message(dialog, kListFor, plat::CB_SETCURSEL, 0);
    take_row_list(listRow);
    plat::check_dlg_button(dialog, kShowPath, film.seqListShowPath != 0);
    fill_entries(dialog);
    select_entry(dialog);
}
}  // namespace

int64_t SMOTION(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t) {
    using namespace plat;
    switch (message) {
        case WM_INITDIALOG:
            open_list_dialog(dialog);
            return 1;
        case WM_CLOSE:
            give_back_row_list(listRow);
            end_dialog(dialog, 1);
            return 1;
        case WM_COMMAND:
            switch (command_id(wParam)) {
                case kEntries: {
                    const int64_t current = send_dlg_item_message(dialog, kEntries, LB_GETCURSEL);
                    if (current >= 0) selectedEntry = int32_t(current);
                    show_status(dialog);
                    return 1;
                }
                case kListFor: {
                    // Focus notifications change nothing: only a new row swaps the list.
                    if (command_notification(wParam) != CBN_SELCHANGE) return 1;
                    give_back_row_list(listRow);
                    listRow = int32_t(std::max<int64_t>(send_dlg_item_message(dialog, kListFor, CB_GETCURSEL), 0));
                    take_row_list(listRow);
                    selectedEntry = 0;
                    fill_entries(dialog);
                    select_entry(dialog);
                    return 1;
                }
                case kShowPath:
                    film.seqListShowPath = is_dlg_button_checked(dialog, kShowPath) ? 1 : 0;
                    fill_entries(dialog);
                    select_entry(dialog);
                    return 1;
                case kSpecifyFile:
                    insert_entries(dialog, true);
                    return 1;
                case kUsePrevious:
                    insert_entries(dialog, false);
                    return 1;
                case kRemoveEntry:
                    remove_selected(dialog);
                    return 1;
                case kLoad:
                    sef_load_cmd();
                    fill_entries(dialog);
                    if (selectedEntry >= film.workingList.count) selectedEntry = 0;
                    select_entry(dialog);
                    return 1;
                case kSave:
                    sef_save_cmd();
                    return 1;
                case IDOK:
                case IDCANCEL:  // no cancel: Escape closes the dialog, keeping every change
                    give_back_row_list(listRow);
                    end_dialog(dialog, 1);
                    return 1;
                default:
                    return 0;
            }
        default:
            return 0;
    }
}
