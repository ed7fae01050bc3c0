// The operation dialog templates carry their control ids as literals (resources/ sits below the
// catalogue), so this ties the two: every setting row's controls are in its operation's template
// with the right kind, no template gives one id twice or puts a control outside itself, and the
// dialogs' own buttons keep their ids and texts.
#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>

#include "operations/catalogue.h"
#include "platform/controls.h"
#include "platform/dialog.h"
#include "resources/dialog_style.h"
#include "resources/dialogs_operations.h"

using namespace plat;

namespace {

// Copies the operation dialog templates into a map keyed by name before each test, then checks
// their items against the settings in the catalogue and against a fixed list of buttons and
// labels. The lookups build on one another: find gives a template, item gives a control in it, and
// kind turns a missing control into None. A test can therefore assert presence and type in one
// comparison before it reads the control. The pointers handed out point into templates_, which
// stays unchanged once SetUp has filled it.
class OpTemplates : public ::testing::Test {
protected:
    // Two templates with the same name would leave just the later one here, since the assignment
    // overwrites.
    void SetUp() override {
        for (DialogTemplate& t : operation_dialog_templates()) templates_[t.name] = t;
    }
    // The name must match exactly, case included. An unknown name gives nullptr, so callers assert
    // on the result before they dereference it.
    const DialogTemplate* find(const std::string& name) const {
        auto it = templates_.find(name);
        return it == templates_.end() ? nullptr : &it->second;
    }
    // Returns the first item with the id, so a second one with the same id would go unseen here;
    // the test for repeated ids covers that. The signed id is converted to match the unsigned
    // field.
    static const DialogItem* item(const DialogTemplate& t, int32_t id) {
        for (const DialogItem& i : t.items)
            if (i.id == uint32_t(id)) return &i;
        return nullptr;
    }
    // Null is accepted on purpose: it yields None, which differs from any real kind a test
    // expects, so a missing control fails the same comparison as one of the wrong type.
    static plat::ControlKind kind(const DialogItem* i) {
        return i ? control_kind_of(i->className, i->style) : plat::ControlKind::None;
    }
    // Matches five-character names such as C1Dlg or C6Dlg, where the second character may be
    // anything. AstDlg has six characters and ColorDlg eight, so neither counts as shared.
    static bool shared(const DialogTemplate& t) {
        return t.name.size() == 5 && t.name[0] == 'C' && t.name.substr(2) == "Dlg";
    }
    // Searches the whole template for a static control with exactly this text. It does not tie the
    // label to a particular row or position.
    static bool has_label(const DialogTemplate& t, const std::string& text) {
        for (const DialogItem& i : t.items)
            if (kind(&i) == plat::ControlKind::Static && i.text == text) return true;
        return false;
    }
    std::map<std::string, DialogTemplate> templates_;
};

// A row whose id in the catalogue and in the template drift apart would leave a control dead.
TEST_F(OpTemplates, EveryRowsControlsAreInItsTemplateWithTheirKind) {
    for (const Operation& op : operation_catalogue()) {
        // Operations without a dialog have nothing to compare.
        if (!op.dialogTemplate) continue;
        const DialogTemplate* t = find(op.dialogTemplate);
        ASSERT_NE(t, nullptr) << op.dialogTemplate;
        for (const SettingRow& row : op.settings) {
            const std::string where = std::string(op.dialogTemplate) + " " + row.name;
            switch (row.kind) {
                case ::ControlKind::slider:
                case ::ControlKind::spin: {
                    const DialogItem* bar = item(*t, row.scrollBar);
                    // Must be an assertion that stops the test, because the next line reads the
                    // style through bar.
                    ASSERT_EQ(kind(bar), plat::ControlKind::ScrollBar) << where;
                    // Both kinds use a scroll bar control and differ in direction: a spin needs
                    // SBS_VERT set, a slider needs it clear.
                    EXPECT_EQ((bar->style & SBS_VERT) != 0, row.kind == ::ControlKind::spin) << where;
                    EXPECT_EQ(kind(item(*t, row.edit)), plat::ControlKind::Edit) << where;
                    // The shared templates get their labels at the dialog's start-up.
                    if (!shared(*t)) EXPECT_TRUE(has_label(*t, row.label)) << where;
                    break;
                }
                case ::ControlKind::check:
                    EXPECT_EQ(kind(item(*t, row.checkBox)), plat::ControlKind::CheckBox) << where;
                    EXPECT_EQ(item(*t, row.checkBox)->text, row.label) << where;
                    break;
                case ::ControlKind::none:
                    break;
            }
            // Zero means the row has no trend button. The check stands after the switch, so it
            // also applies to rows of kind none.
            if (row.trendButton) {
                const DialogItem* trend = item(*t, row.trendButton);
                ASSERT_EQ(kind(trend), plat::ControlKind::PushButton) << where;
                EXPECT_EQ(trend->text, "Trend") << where;
            }
        }
    }
}

TEST_F(OpTemplates, NoIdTwiceAndEveryControlInsideItsDialog) {
    for (const auto& [name, t] : templates_) {
        // Masking with both styles and comparing with WS_CHILD alone demands that the child bit is
        // set and that none of the caption's bits are.
        EXPECT_EQ(t.style & (WS_CHILD | WS_CAPTION), WS_CHILD) << name << " is a child dialog without a caption";
        // Started afresh for each dialog, since the same id may appear in different templates.
        std::set<uint32_t> ids;
        for (const DialogItem& i : t.items) {
            // Items marked kNoId may repeat. For the others, insert reports false in second when
            // the id was already there.
            if (i.id != dialog_style::kNoId) EXPECT_TRUE(ids.insert(i.id).second) << name << " id " << i.id;
            EXPECT_GE(i.x, 0) << name << " " << i.id;
            EXPECT_GE(i.y, 0) << name << " " << i.id;
            // A combo box's height is that of its dropped list.
            const int32_t cy = kind(&i) == plat::ControlKind::ComboBox ? 12 : i.cy;
            // An edge may touch the dialog's own: an item at x 100 with width 50 still fits a
            // dialog 150 wide.
            EXPECT_LE(i.x + i.cx, t.cx) << name << " " << i.id << " " << i.text;
            EXPECT_LE(i.y + cy, t.cy) << name << " " << i.id << " " << i.text;
        }
    }
}

TEST_F(OpTemplates, TheDialogsOwnButtonsKeepTheirIdsAndTexts) {
    struct Case {
        const char* dialog;
        int32_t id;
        plat::ControlKind kind;
        const char* text;
    };
    using K = plat::ControlKind;
    // Some texts occur twice in one dialog, such as Grab in PersDlg, so the id is what tells those
    // controls apart. The two Amount rows cover labels in shared templates, which the catalogue
    // test leaves out.
    const Case cases[] = {
        {"AstDlg", asterize_ids::kEditProfile, K::PushButton, "Edit Profile"},
        {"AstDlg", asterize_ids::kSolarFlare, K::PushButton, "Solar Flare"},
        {"AstDlg", asterize_ids::kFlash, K::PushButton, "Flash"},
        {"AstDlg", asterize_ids::kLoad, K::PushButton, "Load"},
        {"AnnDlg", annular_ids::kEvenGlow, K::PushButton, "Even Glow"},
        {"AnnDlg", annular_ids::kStElmosFire, K::PushButton, "St Elmo's Fire"},
        {"RefDlg", refraction_ids::kCircLumPriority, K::PushButton, "L Priority Profile"},
        {"RefDlg", refraction_ids::kCircSatPriority, K::PushButton, "S Priority Profile"},
        {"RefDlg", refraction_ids::kRadSatPriority, K::PushButton, "S Priority Profile"},
        {"RefDlg", refraction_ids::kOutbackSunrise, K::PushButton, "Outback Sunrise"},
        {"RefDlg", refraction_ids::kSave, K::PushButton, "Save"},
        {"PersDlg", perspective_ids::kTargetList, K::ComboBox, ""},
        {"PersDlg", perspective_ids::kRotZGrab, K::RadioButton, "Grab"},
        {"PersDlg", perspective_ids::kZoomVGrab, K::RadioButton, "Grab"},
        {"PersDlg", perspective_ids::kShowBox, K::CheckBox, "Show"},
        {"PersDlg", perspective_ids::kHoldBox, K::CheckBox, "Hold 1:1"},
        {"SizeDlg", resize_ids::kOldWidth, K::Edit, ""},
        {"SizeDlg", resize_ids::kNewHeight, K::Edit, ""},
        {"BalDlg", balance_ids::kPickColor, K::PushButton, "Pick Color"},
        {"BalDlg", balance_ids::kToGray, K::PushButton, "Balance to Gray"},
        {"HistDlg", histogram_ids::kShowMap, K::PushButton, "Show Map"},
        {"HistDlg", histogram_ids::kApply, K::PushButton, "Apply"},
        {"HistDlg", histogram_ids::kEqualize, K::PushButton, "Histogram Equalize"},
        {"ColorDlg", color_fill_ids::kPickColor, K::PushButton, "Pick Color"},
        {"HueDlg", colorize_ids::kPickColor, K::PushButton, "Pick Color"},
        {"NetDlg", net_3d_ids::kColorGroup, K::GroupBox, "Color"},
        {"C1Dlg", shared_rows_ids::kRow3Label, K::Static, "Amount"},
        {"C6Dlg", shared_rows_ids::kRow6Label, K::Static, "Amount"},
    };
    for (const Case& c : cases) {
        const DialogTemplate* t = find(c.dialog);
        ASSERT_NE(t, nullptr) << c.dialog;
        const DialogItem* i = item(*t, c.id);
        // Stops the test on a missing or wrong control, which keeps the text comparison below from
        // reading through a null pointer.
        ASSERT_EQ(kind(i), c.kind) << c.dialog << " " << c.id;
        EXPECT_EQ(i->text, c.text) << c.dialog << " " << c.id;
    }
}

}  // namespace
