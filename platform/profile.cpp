/*
 * Loads a settings file into a list of classified lines plus a hash map of values; reads use the
 * map and writes edit the line list. Each read goes through load, which serves a cached parse
 * while stat reports the same file identity. A write edits a copy of the lines, and commit joins
 * them, replaces the file through replace_file and caches the new parse. During a batch, writes to
 * its path edit the batch's own lines instead, and profile_batch_end commits them. Cache, batch,
 * hook and counter are shared by all calls without a lock, so calls must come from one thread at a
 * time.
 */
#include "platform/profile.h"

#include <fcntl.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <limits>
#include <unordered_map>
#include <utility>
#include <vector>

namespace plat {
namespace {

// Anything larger is not a settings file; it is neither read nor overwritten.
constexpr off_t kMaxFileSize = 16 << 20;
constexpr size_t kMaxCachedFiles = 8;

// Other covers blank lines, comments and whatever else does not parse; such lines are carried
// along only as text, so a rewrite puts them back unchanged.
enum class Kind { Other, Section, Key };

// The text is what gets written back; kind, name and valueStart are derived from it by classify
// and must keep matching it.
struct Line {
    std::string text;  // without its line end
    Kind kind = Kind::Other;
    std::string name;  // folded section name (Section) or key name (Key)
    size_t valueStart = 0;  // Key: where the value begins, blanks after '=' skipped
};

// Tells whether a path still names the file that was parsed. A replacement by rename normally
// shows in the inode, an edit in place in size or times; ctime also moves when a program sets
// mtime back.
struct Identity {
    dev_t dev = 0;
    ino_t ino = 0;
    off_t size = 0;
    timespec mtime{};
    timespec ctime{};
    bool operator==(const Identity& o) const {
        return dev == o.dev && ino == o.ino && size == o.size && mtime.tv_sec == o.mtime.tv_sec &&
               mtime.tv_nsec == o.mtime.tv_nsec && ctime.tv_sec == o.ctime.tv_sec && ctime.tv_nsec == o.ctime.tv_nsec;
    }
};

struct Parsed {
    Identity identity;
    std::vector<Line> lines;
    // folded section + '\n' + folded key -> value, the first occurrence only.
    std::unordered_map<std::string, std::string> values;
};

// Keyed by the path as given, so two spellings of one path get separate entries. load hands out
// pointers into it, which hold only until that entry is erased or the map is cleared.
std::unordered_map<std::string, Parsed> cache;

// Writes to one file between profile_batch_begin and profile_batch_end, applied to these lines.
struct Batch {
    bool active = false;
    // Set when the batch could not start; active then stays false, and profile_batch_end answers
    // false without writing.
    bool failed = false;
    std::string path;
    std::vector<Line> lines;
} batch;
std::function<bool(const std::string&)> beforeRenameHook;
// Not reset between calls, so each temporary name tried by this process differs from the last.
unsigned tempCounter = 0;

Identity identity_of(const struct stat& st) {
    return Identity{st.st_dev, st.st_ino, st.st_size, st.st_mtim, st.st_ctim};
}

bool is_blank(char c) { return c == ' ' || c == '\t'; }

std::string_view trim(std::string_view s) {
    while (!s.empty() && is_blank(s.front())) s.remove_prefix(1);
    while (!s.empty() && is_blank(s.back())) s.remove_suffix(1);
    return s;
}

// Folds ASCII letters only, independent of the locale; bytes of UTF-8 sequences pass through
// unchanged.
std::string fold(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// The line feed keeps the two names apart: "ab" with "c" and "a" with "bc" give different keys. A
// parsed name cannot contain one, since the content is split there.
std::string lookup_key(std::string_view foldedSection, std::string_view foldedKey) {
    std::string k(foldedSection);
    k += '\n';
    k += foldedKey;
    return k;
}

Line classify(std::string text, bool firstLine) {
    Line line;
    line.text = std::move(text);
    std::string_view view = line.text;
    // Only the view skips the mark; line.text keeps it, so a rewrite preserves it.
    if (firstLine && view.substr(0, 3) == "\xEF\xBB\xBF") view.remove_prefix(3);  // a UTF-8 mark
    size_t lead = 0;
    while (lead < view.size() && is_blank(view[lead])) ++lead;
    std::string_view body = view.substr(lead);
    if (body.empty() || body.front() == ';' || body.front() == '#') return line;
    if (body.front() == '[') {
        size_t close = body.find(']');
        if (close != std::string_view::npos) {
            line.kind = Kind::Section;
            line.name = fold(trim(body.substr(1, close - 1)));
        }
        // A '[' without a closing ']' stays Other, so it does not end the section before it.
        return line;
    }
    size_t eq = body.find('=');
    if (eq == std::string_view::npos) return line;
    std::string_view key = trim(body.substr(0, eq));
    if (key.empty()) return line;
    line.kind = Kind::Key;
    line.name = fold(key);
    size_t value = eq + 1;
    while (value < body.size() && is_blank(body[value])) ++value;
    // An offset into the full text, so the skipped mark and leading blanks are added back. For "
    // Key = v" the lead is 2 and value is 6 within the body, giving 8, the place of 'v'.
    line.valueStart = (line.text.size() - view.size()) + lead + value;
    return line;
}

void index_values(Parsed& parsed) {
    parsed.values.clear();
    const std::string* section = nullptr;
    for (const Line& line : parsed.lines) {
        // Keys before the first header have no section and are left out. A section that appears
        // twice feeds the same keys, so its blocks read as one.
        if (line.kind == Kind::Section) {
            section = &line.name;
        } else if (line.kind == Kind::Key && section) {
            std::string_view value = trim(std::string_view(line.text).substr(line.valueStart));
            parsed.values.emplace(lookup_key(*section, line.name), std::string(value));  // first one stays
        }
    }
}

void parse_lines(Parsed& parsed, std::string_view content) {
    parsed.lines.clear();
    size_t pos = 0;
    while (pos < content.size()) {
        size_t end = content.find('\n', pos);
        // A last line without a line feed still counts, while a final line feed adds no empty
        // line: "a\nb" and "a\nb\n" both give two lines.
        size_t next = end == std::string_view::npos ? content.size() : end + 1;
        if (end == std::string_view::npos) end = content.size();
        std::string_view text = content.substr(pos, end - pos);
        if (!text.empty() && text.back() == '\r') text.remove_suffix(1);
        parsed.lines.push_back(classify(std::string(text), parsed.lines.empty()));
        pos = next;
    }
    index_values(parsed);
}

// A line added by a write, parsed like a line read from the file, so later writes of the same
// batch find the sections and keys it adds.
Line new_line(std::string text) { return classify(std::move(text), false); }

// The difference matters to writers: Missing lets them start from an empty file, while Failed
// makes them refuse, so a file that could not be read is not replaced.
enum class LoadResult { Ok, Missing, Failed };

// The parsed file, from the cache while the file is unchanged.
LoadResult load(const std::string& path, const Parsed*& out) {
    out = nullptr;
    if (path.empty()) return LoadResult::Missing;
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        cache.erase(path);
        return errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
    }
    auto found = cache.find(path);
    if (found != cache.end() && found->second.identity == identity_of(st)) {
        out = &found->second;
        return LoadResult::Ok;
    }
    if (found != cache.end()) cache.erase(found);

    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return errno == ENOENT ? LoadResult::Missing : LoadResult::Failed;
    Parsed parsed;
    std::string content;
    // Asks the open descriptor again, because the path may have come to name another file since
    // the first stat; the stored identity then belongs to the bytes read.
    bool ok = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode) && st.st_size <= kMaxFileSize;
    if (ok) {
        content.resize(static_cast<size_t>(st.st_size));
        size_t got = 0;
        while (got < content.size()) {
            ssize_t n = ::read(fd, content.data() + got, content.size() - got);
            if (n < 0 && errno == EINTR) continue;
            // End of file before the expected size means the file shrank meanwhile; the length
            // check below turns that into a failure instead of caching a part.
            if (n <= 0) break;
            got += static_cast<size_t>(n);
        }
        ok = got == content.size();
    }
    ::close(fd);
    if (!ok) return LoadResult::Failed;
    parsed.identity = identity_of(st);
    parse_lines(parsed, content);
    // The whole cache is dropped at the limit, which ends every pointer handed out earlier.
    // Callers must finish with one result before loading again.
    if (cache.size() >= kMaxCachedFiles) cache.clear();
    out = &cache.emplace(path, std::move(parsed)).first->second;
    return LoadResult::Ok;
}

// A write may take only part of the data, so the loop goes on from where it stopped; a signal
// before any byte was written just repeats the call.
bool write_all(int fd, const std::string& data) {
    size_t done = 0;
    while (done < data.size()) {
        ssize_t n = ::write(fd, data.data() + done, data.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) return false;
        done += static_cast<size_t>(n);
    }
    return true;
}

// Writes the content to a temporary file beside path and renames it over path.
bool replace_file(const std::string& path, const std::string& content) {
    size_t slash = path.rfind('/');
    std::string dir = slash == std::string::npos ? std::string(".") : path.substr(0, slash + 1);
    std::string base = slash == std::string::npos ? path : path.substr(slash + 1);
    // A path that ends in '/' names no file.
    if (base.empty()) return false;

    struct stat old {};
    bool hadOld = ::stat(path.c_str(), &old) == 0;
    std::string temp;
    int fd = -1;
    for (int attempt = 0; attempt < 100 && fd < 0; ++attempt) {
        // The temporary file shares the target's folder because rename cannot cross file systems.
        // For "/a/b.ini" the name is "/a/.b.ini.tmp", the process id, "-" and the counter.
        temp = (slash == std::string::npos ? std::string() : dir) + "." + base + ".tmp" +
               std::to_string(::getpid()) + "-" + std::to_string(++tempCounter);
        // O_EXCL refuses a name already in use, and the loop then tries the next number; any other
        // error ends the write.
        fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0666);
        if (fd < 0 && errno != EEXIST) return false;
    }
    if (fd < 0) return false;
    bool ok = true;
    // The new file takes over the old one's permission bits, which would otherwise come from 0666
    // and the umask.
    if (hadOld) ok = ::fchmod(fd, old.st_mode & 07777) == 0;
    // The data must reach the disk before the rename, or a crash could leave the final name on
    // incomplete content.
    ok = ok && write_all(fd, content) && ::fsync(fd) == 0;
    // close stands on the left so that it runs even after an earlier step failed.
    ok = (::close(fd) == 0) && ok;
    if (ok && beforeRenameHook) ok = beforeRenameHook(temp);
    ok = ok && ::rename(temp.c_str(), path.c_str()) == 0;
    if (!ok) ::unlink(temp.c_str());
    return ok;
}

