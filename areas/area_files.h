// Area selection files (".ASF"): the selection and its settings saved as text.
#pragma once

#include <cstdint>

// The Area menu's commands, each with its file dialog: 0 done, 1 cancelled.
int16_t area_file_load_command();
int16_t area_file_save_command();
