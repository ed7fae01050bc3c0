#include "operations/trends.h"

// Stand-ins until trends can be made: no setting has a trend.
Trend* trend_find(const int32_t*) { return nullptr; }
int32_t trend_index_of_setting(const int32_t*) { return -1; }
int32_t trend_index_of_window(plat::Hwnd) { return -1; }
Trend* trend_create(int32_t*, const char*, int32_t, int32_t, int16_t) { return nullptr; }
int16_t trend_apply_frame(int32_t*) { return 0; }
int16_t refresh_trend_settings() { return 0; }
int16_t trends_rescale(int32_t, int32_t) { return 0; }
int16_t trend_write(std::FILE*, const int32_t*, const char*) { return 0; }
int16_t trend_delete(int32_t*) { return 0; }
int16_t trends_free_all() { return 0; }
bool trends_exist() { return false; }
int32_t trend_count() { return 0; }
Trend* trend_at(int32_t) { return nullptr; }