bool storable_on_one_line(std::string_view s) { return s.find_first_of("\r\n") == std::string_view::npos; }

bool commit(const std::string& path, const std::vector<Line>& lines);

}  // namespace

std::string profile_get_string(const std::string& section, const std::string& key, const std::string& def,
                               const std::string& path) {
    const Parsed* parsed = nullptr;
    if (load(path, parsed) != LoadResult::Ok) return def;
    auto found = parsed->values.find(lookup_key(fold(trim(section)), fold(trim(key))));
    return found == parsed->values.end() ? def : found->second;
}

int32_t profile_get_int(const std::string& section, const std::string& key, int32_t def, const std::string& path) {
    const Parsed* parsed = nullptr;
    if (load(path, parsed) != LoadResult::Ok) return def;
    auto found = parsed->values.find(lookup_key(fold(trim(section)), fold(trim(key))));
    if (found == parsed->values.end()) return def;
    const std::string& text = found->second;
    size_t i = 0;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    int64_t value = 0;
    constexpr int64_t limit = int64_t(std::numeric_limits<int32_t>::max()) + 1;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i) {
        value = value * 10 + (text[i] - '0');
        // Clamping each round keeps the next multiplication far inside 64 bits. The limit is one
        // above the largest int32_t, so "-2147483648" stays exact, while "3000000000" ends as
        // 2147483647.
        if (value > limit) value = limit;  // saturate; keep scanning the digits
    }
    if (negative) return static_cast<int32_t>(-value);
    return static_cast<int32_t>(std::min<int64_t>(value, std::numeric_limits<int32_t>::max()));
}

