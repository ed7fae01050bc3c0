// File, colour and font dialogs answered by responders, their help hook, and the help service.
#include "dialog_test_support.h"

#include "platform/common_dialogs.h"
#include "platform/dialogs_presenter.h"
#include "platform/help.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// A help hook in the manner of the program's: initialisation noted, Help asks for a topic.
int g_hookInits = 0;
// The count in g_hookInits lets a test tell how often the hook was initialised. A Help command
// asks for its topic and returns 1; other messages, and commands with another id, fall through to
// 0.
int64_t help_hook(Hwnd, uint32_t m, uint64_t w, int64_t) {
    if (m == WM_INITDIALOG) ++g_hookInits;
    if (m == WM_COMMAND && command_id(w) == kCommonHelpId) {
        help_topic("Loading a File");
        return 1;
    }
    return 0;
}

// The filter string holds two pairs, so 1 and 2 are the filter indexes in range. Owner, default
// extension, filter index and maxChars keep their defaults, and each test sets the ones it is
// about.
FileDialogRequest open_request() {
    FileDialogRequest r;
    r.title = "Load Image";
    r.filters = parse_file_filters("Images|*.bmp;*.tif|All|*.*");
    r.initialDir = "/tmp/in";
    r.multiSelect = true;
    r.showHelp = true;
    r.hook = &help_hook;
    return r;
}

}  // namespace

class CommonDialogTest : public DialogTest {
protected:
    // g_hookInits is a global that outlives a test, so it goes back to zero here. Otherwise a test
    // that expects one initialisation would depend on which tests ran before it.
    void SetUp() override {
        DialogTest::SetUp();
        g_hookInits = 0;
        owner = host();
    }
    Hwnd owner = 0;
};

TEST_F(CommonDialogTest, FiltersParseIntoPairs) {
    // Split at the bars this gives five parts: two full pairs and a last description without a
    // pattern, which is dropped. That leaves a size of 2.
    const std::vector<FileFilter> f = parse_file_filters("Images|*.bmp;*.tif|All|*.*|Dangling");
    ASSERT_EQ(f.size(), 2u);
    EXPECT_EQ(f[0].description, "Images");
    EXPECT_EQ(f[0].patterns, "*.bmp;*.tif");
    EXPECT_EQ(f[1].patterns, "*.*");
    EXPECT_TRUE(parse_file_filters("").empty());
    // An empty pattern after the bar counts as none, so this description makes no pair either.
    EXPECT_TRUE(parse_file_filters("NoPattern|").empty());
}

TEST_F(CommonDialogTest, MultipleSelectionGivesEveryPath) {
    FileDialogRequest seen;
    bool ownerDisabled = false;
    // The responder runs inside file_dialog, so what it stores through its captures is filled in
    // by the time that call returns. The owner's state has to be sampled here, because it is
    // enabled again afterwards.
    hl::respond_to_file_dialog([&](const FileDialogRequest& r) {
        seen = r;
        ownerDisabled = !is_window_enabled(owner);
        common_dialog_help(r.hook);  // the person presses Help first
        FileDialogAnswer a;
        a.ok = true;
        // Only the third path lacks an extension, so it alone gains the default one: "/tmp/in/c"
        // comes back as "/tmp/in/c.bmp", while ".tif" stays as it is.
        a.paths = {"/tmp/in/a.bmp", "/tmp/in/b.tif", "/tmp/in/c"};
        a.filterIndex = 2;
        return a;
    });
    FileDialogRequest r = open_request();
    r.owner = owner;
    r.defaultExt = "bmp";
    FileDialogAnswer a;
    ASSERT_TRUE(file_dialog(r, a));
    EXPECT_EQ(a.paths, (std::vector<std::string>{"/tmp/in/a.bmp", "/tmp/in/b.tif", "/tmp/in/c.bmp"}));
    EXPECT_EQ(a.filterIndex, 2);
    EXPECT_EQ(seen.title, "Load Image");
    EXPECT_EQ(seen.initialDir, "/tmp/in");
    ASSERT_EQ(seen.filters.size(), 2u);
    EXPECT_TRUE(ownerDisabled);
    EXPECT_TRUE(is_window_enabled(owner));
    // The dialog and the Help press together give the hook a single initialisation.
    EXPECT_EQ(g_hookInits, 1);
    EXPECT_EQ(help_state().topic, "Loading a File");
    EXPECT_EQ(help_state().last, HelpCommand::Topic);
    EXPECT_EQ(hl::dialogs_shown().back().kind, "file open");

    // Without multiple selection only one path comes back.
    hl::respond_to_file_dialog(std::vector<std::string>{"/x/one.tif", "/x/two.tif"});
    // The responder still offers two paths; file_dialog keeps the first and drops the other.
    r.multiSelect = false;
    ASSERT_TRUE(file_dialog(r, a));
    EXPECT_EQ(a.paths, std::vector<std::string>{"/x/one.tif"});
}

