// The operation catalogue: every operation and sequence-only step with its name, group, driver,
// dialog template and settings. The controls window, the settings and project files, the trends
// and the runner all read this one table.
#pragma once

#include <cstdint>
#include <span>

// The sequence-only steps: no menu item, no settings; only the sequence run carries them out.
constexpr int16_t kOpSwapTargetSource = 3191;
constexpr int16_t kOpRemoveOtherImages = 3192;
constexpr int16_t kOpCloneTargetAsSource = 3193;

enum class OpGroup : uint8_t {
    lighting,
    motion,
    geometric,
    patterns,
    texture,
    collage,
    standardAdjustments,
    mathematical,
    sequenceOnly,
};

// The runner's six drivers; none for the sequence-only steps, which never reach the runner.
enum class OpDriver : uint8_t { none, color, point, pointAll, pointMasked, area, read };

// slider: a horizontal scroll bar with its edit box, clamped to the range; spin: vertical arrows
// with an edit box, not clamped; check: a check box holding 0 or 1; none: set only from files.
enum class ControlKind : uint8_t { none, slider, spin, check };

struct SettingRow {
    const char* name;  // the global's name, as logs and tests show it
    // Exactly one of the two is set: histogramIndependent is the one 16-bit setting.
    int32_t* value;
    int16_t* value16;
    const char* label;  // the text beside its control; null without a control
    int32_t low;  // the range the controls keep; the whole int32 range for spin rows
    int32_t high;
    int32_t initial;
    ControlKind kind;
    int16_t scrollBar;  // slider or spin arrows, 0 for none
    int16_t edit;
    int16_t checkBox;
    int16_t trendButton;  // 0: no Trend button
    const char* trendName;  // the name the trend window shows
    int32_t trendLow;  // the range of a new trend
    int32_t trendHigh;
    bool trendSwitch;  // a check-box trend
    bool stored;  // kept in operation-settings and project files

    int32_t get() const { return value ? *value : *value16; }
    void set(int32_t v) const {
        if (value)
            *value = v;
        else
            *value16 = static_cast<int16_t>(v);
    }
};

struct Operation {
    int16_t id;  // also its menu command, toolbar button, button bitmap and name string
    const char* identifier;  // the prefix of its set-up and engine names
    OpGroup group;
    OpDriver driver;
    const char* dialogTemplate;  // null for the sequence-only steps
    const char* captionFormat;  // "%s Settings", for Color Sample "%s Contents"
    std::span<const SettingRow> settings;

    int nameId() const { return id; }
};

// Every row, in the order of the toolbar strip, the Apply To Sequence list and a project file's
// blocks: the 39 operations, then the three sequence-only steps.
std::span<const Operation> operation_catalogue();

// The row of id; null for an id that is no operation.
const Operation* find_operation(int32_t id);

// The operation's name from the string table.
const char* operation_display_name(const Operation& op);

// The driver a run of op uses now: Histogram with histogramGather set reads instead of changing.
OpDriver operation_driver(const Operation& op);

// The template the controls window shows for id; "C1Dlg" for an id outside the table.
const char* operation_dialog_template(int32_t id);
