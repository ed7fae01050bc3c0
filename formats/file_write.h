// What every writer of a file does at its end.
#pragma once

#include <cstdio>

// Closes a file that was written: true when all of it reached the disk. The last bytes go out
// only at the close, so a full disk shows here and not at the last write.
bool close_written_file(std::FILE* file);