TEST_F(CommonDialogTest, CancelFailureAndLimits) {
    FileDialogRequest r = open_request();
    FileDialogAnswer a;
    hl::cancel_file_dialog();
    EXPECT_FALSE(file_dialog(r, a));
    EXPECT_EQ(common_dialog_error(), 0u);  // a cancel, not a failure
    EXPECT_FALSE(a.ok);

    // More than the caller's buffer holds: a failure with its code.
    r.maxChars = 20;
    // This path is 23 characters long, over the limit of 20 set above.
    hl::respond_to_file_dialog(std::vector<std::string>{"/tmp/in/long-name-1.bmp"});
    EXPECT_FALSE(file_dialog(r, a));
    EXPECT_EQ(common_dialog_error(), FNERR_BUFFERTOOSMALL);
    // With 0 the size limit no longer applies, so the next failure can only come from the empty
    // list of paths. An accepted answer without a path is an error with its own code, unlike a
    // cancel, which leaves the error at 0.
    r.maxChars = 0;
    hl::respond_to_file_dialog(std::vector<std::string>{});
    EXPECT_FALSE(file_dialog(r, a));
    EXPECT_EQ(common_dialog_error(), FNERR_INVALIDFILENAME);

    // A save dialog is never a multiple selection; a filter index out of range is taken as 1.
    r.save = true;
    // Only two filters exist, so 9 is out of range. The request also still has multiSelect set
    // from open_request, so a responder that sees it false shows that file_dialog cleared it for
    // saving.
    r.filterIndex = 9;
    FileDialogRequest seen;
    hl::respond_to_file_dialog([&](const FileDialogRequest& q) {
        seen = q;
        FileDialogAnswer x;
        x.ok = true;
        x.paths = {"/out/f.tif"};
        // The index is checked on the way back as well: this 0 reaches the caller as 1, just as
        // the 9 reached the responder as 1.
        x.filterIndex = 0;
        return x;
    });
    ASSERT_TRUE(file_dialog(r, a));
    EXPECT_FALSE(seen.multiSelect);
    EXPECT_EQ(seen.filterIndex, 1);
    EXPECT_EQ(a.filterIndex, 1);
    EXPECT_EQ(hl::dialogs_shown().back().kind, "file save");

    // No responder: the test fails with the dialog's title.
    try {
        // The responder set above has already answered its one dialog, so this call finds none and
        // throws. FAIL is reached only if it returns instead.
        file_dialog(r, a);
        FAIL() << "no responder, yet an answer";
    } catch (const hl::Stall& e) {
        EXPECT_NE(std::string(e.what()).find("Load Image"), std::string::npos) << e.what();
    }
    EXPECT_TRUE(is_window_enabled(owner));
}

TEST_F(CommonDialogTest, ColorChooserCustomColoursRoundTrip) {
    ColorDialogRequest r;
    r.owner = owner;
    r.initial = rgb(10, 20, 30);
    r.fullOpen = true;
    // Each slot gets its own colour so that swapped slots would show. Slot 4, for example, holds
    // rgb(4, 8, 12), which the responder picks as its answer.
    for (size_t i = 0; i < 16; ++i) r.custom[i] = rgb(uint8_t(i), uint8_t(2 * i), uint8_t(3 * i));
    r.custom[15] = rgb(200, 100, 50);  // the sample colour's slot
    hl::respond_to_color_dialog([](const ColorDialogRequest& q) {
        EXPECT_TRUE(q.fullOpen);
        EXPECT_EQ(q.initial, rgb(10, 20, 30));
        ColorDialogAnswer a;
        a.ok = true;
        a.custom = q.custom;
        a.custom[15] = rgb(1, 2, 3);  // the person changed a custom colour
        // A colour uses the low three bytes only. color_dialog clears the 0xAB, so the caller gets
        // plain rgb(0, 255, 0) and can compare colours directly.
        a.custom[3] = 0xAB00FF00u;   // stray top byte
        a.color = q.custom[4];
        return a;
    });
    ColorDialogAnswer a;
    ASSERT_TRUE(color_dialog(r, a));
    EXPECT_EQ(a.color, rgb(4, 8, 12));
    EXPECT_EQ(a.custom[15], rgb(1, 2, 3));
    EXPECT_EQ(a.custom[3], rgb(0, 255, 0));
    // Slots the responder did not touch come back as they were sent.
    for (size_t i : {0u, 5u, 14u}) EXPECT_EQ(a.custom[i], r.custom[i]);

    // A cancel keeps the colour and still gives back the custom colours as the person left them.
    hl::respond_to_color_dialog([](const ColorDialogRequest& q) {
        // ok is left unset, which makes this answer a cancel although it carries custom colours.
        ColorDialogAnswer x;
        x.custom = q.custom;
        x.custom[0] = rgb(9, 9, 9);
        return x;
    });
    ASSERT_FALSE(color_dialog(r, a));
    // The answer object still held rgb(4, 8, 12) from the first call. A cancel overwrites it with
    // the request's initial colour, so a caller may use the colour without looking at the result.
    EXPECT_EQ(a.color, r.initial);
    EXPECT_EQ(a.custom[0], rgb(9, 9, 9));
}