bool profile_write_string(const std::string& section, const std::string& key, const std::string& value,
                          const std::string& path) {
    std::string_view sectionName = trim(section);
    std::string_view keyName = trim(key);
    if (sectionName.empty() || keyName.empty() || !storable_on_one_line(sectionName) ||
        !storable_on_one_line(keyName) || !storable_on_one_line(value))
        return false;
    // Such names would not read back as written: ']' would cut the section name short, '=' the
    // key, and the leading characters would turn the key line into a header or comment.
    if (sectionName.find(']') != std::string_view::npos || keyName.find('=') != std::string_view::npos ||
        keyName.front() == '[' || keyName.front() == ';' || keyName.front() == '#')
        return false;

    std::vector<Line> lines;
    if (batch.active && batch.path == path) {
        // Leaves batch.lines empty until the edited list is moved back below; a return added in
        // between would lose the batch's earlier writes.
        lines = std::move(batch.lines);
    } else {
        const Parsed* current = nullptr;
        LoadResult loaded = load(path, current);
        if (loaded == LoadResult::Failed || path.empty()) return false;
        // A copy, so the cached parse keeps matching the file on disk if the write fails.
        if (current) lines = current->lines;
    }
    const std::string foldedSection = fold(sectionName);
    const std::string foldedKey = fold(keyName);
    bool inSection = false;
    size_t insertAfter = std::string::npos;  // last key line (or the header) of the first such section
    bool firstBlockDone = false;
    bool replaced = false;
    for (Line& line : lines) {
        if (line.kind == Kind::Section) {
            if (inSection) firstBlockDone = true;
            inSection = line.name == foldedSection;
            // With "[A]", "x=1", a blank line and "[B]", writing y to A sets this to 0, then the
            // key line moves it to 1. The new line lands at 2, ahead of the blank line. Later
            // blocks of the same name are still searched for the key but do not move the place.
            if (inSection && !firstBlockDone && insertAfter == std::string::npos) insertAfter = size_t(&line - lines.data());
        } else if (line.kind == Kind::Key && inSection) {
            if (line.name == foldedKey) {
                // Keeps the key's spelling and the spacing around '='; since the part before the
                // value is unchanged, valueStart stays right for further writes.
                line.text = line.text.substr(0, line.valueStart) + value;
                replaced = true;
                break;
            }
            if (!firstBlockDone) insertAfter = size_t(&line - lines.data());
        }
    }
    if (!replaced) {
        std::string newLine = std::string(keyName) + "=" + value;
        if (insertAfter != std::string::npos) {
            lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(insertAfter) + 1, new_line(newLine));
        } else {
            // Puts one blank line before a new section, unless the file is empty or already ends
            // in a blank line.
            if (!lines.empty() && !trim(lines.back().text).empty()) lines.push_back(new_line(""));
            lines.push_back(new_line("[" + std::string(sectionName) + "]"));
            lines.push_back(new_line(newLine));
        }
    }

    // True here means only that the change was taken into the batch; a disk error shows up in
    // profile_batch_end.
    if (batch.active && batch.path == path) {
        batch.lines = std::move(lines);
        return true;
    }
    return commit(path, lines);
}

