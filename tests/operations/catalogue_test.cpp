// The operation catalogue: rows checked against the values the dialogs, files and engines rely on,
// the table's own consistency, and the fields behind it starting at their rows' initial values.
#include <gtest/gtest.h>
#include <set>
#include <string>
#include <vector>

#include "app/app_reset.h"
#include "app/toolbar.h"
#include "effects/state.h"
#include "operations/catalogue.h"
#include "resources/dialogs_operations.h"
#include "resources/strings.h"

namespace {

// Checks the operation catalogue from three sides: sampled rows and setting counts against literal
// values, sweeps over all rows for rules they must share, and lookups by id, including ids the
// table does not hold. The sampled rows are found with find_operation and then by setting name,
// while the sweeps walk operation_catalogue() directly. Rows point at settings in program-wide
// state, so the fixture resets that state before each test. Some checks lean on others: the count
// test shows the list of ids is complete only because another test shows ids do not repeat.
const SettingRow* find_setting(const Operation& op, const std::string& name) {
    // The comparison is by text, since one side is a std::string, and the first match wins. The
    // returned pointer refers into the operation's own settings, not to a copy.
    for (const SettingRow& s : op.settings)
        if (name == s.name) return &s;
    // Null means the operation has no setting of that name; the caller asserts on it before
    // reading the row.
    return nullptr;
}

class Catalogue : public ::testing::Test {
protected:
    // The settings behind the rows outlive a single test, and tests here write to them without
    // putting them back. The reset in front of each test is what lets them run in any order.
    void SetUp() override { app_state_reset(); }
};

// A transcription slip in one row (a swapped id, a wrong range) shows as a mismatch here.
TEST_F(Catalogue, SampleRowsHoldTheirValues) {
    // The first five members except the id describe the operation and are compared with it; the
    // members from the setting name on describe one of its rows. A control id of 0 means the row
    // has no such control, and a null trendName means it has no trend.
    struct Case {
        int16_t op;
        const char* name;
        OpGroup group;
        OpDriver driver;
        const char* dialog;
        const char* setting;
        int32_t low, high, initial;
        ControlKind kind;
        int16_t scrollBar, edit, checkBox, trendButton;
        const char* trendName;
        int32_t trendLow, trendHigh;
        bool trendSwitch;
    };
    // The slider's range and the trend's range are separate values and may differ:
    // motionBlurDirection slides over 0..360 but its trend spans -360..360, and perspectiveZoomV
    // takes any 32-bit number while its trend stays within 0..1000.
    const Case cases[] = {
        {3111, "Asterize", OpGroup::lighting, OpDriver::point, "AstDlg", "asterizeRotate", 0, 360, 0,
         ControlKind::slider, asterize_ids::kRotateBar, asterize_ids::kRotateEdit, 0, asterize_ids::kRotateTrend,
         "Rotation", 0, 360, false},
        {3113, "Refract", OpGroup::lighting, OpDriver::point, "RefDlg", "refractionRotate", 0, 360, 180,
         ControlKind::slider, refraction_ids::kRotateBar, refraction_ids::kRotateEdit, 0, refraction_ids::kRotateTrend,
         "Rotate", 0, 360, false},
        {3121, "Motion Blur", OpGroup::motion, OpDriver::pointAll, "C3Dlg", "motionBlurDirection", 0, 360, 0,
         ControlKind::slider, shared_rows_ids::kRow2Bar, shared_rows_ids::kRow2Edit, 0, shared_rows_ids::kRow2Trend,
         "Direction", -360, 360, false},
        {3122, "Spiral Blur", OpGroup::motion, OpDriver::pointAll, "C3Dlg", "spiralBlurRotation", -360, 360, 120,
         ControlKind::slider, shared_rows_ids::kRow2Bar, shared_rows_ids::kRow2Edit, 0, shared_rows_ids::kRow2Trend,
         "Direction", -360, 360, false},
        {3133, "Radial Wave", OpGroup::geometric, OpDriver::pointMasked, "C6Dlg", "radialWaveShading", 0, 100, 20,
         ControlKind::slider, shared_rows_ids::kRow6Bar, shared_rows_ids::kRow6Edit, 0, shared_rows_ids::kRow6Trend,
         "Shading", 0, 100, false},
        {3134, "Perspective", OpGroup::geometric, OpDriver::area, "PersDlg", "perspectiveZoomV", INT32_MIN, INT32_MAX,
         200, ControlKind::spin, perspective_ids::kZoomVArrows, perspective_ids::kZoomVEdit, 0,
         perspective_ids::kZoomVTrend, "Y Zoom", 0, 1000, false},
        {3135, "Rotate", OpGroup::geometric, OpDriver::area, "RotDlg", "rotateInPlace", 0, 1, 1, ControlKind::check, 0,
         0, rotate_ids::kInPlaceBox, rotate_ids::kInPlaceTrend, "In Place", 0, 1, true},
        {3144, "Cellular", OpGroup::patterns, OpDriver::area, "CellDlg", "cellularTransparent", 0, 1, 0,
         ControlKind::check, 0, 0, cellular_ids::kTransparentBox, cellular_ids::kTransparentTrend, "Translucent", 0, 1,
         true},
        {3145, "Lined", OpGroup::patterns, OpDriver::area, "LineDlg", "linedHeight", 1, 100, 20, ControlKind::slider,
         lined_ids::kHeightBar, lined_ids::kHeightEdit, 0, lined_ids::kHeightTrend, "Height", 1, 100, false},
        {3151, "Relief", OpGroup::texture, OpDriver::area, "C1Dlg", "reliefDepth", -20, 20, 4, ControlKind::slider,
         shared_rows_ids::kRow3Bar, shared_rows_ids::kRow3Edit, 0, shared_rows_ids::kRow3Trend, "Depth", -20, 20,
         false},
        {3152, "Dither", OpGroup::texture, OpDriver::area, "DithDlg", "ditherFrFlag", 0, 1, 0, ControlKind::none, 0, 0,
         0, 0, nullptr, 0, 0, false},
        {3161, "Clip", OpGroup::collage, OpDriver::area, "ClipDlg", "clipAssignSource", 0, 1, 1, ControlKind::check, 0,
         0, one_check_ids::kBox, one_check_ids::kTrend, "Assign as Source", 0, 1, true},
        {3163, "Enlarge", OpGroup::collage, OpDriver::area, "SizeDlg", "enlargeHeightPercent", 100, 1000, 200,
         ControlKind::slider, resize_ids::kHeightBar, resize_ids::kHeightEdit, 0, resize_ids::kHeightTrend, "Height%",
         100, 1000, false},
        {3171, "Contrast", OpGroup::standardAdjustments, OpDriver::color, "C1Dlg", "contrastAmount", -100, 100, 100,
         ControlKind::slider, shared_rows_ids::kRow3Bar, shared_rows_ids::kRow3Edit, 0, shared_rows_ids::kRow3Trend,
         "Contrast", -100, 100, false},
        {3173, "Gamma", OpGroup::standardAdjustments, OpDriver::color, "C1Dlg", "gammaAmount", -200, 200, 100,
         ControlKind::slider, shared_rows_ids::kRow3Bar, shared_rows_ids::kRow3Edit, 0, shared_rows_ids::kRow3Trend,
         "Gamma", -200, 200, false},
        {3175, "Histogram", OpGroup::standardAdjustments, OpDriver::color, "HistDlg", "histogramIndependent", 0, 1, 1,
         ControlKind::check, 0, 0, histogram_ids::kIndependentBox, 0, nullptr, 0, 0, false},
        {3176, "Color Fill", OpGroup::standardAdjustments, OpDriver::color, "ColorDlg", "colorFillBlue", 0, 255, 255,
         ControlKind::slider, color_fill_ids::kBlueBar, color_fill_ids::kBlueEdit, 0, color_fill_ids::kBlueTrend,
         "Blue", 0, 255, false},
        {3177, "Color Sample", OpGroup::standardAdjustments, OpDriver::read, "SamDlg", "sampleRange blue", 0, 255, 20,
         ControlKind::slider, color_sample_ids::kBlueRangeBar, color_sample_ids::kBlueRangeEdit, 0, 0, nullptr, 0, 0,
         false},
        {3178, "Colorize", OpGroup::standardAdjustments, OpDriver::color, "HueDlg", "colorizeLightness", 0, 255, 200,
         ControlKind::slider, colorize_ids::kLumBar, colorize_ids::kLumEdit, 0, 0, nullptr, 0, 0, false},
        {3179, "Make Alpha", OpGroup::standardAdjustments, OpDriver::area, "AlphaDlg", "makeAlphaWithSourceLuminance",
         0, 1, 0, ControlKind::check, 0, 0, make_alpha_ids::kSourceLuminanceBox, make_alpha_ids::kSourceLuminanceTrend,
         "Mask with Source Brightness", 0, 1, true},
        {3181, "Derivative", OpGroup::mathematical, OpDriver::area, "DerDlg", "derivativeAddToImage", 0, 1, 0,
         ControlKind::check, 0, 0, derivative_ids::kAddBox, derivative_ids::kAddTrend, "Add to Image", 0, 1, true},
        {3182, "Variance", OpGroup::mathematical, OpDriver::area, "VarDlg", "varianceMultiply", 1, 20, 4,
         ControlKind::slider, variance_ids::kMultiplyBar, variance_ids::kMultiplyEdit, 0, variance_ids::kMultiplyTrend,
         "Multiply", 1, 20, false},
        {3184, "Subtract", OpGroup::mathematical, OpDriver::area, "SubDlg", "subtractSignedOnGray", 0, 1, 0,
         ControlKind::check, 0, 0, one_check_ids::kBox, one_check_ids::kTrend, "Signed", 0, 1, true},
    };
    for (const Case& c : cases) {
        // Names the setting in each failure below, as the expectations themselves do not say which
        // case they belong to.
        SCOPED_TRACE(c.setting);
        const Operation* op = find_operation(c.op);
        // A fatal check, because the next lines dereference op. It ends the whole test, so the
        // cases after a missing operation are not run.
        ASSERT_NE(op, nullptr);
        EXPECT_STREQ(operation_display_name(*op), c.name);
        EXPECT_EQ(op->group, c.group);
        EXPECT_EQ(op->driver, c.driver);
        EXPECT_STREQ(op->dialogTemplate, c.dialog);
        // The template name can be reached through the row or through the lookup by id, and both
        // ways must give the same answer.
        EXPECT_STREQ(operation_dialog_template(c.op), c.dialog);
        const SettingRow* s = find_setting(*op, c.setting);
        ASSERT_NE(s, nullptr);
        EXPECT_EQ(s->low, c.low);
        EXPECT_EQ(s->high, c.high);
        EXPECT_EQ(s->initial, c.initial);
        EXPECT_EQ(s->kind, c.kind);
        EXPECT_EQ(s->scrollBar, c.scrollBar);
        EXPECT_EQ(s->edit, c.edit);
        EXPECT_EQ(s->checkBox, c.checkBox);
        EXPECT_EQ(s->trendButton, c.trendButton);
        // A row without a trend carries a null name, not an empty string.
        if (c.trendName) {
            EXPECT_STREQ(s->trendName, c.trendName);
        } else {
            EXPECT_EQ(s->trendName, nullptr);
        }
        // Rows without a trend are held to 0 and 0 here even when the setting has a range of its
        // own, as histogramIndependent has with 0..1.
        EXPECT_EQ(s->trendLow, c.trendLow);
        EXPECT_EQ(s->trendHigh, c.trendHigh);
        EXPECT_EQ(s->trendSwitch, c.trendSwitch);
    }
}

// The operations from 3191 up are listed with a count of 0, so they must be present in the table
// yet carry no settings.
TEST_F(Catalogue, SettingCountsPerOperation) {
    // A row left out or doubled while transcribing changes the count.
    const std::pair<int16_t, size_t> counts[] = {
        {3111, 10}, {3112, 5}, {3113, 1}, {3114, 4}, {3121, 3}, {3122, 3}, {3123, 2}, {3131, 1}, {3132, 1},
        {3133, 6},  {3134, 8}, {3135, 2}, {3141, 8}, {3142, 9}, {3143, 6}, {3144, 8}, {3145, 8}, {3151, 1},
        {3152, 5},  {3153, 2}, {3161, 1}, {3162, 1}, {3163, 2}, {3164, 2}, {3165, 1}, {3166, 1}, {3171, 1},
        {3172, 1},  {3173, 1}, {3174, 4}, {3175, 4}, {3176, 3}, {3177, 8}, {3178, 4}, {3179, 2}, {3181, 3},
        {3182, 3},  {3183, 1}, {3184, 1}, {3191, 0}, {3192, 0}, {3193, 0},
    };
    for (auto [id, count] : counts) {
        const Operation* op = find_operation(id);
        ASSERT_NE(op, nullptr) << id;
        EXPECT_EQ(op->settings.size(), count) << id;
    }
    // The loop shows that each listed id exists; equal sizes then show that the catalogue has no
    // operation beyond the list. A new operation therefore needs an entry above.
    EXPECT_EQ(operation_catalogue().size(), std::size(counts));
}

// Every setting holds its row's initial value at start, and the one reset brings it back.
TEST_F(Catalogue, FieldsStartAtTheirRowsInitialValues) {
    // Moves each setting off its initial value so that a field the reset passes over is noticed.
    // The number may lie outside the row's range: a check box starting at 1 is given 8.
    for (const Operation& op : operation_catalogue())
        for (const SettingRow& s : op.settings) s.set(s.initial + 7);
    // SetUp has already reset once; this second call is the one being tested, now that the fields
    // hold other values.
    app_state_reset();
    for (const Operation& op : operation_catalogue())
        for (const SettingRow& s : op.settings) EXPECT_EQ(s.get(), s.initial) << s.name;
}

// Both ends belong to the range, so a row may start right at its limit, as contrastAmount does
// with 100 in -100..100.
TEST_F(Catalogue, InitialValuesLieInTheirRanges) {
    for (const Operation& op : operation_catalogue())
        for (const SettingRow& s : op.settings) {
            EXPECT_LE(s.low, s.initial) << s.name;
            EXPECT_LE(s.initial, s.high) << s.name;
        }
}

// The three sets live across all operations, so a setting name or field may not recur even in a
// different dialog. Two rows on one field would let one operation's controls change another's
// setting, and could ask the reset for two different initial values.
TEST_F(Catalogue, IdsNamesAndFieldsAreUnique) {
    std::set<int> ids;
    std::set<std::string> names;
    std::set<const void*> fields;
    for (const Operation& op : operation_catalogue()) {
        // insert() reports false in second when the element is already in the set, which is how a
        // repeat is found.
        EXPECT_TRUE(ids.insert(op.id).second) << op.id;
        for (const SettingRow& s : op.settings) {
            EXPECT_TRUE(names.insert(s.name).second) << s.name;
            // A setting is stored either through value or, for the 16-bit kind, through value16.
            // Turning both into const void* lets one set compare the addresses of either width.
            const void* field = s.value ? static_cast<const void*>(s.value) : s.value16;
            ASSERT_NE(field, nullptr) << s.name;
            // With the check above this means exactly one of the two pointers is set.
            EXPECT_TRUE(s.value == nullptr || s.value16 == nullptr) << s.name;
            EXPECT_TRUE(fields.insert(field).second) << s.name;
        }
    }
}

// Within one dialog no two controls share an id, and each row has the controls its kind needs.
TEST_F(Catalogue, ControlsFitTheirKind) {
    for (const Operation& op : operation_catalogue()) {
        // Starts empty for each operation, because ids may repeat between dialogs: the
        // shared_rows_ids constants serve several operations.
        std::set<int> controls;
        for (const SettingRow& s : op.settings) {
            SCOPED_TRACE(s.name);
            // Absent controls have id 0 and are skipped; otherwise the second absent control would
            // count as a duplicate.
            for (int16_t id : {s.scrollBar, s.edit, s.checkBox, s.trendButton})
                if (id != 0) {
                    EXPECT_TRUE(controls.insert(id).second) << id;
                }
            const bool bar = s.kind == ControlKind::slider || s.kind == ControlKind::spin;
            // A slider or spin row needs both its scroll bar and its edit box. If either id is 0
            // the right side is false and the row fails.
            EXPECT_EQ(bar, s.scrollBar != 0 && s.edit != 0);
            EXPECT_EQ(s.kind == ControlKind::check, s.checkBox != 0);
            // A setting without a control is a 0..1 flag too, so it is held to the same range as a
            // check box.
            if (s.kind == ControlKind::check || s.kind == ControlKind::none) {
                EXPECT_EQ(s.low, 0);
                EXPECT_EQ(s.high, 1);
            }
            // A check box's trend is a 0..1 switch and only a check box has one.
            if (s.trendButton != 0) {
                EXPECT_NE(s.trendName, nullptr);
                EXPECT_EQ(s.trendSwitch, s.kind == ControlKind::check);
                if (s.trendSwitch) {
                    EXPECT_EQ(s.trendLow, 0);
                    EXPECT_EQ(s.trendHigh, 1);
                }
                // The comparison is strict, so a trend must span at least two values.
                EXPECT_LT(s.trendLow, s.trendHigh);
            }
        }
    }
}

// The lists are compared whole, in catalogue order. A new setting that is not stored, or that has
// no control, must be added to the expected names.
TEST_F(Catalogue, FileOnlyAndUnstoredSettingsAreTheNamedOnes) {
    std::vector<std::string> unstored, withoutControl;
    for (const Operation& op : operation_catalogue())
        for (const SettingRow& s : op.settings) {
            if (!s.stored) unstored.push_back(s.name);
            if (s.kind == ControlKind::none) withoutControl.push_back(s.name);
            // Ties 16-bit storage to this one name in both directions. The conversion to
            // std::string makes it a comparison of text instead of pointers.
            EXPECT_EQ(s.value16 != nullptr, std::string(s.name) == "histogramIndependent");
        }
    EXPECT_EQ(unstored, std::vector<std::string>{"histogramIndependent"});
    EXPECT_EQ(withoutControl, std::vector<std::string>{"ditherFrFlag"});
}

// The catalogue is the strip order, then the sequence-only steps; the group follows the tens digit.
TEST_F(Catalogue, FollowsTheToolbarStrip) {
    auto rows = operation_catalogue();
    // Fatal, since the loops below index rows by position and would run past the end of a shorter
    // table.
    ASSERT_EQ(rows.size(), kStripButtons.size() + 3);
    for (size_t i = 0; i < kStripButtons.size(); ++i) {
        EXPECT_EQ(rows[i].id, kStripButtons[i].id) << i;
        EXPECT_NE(find_operation(kStripButtons[i].id), nullptr) << kStripButtons[i].id;
    }
    // Indexed by the id's decade: 3145 gives (3145 - 3110) / 10 = 3, patterns, and 3184 gives 7,
    // mathematical. Ids from 3110 to 3189 stay inside the eight entries.
    const OpGroup byDecade[] = {OpGroup::lighting, OpGroup::motion,  OpGroup::geometric,
                                OpGroup::patterns, OpGroup::texture, OpGroup::collage,
                                OpGroup::standardAdjustments, OpGroup::mathematical};
    for (size_t i = 0; i < kStripButtons.size(); ++i) {
        EXPECT_EQ(rows[i].group, byDecade[(rows[i].id - 3110) / 10]) << rows[i].id;
        EXPECT_NE(rows[i].driver, OpDriver::none) << rows[i].id;
        EXPECT_NE(rows[i].dialogTemplate, nullptr) << rows[i].id;
        EXPECT_STRNE(operation_display_name(rows[i]), "") << rows[i].id;
    }
    // These steps follow the strip's rows in this order and have neither a driver, a dialog nor
    // settings, so code walking the whole catalogue must cope with a null dialogTemplate.
    const int16_t steps[] = {3191, 3192, 3193};
    for (size_t i = 0; i < 3; ++i) {
        const Operation& op = rows[kStripButtons.size() + i];
        EXPECT_EQ(op.id, steps[i]);
        EXPECT_EQ(op.group, OpGroup::sequenceOnly);
        EXPECT_EQ(op.driver, OpDriver::none);
        EXPECT_EQ(op.dialogTemplate, nullptr);
        EXPECT_TRUE(op.settings.empty());
    }
    EXPECT_STREQ(operation_display_name(*find_operation(3191)), "* Swap Target & Source");
}

TEST_F(Catalogue, CaptionFormats) {
    for (const Operation& op : operation_catalogue()) {
        // Sequence-only steps have no dialog and hence no caption to check.
        if (op.group == OpGroup::sequenceOnly) continue;
        EXPECT_STREQ(op.captionFormat, op.id == 3177 ? "%s Contents" : "%s Settings") << op.id;
    }
}

TEST_F(Catalogue, UnknownIdsAnswerNull) {
    // The ids sit in the gaps of the table, such as 3115 just after the last lighting operation.
    // The last one, 68647, would become 3111 if cut to 16 bits, so the lookup has to compare the
    // full number.
    for (int32_t id : {0, -1, 3110, 3115, 3120, 3136, 3167, 3170, 3180, 3185, 3190, 3194, 65536 + 3111}) {
        EXPECT_EQ(find_operation(id), nullptr) << id;
        // The template lookup does not pass the null on: an unknown id gets the C1Dlg template.
        EXPECT_STREQ(operation_dialog_template(id), "C1Dlg") << id;
    }
    // This id is in the catalogue, but its row has no template, and the same fallback applies.
    EXPECT_STREQ(operation_dialog_template(3191), "C1Dlg");
}

// The row's driver member is fixed, while operation_driver() also looks at the current settings.
// Code that needs the driver in effect has to ask the function.
TEST_F(Catalogue, HistogramGatherSwitchesToTheReadDriver) {
    const Operation& histogram = *find_operation(3175);
    EXPECT_EQ(operation_driver(histogram), OpDriver::color);
    effects.histogramGather = 1;
    EXPECT_EQ(operation_driver(histogram), OpDriver::read);
    // The flag is still set here, which shows that it affects Histogram and leaves another colour
    // operation alone.
    EXPECT_EQ(operation_driver(*find_operation(3171)), OpDriver::color);
}

}  // namespace