TEST_F(CommonDialogTest, FontChooserOffersOutlineFacesOnly) {
    FontDialogRequest r;
    r.owner = owner;
    r.font.face = "DejaVu Sans";
    r.font.height = -23;
    r.color = rgb(255, 0, 0);
    std::vector<std::string> offered;
    hl::respond_to_font_dialog([&](const FontDialogRequest& q) {
        // The request leaves the face list empty; font_dialog fills it in before the responder
        // sees it.
        offered = q.faces;
        FontDialogAnswer a;
        a.ok = true;
        a.font = q.font;
        // The face is matched without regard to case and then replaced by the listed spelling.
        a.font.face = "dejavu sans";
        a.font.weight = kFontBold;
        a.font.italic = true;
        a.font.height = -30;
        a.color = rgb(0, 0, 255);
        return a;
    });
    FontDialogAnswer a;
    ASSERT_TRUE(font_dialog(r, a));
    EXPECT_EQ(offered, enum_font_faces());
    EXPECT_EQ(a.font.face, "DejaVu Sans");  // as the face list spells it
    EXPECT_EQ(a.font.weight, kFontBold);
    EXPECT_TRUE(a.font.italic);
    EXPECT_EQ(a.font.height, -30);
    EXPECT_EQ(a.color, rgb(0, 0, 255));

    hl::cancel_font_dialog();
    ASSERT_FALSE(font_dialog(r, a));
    // After a cancel the answer holds the request's font and colour again, not the -30 and the
    // blue accepted just before.
    EXPECT_EQ(a.font.height, -23);
    EXPECT_EQ(a.color, rgb(255, 0, 0));

    // A face the dialog does not offer never comes back.
    LogFont odd;
    odd.face = "No Such Face At All";
    // Setting this answer does not check the face. The Stall comes from font_dialog, when it
    // compares the answer with the faces it offered.
    hl::respond_to_font_dialog(odd, 0);
    EXPECT_THROW(font_dialog(r, a), hl::Stall);
}

TEST_F(CommonDialogTest, WithoutAPresenterTheDialogsFail) {
    // With no presenter there is nobody to ask, so each call returns false at once. The error code
    // tells this apart from a cancel, where it is 0.
    set_dialogs_presenter(nullptr);
    FileDialogAnswer f;
    EXPECT_FALSE(file_dialog(open_request(), f));
    EXPECT_EQ(common_dialog_error(), CDERR_DIALOGFAILURE);
    ColorDialogAnswer c;
    EXPECT_FALSE(color_dialog(ColorDialogRequest{}, c));
    EXPECT_EQ(common_dialog_error(), CDERR_DIALOGFAILURE);
}

TEST_F(CommonDialogTest, HelpServiceKeepsTheLastRequest) {
    // A presenter that only logs help changes. Its dialog methods do nothing, as this test opens
    // no dialog.
    struct Watcher : DialogsPresenter {
        std::vector<std::string> seen;
        int32_t message_box(const MessageBoxRequest&) override { return 0; }
        void file_dialog(const FileDialogRequest&, FileDialogAnswer&) override {}
        void color_dialog(const ColorDialogRequest&, ColorDialogAnswer&) override {}
        void font_dialog(const FontDialogRequest&, FontDialogAnswer&) override {}
        void help_changed(const HelpState& s) override { seen.push_back(s.shown ? "show:" + s.topic : "hide"); }
    } watcher;
    set_dialogs_presenter(&watcher);
    // The index has no topic, which is why its entry in the log is "show:" with nothing after it.
    help_index();
    EXPECT_EQ(help_state().last, HelpCommand::Index);
    EXPECT_TRUE(help_state().shown);
    help_topic("Message 018");
    EXPECT_EQ(help_state().topic, "Message 018");
    help_quit();
    help_quit();  // already hidden: nothing more to show
    EXPECT_FALSE(help_state().shown);
    EXPECT_EQ(help_state().calls, 2u);
    EXPECT_EQ(watcher.seen, (std::vector<std::string>{"show:", "show:Message 018", "hide"}));
    // The watcher is a local object, so it must be unset before the test returns or the service
    // would keep a dangling pointer. The checks above are EXPECTs, which carry on after a failure,
    // so this line is still reached.
    set_dialogs_presenter(nullptr);
    help_reset();
    EXPECT_EQ(help_state().last, HelpCommand::None);
}
