// The diagnostic log "ZTLOG.txt" in the working directory. Writers test logFile (or call
// log_printf, which does) and write whole lines; nothing reads the log back.
#pragma once

#include <cstdint>
#include <cstdio>

extern std::FILE* logFile;  // null while logging is off or the file could not be opened

// Opens the log: append 0 starts a new log with the creation header, 1 appends under a dated header.
void log_open(int append);
void log_close();
void log_printf(const char* format, ...) __attribute__((format(printf, 1, 2)));

