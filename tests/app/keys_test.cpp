// The keys every window shares, the information dialog they open, and the file dialog.
#include <string>

#include "app/keys.h"
#include "app/state.h"
#include "app/toolbar.h"
#include "app_fixture.h"
#include "areas/font_tool.h"
#include "areas/state.h"
#include "core/file_dialog.h"
#include "core/image.h"
#include "core/info_boxes.h"
#include "core/messages.h"
#include "core/state.h"
#include "core/text.h"
#include "display/image_list.h"
#include "display/state.h"
#include "operations/controls_window.h"
#include "operations/state.h"
#include "platform/common_dialogs.h"
#include "platform/dialog.h"
#include "platform/help.h"
#include "platform/menu.h"
#include "resources/command_ids.h"
#include "resources/dialogs_core.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Gives each test a freshly started program with its main window in focus, set up on top of the
// folder and headless platform of AppFixture.
class KeysTest : public AppFixture {
protected:
    void SetUp() override {
        // The base set-up has to run first, since it chooses the path that write_settings writes
        // to. The settings in turn have to be on disk before start, which runs the program's
        // initialisation.
        AppFixture::SetUp();
        write_settings("KeepLog=1\r\nShowFilm=0\r\n");
        start();
        set_focus(core.mainWindow);
    }
    // Reads the check mark from the menu itself, so the tests can see that the menu follows
    // operations.showOpControls and not just that the variable changed.
    bool controls_checked() const {
        return (get_menu_state(get_menu(core.mainWindow), cmd::kShowOperationControls) & MF_CHECKED) != 0;
    }
};

TEST_F(KeysTest, F2ShowsTheMachineAndItsMemoryInBothForms) {
    std::string processor, total, totalKilobytes;
    // The texts are read while the dialog is open and kept in the locals outside, because pressing
    // OK ends it. The responder has to be in place before the key is sent.
    hl::respond_to_dialog("MemDlg", [&](Hwnd d) {
        processor = get_dlg_item_text(d, memory_ids::kProcessor);
        total = get_dlg_item_text(d, memory_ids::kTotal);
        totalKilobytes = get_dlg_item_text(d, memory_ids::kTotalKilobytes);
        hl::press(d, IDOK);
    });
    hl::key(VK_F2);  // released over the main window
    ASSERT_EQ(hl::dialogs_shown().size(), 1u);
    EXPECT_FALSE(processor.empty());
    EXPECT_GT(systemInfo.totalMemory, 0);
    EXPECT_EQ(total, format_thousands(systemInfo.totalMemory));
    EXPECT_EQ(totalKilobytes, format_kilobytes(systemInfo.totalMemory));
    EXPECT_EQ(format_thousands(1048576), "1,048,576");
    // 1048576 / 1024 = 1024, shown with a thousands comma and one decimal.
    EXPECT_EQ(format_kilobytes(1048576), "( 1,024.0 k)");
}

TEST_F(KeysTest, F1AsksForTheHelpIndexAndF4WithoutAnImageShowsMessage29) {
    hl::key(VK_F1);
    EXPECT_EQ(help_state().last, HelpCommand::Index);

    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    hl::key(VK_F4);  // no "ChangeDlg": it would find no responder
    EXPECT_EQ(core.messageHeading, "Message 029");
    // One dialog after two keys: F1 opened none and F4 opened just the message.
    EXPECT_EQ(hl::dialogs_shown().size(), 1u);
}

TEST_F(KeysTest, UpHidesAndDownShowsTheOperationControlsOnlyWhenThatChangesSomething) {
    close_operation_controls();
    // The flag is set against the real state of the window on purpose. If Up acted without open
    // controls, the 1 would turn to 0.
    operations.showOpControls = 1;
    hl::key(VK_UP);  // no controls are open: nothing to hide
    EXPECT_EQ(operations.showOpControls, 1);

    operations.showOpControls = 0;
    hl::key(VK_DOWN);
    EXPECT_EQ(operations.showOpControls, 1);
    EXPECT_TRUE(controls_checked());

    // With the controls open, Down does nothing and Up closes them.
    operations.opDialog = create_window("opClass", "", WS_CHILD | WS_VISIBLE, 0, 0, 10, 10, core.mainWindow);
    ASSERT_NE(operations.opDialog, 0u);
    const Hwnd open = operations.opDialog;
    // The same trick the other way round: the controls are open but the flag says 0, so a Down
    // that acted would show as a 1.
    operations.showOpControls = 0;
    hl::key(VK_DOWN);
    EXPECT_EQ(operations.showOpControls, 0);
    EXPECT_EQ(operations.opDialog, open);
    operations.showOpControls = 1;
    hl::key(VK_UP);
    EXPECT_EQ(operations.showOpControls, 0);
    EXPECT_EQ(operations.opDialog, 0u);
    // The handle was saved in open because opDialog is cleared by now; this shows that the window
    // was destroyed and not merely forgotten.
    EXPECT_FALSE(is_window(open));
    EXPECT_FALSE(controls_checked());
}

