// The About box and the system and memory information dialog.
#pragma once

#include <cstdint>
#include <string>

#include "platform/types.h"

// What the information dialog shows, gathered when it opens.
struct SystemInfo {
    int64_t totalMemory = 0;  // physical memory and swap, bytes
    int64_t freeMemory = 0;   // memory available to programs
    int64_t largestFree = 0;  // the largest block one allocation can expect
    std::string processor;
    std::string coprocessor;
    std::string mode;
};
extern SystemInfo systemInfo;

int16_t gather_system_info();

// The dialog procedures of "AboutBox" and "MemDlg".
int64_t ABOUT(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
int64_t MEMPROC(plat::Hwnd dialog, uint32_t message, uint64_t wParam, int64_t lParam);
