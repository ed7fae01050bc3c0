/*
 * Gets saved files onto the disk without exposing a half-written one under the final name. A save
 * resolves its target, creates an empty temporary file in the same directory, lets a writer fill
 * and close it, and then syncs and renames it over the target. The list behind awaiting() holds
 * each temporary file from its creation until it is put in place or dropped. EarlySync spreads the
 * disk work of long writes over a background thread, and ImageWriting gathers the cleanup that
 * image writers need on every way out.
 */
#include "formats/file_write.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <condition_variable>
#include <cstdlib>
#include <exception>
#include <mutex>
#include <thread>

#include "core/image.h"
#include "core/memory.h"
#include "core/messages.h"
#include "core/progress.h"
#include "formats/image_load.h"

bool close_written_file(std::FILE* file) {
    // The error flag must be read before fclose, which ends the stream's life. The close still
    // happens when the flush failed.
    const bool written = std::fflush(file) == 0 && !std::ferror(file);
    const bool closed = std::fclose(file) == 0;
    return written && closed;
}

std::string replaced_file(const std::string& path) {
    struct stat st {};
    // lstat looks at the link itself; stat would follow it and never report one. A link that
    // cannot be resolved falls back to path.
    if (::lstat(path.c_str(), &st) != 0 || !S_ISLNK(st.st_mode)) return path;
    char* target = ::realpath(path.c_str(), nullptr);
    if (!target) return path;
    std::string out(target);
    std::free(target);
    return out;
}

namespace {
// The temporary files made and not yet put in place or dropped.
std::vector<std::string>& awaiting() {
    static std::vector<std::string> paths;
    return paths;
}
void forget_temporary(const std::string& path) { std::erase(awaiting(), path); }
}  // namespace

bool awaits_put_in_place(const std::string& path) {
    return std::find(awaiting().begin(), awaiting().end(), path) != awaiting().end();
}

std::string temporary_beside(const std::string& path) {
    static uint32_t counter = 0;
    const size_t start = file_name_start(path);
    const std::string directory = path.substr(0, start);
    const std::string leaf = path.substr(start);
    for (int attempt = 0; attempt < 100; ++attempt) {
        // For /a/pic.bmp in process 42 the first name is /a/.pic.bmp.tmp42-1. Staying in the
        // target's directory lets the later rename work within one file system.
        const std::string temp =
            directory + "." + leaf + ".tmp" + std::to_string(::getpid()) + "-" + std::to_string(++counter);
        // O_EXCL makes the call fail if the name exists, so no other file is truncated. Only that
        // failure is worth another number; any other ends the loop.
        const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd >= 0) {
            ::close(fd);
            awaiting().push_back(temp);
            return temp;
        }
        if (errno != EEXIST) break;
    }
    return {};
}

namespace {
bool flush_to_disk(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    const bool ok = ::fsync(fd) == 0;
    return (::close(fd) == 0) && ok;
}
}  // namespace

bool put_in_place(const std::string& temp, const std::string& target) {
    struct stat old {};
    bool ok = true;
    // A target that does not exist yet leaves the temporary file with the permissions it was
    // created with.
    if (::stat(target.c_str(), &old) == 0) ok = ::chmod(temp.c_str(), old.st_mode & 07777) == 0;
    // The sync comes before the rename, so the target's name never points to data that has not
    // been flushed. Each step runs only if those before it succeeded.
    ok = ok && flush_to_disk(temp) && ::rename(temp.c_str(), target.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    forget_temporary(temp);
    return ok;
}

struct EarlySync::Worker {
    explicit Worker(int fd) : fd(fd), thread([this] { run(); }) {}
    ~Worker() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            ending = true;
        }
        wake.notify_one();
        thread.join();
    }
    void ask() {
        {
            const std::lock_guard<std::mutex> lock(mutex);
            wanted = true;
        }
        wake.notify_one();
    }
    void run() {
        std::unique_lock<std::mutex> lock(mutex);
        for (;;) {
            wake.wait(lock, [this] { return wanted || ending; });
            // Tested before wanted, so a request still waiting at shutdown is dropped.
            if (ending) return;  // the closing fsync does what is left
            wanted = false;
            // The lock is released during the sync, so ask() does not hold up the writer. Requests
            // arriving meanwhile merge into one further sync.
            lock.unlock();
            (void)::fdatasync(fd);
            lock.lock();
        }
    }

    const int fd;
    std::mutex mutex;
    std::condition_variable wake;
    bool wanted = false, ending = false;
    std::thread thread;  // last: it starts once the rest is made
};

EarlySync::EarlySync(const char* path) : fd_(path ? ::open(path, O_RDONLY | O_CLOEXEC) : -1) {}

EarlySync::~EarlySync() {
    // The worker is joined first because it may still be using the descriptor closed next.
    worker_.reset();
    if (fd_ >= 0) ::close(fd_);
}

void EarlySync::grown(int64_t size) {
    // With a step of 8 MiB, sizes of 5, 9, 16 and 17 MiB ask at 9 and again at 17, since the
    // distance counts from the last request.
    if (fd_ < 0 || size - asked_ < kStep) return;
    asked_ = size;
    // A small file never starts the thread; without one the closing fsync does it all.
    if (!worker_) {
        try {
            worker_ = std::make_unique<Worker>(fd_);
        } catch (const std::exception&) {
            ::close(fd_);
            // Marking the descriptor as gone turns later calls into no-ops and keeps the
            // destructor from closing it twice.
            fd_ = -1;
            return;
        }
    }
    worker_->ask();
}

void SaveBeside::drop() const {
    if (!made()) return;
    ::unlink(temporary.c_str());
    forget_temporary(temporary);
}

uint8_t* ImageWriting::block(int64_t size, int32_t number) {
    return keep(static_cast<uint8_t*>(mem_alloc_numbered(size, number)));
}

uint8_t* ImageWriting::keep(uint8_t* made) {
    if (made) blocks.push_back(made);
    return made;
}

// Call this once per writing, since each call unlocks the image. A failing answer is passed
// through without a second message, even if the close fails too.
int16_t ImageWriting::finish(int16_t answer) {
    for (uint8_t* p : blocks) mem_free_numbered(p);
    blocks.clear();
    if (progress) progress_end();
    progress = false;
    if (file) {
        const bool written = close_written_file(file);
        file = nullptr;
        if (answer == 0 && !written) {
            message_box(26);
            answer = 1;
        }
    }
    unlock_image(image);
    return answer;
}

int16_t ImageWriting::fail(int16_t message) {
    message_box(message);
    return finish(1);
}

bool ImageWriting::write(const void* data, size_t size) { return std::fwrite(data, 1, size, file) == size; }

bool ImageWriting::write_at(long at, const void* data, size_t size) {
    return std::fseek(file, at, SEEK_SET) == 0 && write(data, size);
}
