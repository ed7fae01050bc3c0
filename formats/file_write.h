// What every writer of a file does at its end.
#pragma once

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <memory>
#include <string>
#include <vector>

struct Image;

// Closes a file that was written: true when all of it reached the disk. The last bytes go out
// only at the close, so a full disk shows here and not at the last write.
bool close_written_file(std::FILE* file);

// Saves go to a temporary file beside the file they replace, put in its place only once whole,
// so a failed save keeps the old file.
// The file a save replaces: a link's target, so the link stays a link.
std::string replaced_file(const std::string& path);
// A new empty file beside path to write into; empty when none can be made.
std::string temporary_beside(const std::string& path);
// The written temporary file on the disk, with the permissions of the file it replaces, renamed
// over target: false when that failed (the temporary file is then removed, target untouched).
bool put_in_place(const std::string& temp, const std::string& target);

// True for a temporary file that temporary_beside made and put_in_place is still to sync.
bool awaits_put_in_place(const std::string& path);

// A temporary file written for a long while (a sequence's AVI file) goes to the disk as it
// grows, on a thread of its own, so that the fsync of put_in_place finds little left to wait
// for. Nothing here decides: a failed sync is ignored, and that fsync still tells whether the
// file reached the disk. Only for files that will be synced anyway: a writer faster than the disk
// would wait for these syncs.
class EarlySync {
public:
    static constexpr int64_t kStep = int64_t(8) << 20;
    explicit EarlySync(const char* path);
    ~EarlySync();  // waits for a sync under way, starts none
    EarlySync(const EarlySync&) = delete;
    EarlySync& operator=(const EarlySync&) = delete;
    // The file has `size` bytes handed to the system: every kStep bytes more start a sync.
    void grown(int64_t size);

private:
    struct Worker;
    std::unique_ptr<Worker> worker_;
    int fd_ = -1;
    int64_t asked_ = 0;  // the size of the last sync asked for
};

// The two files of a save: the one it replaces (replaced_file) and a new empty temporary file
// beside it (temporary_beside; empty when none could be made).
struct SaveBeside {
    explicit SaveBeside(const std::string& path) : target(replaced_file(path)), temporary(temporary_beside(target)) {}
    std::string target, temporary;
    bool made() const { return !temporary.empty(); }
    // Removes the temporary file, when one was made.
    void drop() const;
    // put_in_place of the temporary file over the target.
    bool put() const { return put_in_place(temporary, target); }
};

// What every path out of an image writer shares: its numbered blocks and the file go, the
// progress level ends and the image, locked by the writer, is unlocked. A close that loses
// bytes turns a success into message 26.
struct ImageWriting {
    explicit ImageWriting(Image* written) : image(written) {}
    ImageWriting(const ImageWriting&) = delete;
    ImageWriting& operator=(const ImageWriting&) = delete;

    Image* image;
    std::FILE* file = nullptr;
    bool progress = false;  // a progress level is open

    // A numbered block that goes with the writing; null when memory is short.
    uint8_t* block(int64_t size, int32_t number);
    // A numbered block made elsewhere, from now on going with the writing (null stays null).
    uint8_t* keep(uint8_t* made);
    int16_t finish(int16_t answer);
    // The message, then finish(1).
    int16_t fail(int16_t message);
    bool write(const void* data, size_t size);
    bool write_at(long at, const void* data, size_t size);

private:
    std::vector<uint8_t*> blocks;
};