namespace {
// Every line gets a line end, the last one included, even if the file had none there.
bool commit(const std::string& path, const std::vector<Line>& lines) {
    std::string content;
    for (const Line& line : lines) {
        content += line.text;
        content += "\r\n";
    }
    if (!replace_file(path, content)) return false;

    // Keep the new content parsed, so the next read does not go back to the disk.
    cache.erase(path);
    struct stat st {};
    if (::stat(path.c_str(), &st) == 0) {
        Parsed parsed;
        parsed.identity = identity_of(st);
        parse_lines(parsed, content);
        if (cache.size() >= kMaxCachedFiles) cache.clear();
        cache.emplace(path, std::move(parsed));
    }
    return true;
}
}  // namespace

// Drops the lines of a batch still open. A missing file starts the batch with no lines.
void profile_batch_begin(const std::string& path) {
    batch = Batch{};
    const Parsed* current = nullptr;
    if (path.empty() || load(path, current) == LoadResult::Failed) {
        batch.failed = true;
        return;
    }
    batch.active = true;
    batch.path = path;
    if (current) batch.lines = current->lines;
}

bool profile_batch_end() {
    // Without a begun batch this is true and nothing is written; an active batch is committed even
    // if no write changed it.
    bool ok = !batch.failed && (!batch.active || commit(batch.path, batch.lines));
    batch = Batch{};
    return ok;
}

std::string config_directory() {
    const char* xdg = std::getenv("XDG_CONFIG_HOME");
    // A relative XDG_CONFIG_HOME is ignored and the home folder used instead.
    if (xdg && xdg[0] == '/') return std::string(xdg) + "/zolt";
    std::string home;
    if (const char* h = std::getenv("HOME"); h && h[0]) {
        home = h;
    } else {
        std::vector<char> buffer(16384);
        passwd entry{};
        passwd* result = nullptr;
        // The entry's strings lie in buffer, so pw_dir is copied into home before the buffer goes
        // away.
        if (::getpwuid_r(::getuid(), &entry, buffer.data(), buffer.size(), &result) == 0 && result && result->pw_dir)
            home = result->pw_dir;
    }
    if (home.empty()) return ".config/zolt";
    // Avoids a double slash: "/home/a/" gives "/home/a/.config/zolt", and "/" gives
    // "/.config/zolt".
    if (home.back() == '/') home.pop_back();
    return home + "/.config/zolt";
}

bool ensure_config_directory() {
    std::error_code error;
    std::string dir = config_directory();
    std::filesystem::create_directories(dir, error);
    // create_directories also answers false when the folder already existed, so the result is
    // judged by whether a directory is there now.
    return std::filesystem::is_directory(dir, error);
}

// Also discards an open batch with its unwritten changes; the rename hook stays installed.
void profile_reset() {
    cache.clear();
    batch = Batch{};
}

void profile_set_before_rename_hook(std::function<bool(const std::string& tempPath)> hook) {
    beforeRenameHook = std::move(hook);
}

}  // namespace plat