TEST_F(KeysTest, WhileTheFontToolTypesTheKeysAreNoCommands) {
    // Text typed into a view: the Font tool ends its typing when that view has gone.
    Image* image = alloc_image(40, 30, "itst");
    ASSERT_NE(image, nullptr);
    unlock_image(image);
    ASSERT_EQ(image_list_add_and_show(image), 0);
    // Typing needs a view that exists, so an image is shown first and its view is used.
    areas.fontView = display.viewWnds[0];
    areas.fontTyping = 1;
    for (uint32_t key : {VK_F1, VK_F2, VK_F3, VK_F4, uint32_t('A')}) hl::key(key);
    EXPECT_TRUE(hl::dialogs_shown().empty());
    EXPECT_EQ(help_state().calls, 0u);

    areas.fontTyping = 0;
    // Typing is off by now, so the flag alone must be what keeps F1 from asking for help.
    EXPECT_EQ(handle_common_key(VK_F1, 1), 0);  // a non-zero flag passes nothing on
    EXPECT_EQ(help_state().calls, 0u);
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    // The key that did nothing during typing now brings up a message, which shows that the typing
    // was what held it back.
    hl::key('A');  // no film strip to animate
    EXPECT_EQ(core.messageHeading, "Message 019");
}

TEST_F(KeysTest, TheFileDialogProposesAFileAndSplitsTheAnswerBack) {
    FileDialogRequest asked;
    hl::respond_to_file_dialog([&](const FileDialogRequest& r) {
        // Copied, since the checks on the request come after the dialog has returned.
        asked = r;
        common_dialog_help(r.hook);
        return FileDialogAnswer{true, {"/pics/out/new.tif"}, 1};
    });
    std::string path, dir = "/pics", name = "clip[clone]", ext = "BMP";
    EXPECT_EQ(run_file_dialog(path, dir, name, ext, "SAve Image As", "Images|*.tif|All Files (*.*)|*.*", 0), 0);
    EXPECT_TRUE(asked.save);  // "Sa" in any case
    EXPECT_TRUE(asked.overwritePrompt);
    // The proposal is built from the parts: "clip[clone]" is cut at the '[' and joined to "/pics"
    // and "BMP".
    EXPECT_EQ(asked.fileName, "/pics/clip.BMP");
    EXPECT_EQ(asked.initialDir, "/pics");
    ASSERT_EQ(asked.filters.size(), 2u);
    EXPECT_EQ(asked.filters[1].patterns, "*.*");
    EXPECT_EQ(help_state().topic, "Loading a File");
    EXPECT_EQ(path, "/pics/out/new.tif");
    EXPECT_EQ(dir, "/pics/out");
    EXPECT_EQ(name, "new");
    EXPECT_EQ(ext, "tif");

    // A cancel leaves the parts describing the proposal, which was cut at the '['.
    hl::cancel_file_dialog();
    // Set again because the first answer replaced it with "new".
    name = "clip[clone]";
    EXPECT_EQ(run_file_dialog(path, dir, name, ext, "Load Image", "All Images (*.*)|*.*", 0), 1);
    EXPECT_FALSE(hl::dialogs_shown().back().kind == "file save");
    EXPECT_EQ(name, "clip");
    EXPECT_EQ(log_text().find("Open File Error"), std::string::npos);  // a cancel is no failure

    // Several files come back as the directory and the names.
    hl::respond_to_file_dialog(std::vector<std::string>{"/seq/a.tif", "/seq/b.tif", "/seq/c.tif"});
    // The final 1 asks for several files, where the calls above pass 0. The directory and three
    // names make the four words counted below.
    EXPECT_EQ(run_file_dialog(path, dir, name, ext, "Specify Image for List", "All Images (*.*)|*.*", 1), 0);
    EXPECT_EQ(path, "/seq a.tif b.tif c.tif");
    EXPECT_EQ(count_words(path), 4);
}

}  // namespace
