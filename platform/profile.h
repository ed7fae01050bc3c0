// Private-profile settings files: "[Section]" lines and "key=value" lines. Names of sections and
// keys are compared without regard to case; the first of duplicate keys is the one read and the
// one replaced. Lines outside sections, comments and lines without '=' are kept on rewrite.
// Files are read with CR LF or LF and written with CR LF, atomically: a temporary file in the same
// folder, flushed, then renamed over the old one.
#pragma once

#include <cstdint>
#include <functional>
#include <string>

namespace plat {

// The value of the key, blanks around it removed; def when the file, section or key is missing.
std::string profile_get_string(const std::string& section, const std::string& key, const std::string& def,
                               const std::string& path);

// A leading optional sign and decimal digits, saturated to 32 bits; 0 when the key exists but does
// not start with a number; def when the key is missing.
int32_t profile_get_int(const std::string& section, const std::string& key, int32_t def, const std::string& path);

// Replaces the first such key's value in place, or adds the key at the end of its section, or adds
// the section at the end of the file. False, with the old file left whole, when the write fails or
// the names or value cannot be stored on one line.
bool profile_write_string(const std::string& section, const std::string& key, const std::string& value,
                          const std::string& path);

// Writes to `path` between these calls go to the disk once, when the batch ends (the program
// writes all its settings at exit). Reads see the file as it was until then. profile_batch_end
// answers false when the batch could not be written; the old file is then whole.
void profile_batch_begin(const std::string& path);
bool profile_batch_end();

// $XDG_CONFIG_HOME/zolt, else ~/.config/zolt.
std::string config_directory();
// Creates config_directory() when missing; false when it cannot be made.
bool ensure_config_directory();

// Forgets the parsed files kept between calls.
void profile_reset();

// For tests: called with the temporary file's path once it is complete, before the rename; an
// answer of false makes the write fail there. An empty function removes the hook.
void profile_set_before_rename_hook(std::function<bool(const std::string& tempPath)> hook);

}  // namespace plat
