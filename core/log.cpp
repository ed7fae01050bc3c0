/*
 * Keeps one global log stream: log_open replaces it, log_printf writes to it and log_close ends
 * it, and while logFile is null log_printf does nothing.
 */
#include "core/log.h"

#include <cstdarg>
#include <cstdint>
#include <ctime>

#include "core/state.h"

std::FILE* logFile = nullptr;

namespace {

// Taking the arrays by reference keeps sizeof at 16; each text needs 9 bytes, such as "12/31/99"
// with its terminator.
void now_texts(char (&date)[16], char (&time)[16]) {
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    std::strftime(date, sizeof date, "%m/%d/%y", &local);
    std::strftime(time, sizeof time, "%H:%M:%S", &local);
}

}  // namespace

void log_open(int append) {
    char date[16];
    char time[16];
    now_texts(date, time);
    // Without this, opening again would leak the earlier stream.
    if (logFile) std::fclose(logFile);
    logFile = std::fopen(core.logFileName, append ? "a" : "w");
    if (!logFile) return;
    if (append) {
        std::fprintf(logFile, "\n    Kestrane: Zolt LOG appended on %s at %s\n", date, time);
        std::fprintf(logFile, "    ---------------------------------------------------\n\n");
    } else {
        std::fprintf(logFile, "          Kestrane: Zolt  Information log File\n");
        std::fprintf(logFile, "          ------------------------------------\n");
        std::fprintf(logFile, "            Created on  %s  at  %s\n\n", date, time);
    }
}

void log_close() {
    if (logFile) std::fclose(logFile);
    // Cleared so that a second close or a later log_printf does not touch a closed stream.
    logFile = nullptr;
}

void log_printf(const char* format, ...) {
    if (!logFile) return;
    va_list args;
    va_start(args, format);
    std::vfprintf(logFile, format, args);
    va_end(args);
}
