// The system message box: what reaches the presenter, and the answers that come back.
#include "dialog_test_support.h"

#include "platform/dialogs_presenter.h"
#include "platform/msgbox.h"

using namespace plat;
namespace hl = plat::headless;

TEST_F(DialogTest, MessageBoxAnswersTheButtonChosen) {
    const Hwnd owner = host();
    // One row pairs the flags passed in with the button set the presenter should see and the
    // answer it gives, which must come back unchanged.
    struct Case {
        uint32_t type;
        MessageBoxButtons buttons;
        int32_t answer;
    };
    const Case cases[] = {
        {MB_OK | MB_ICONSTOP, MessageBoxButtons::Ok, IDOK},
        {MB_OKCANCEL, MessageBoxButtons::OkCancel, IDCANCEL},
        {MB_YESNO | MB_ICONQUESTION, MessageBoxButtons::YesNo, IDYES},
        {MB_YESNO, MessageBoxButtons::YesNo, IDNO},
        {MB_YESNOCANCEL | MB_ICONEXCLAMATION, MessageBoxButtons::YesNoCancel, IDCANCEL},
        {MB_YESNOCANCEL | MB_ICONINFORMATION, MessageBoxButtons::YesNoCancel, IDNO},
    };
    for (const Case& c : cases) {
        MessageBoxRequest seen;
        bool disabled = false;
        // The responder runs while message_box is still waiting, so this is the place to see that
        // the owner is disabled. The request is copied out to be checked after the call returns.
        hl::respond_to_message_box([&](const MessageBoxRequest& r) {
            seen = r;
            disabled = !is_window_enabled(owner);
            return c.answer;
        });
        EXPECT_EQ(message_box(owner, "Image file type is not recognized.", "Note!", c.type), c.answer);
        EXPECT_EQ(seen.buttons, c.buttons);
        EXPECT_EQ(seen.text, "Image file type is not recognized.");
        EXPECT_EQ(seen.caption, "Note!");
        EXPECT_TRUE(disabled);
        // The owner is usable again as soon as the answer is back.
        EXPECT_TRUE(is_window_enabled(owner));
    }
    MessageBoxRequest seen;
    hl::respond_to_message_box([&](const MessageBoxRequest& r) {
        seen = r;
        return int32_t(IDOK);
    });
    message_box(owner, "t", "c", MB_OK | MB_ICONSTOP);
    EXPECT_EQ(seen.icon, MessageBoxIcon::Stop);
    // A plain id can be given instead of a function when the request itself is of no interest.
    hl::respond_to_message_box(IDOK);
    message_box(owner, "t", "c", MB_OK | MB_ICONINFORMATION);
    EXPECT_EQ(hl::dialogs_shown().back().kind, "message box");
}

TEST_F(DialogTest, MessageBoxWithoutAResponderOrWithAWrongAnswerFails) {
    const Hwnd owner = host();
    try {
        message_box(owner, "Could not open the image file.", "Note!", MB_OK);
        FAIL() << "answered without a responder";
    } catch (const hl::Stall& e) {
        // The failure text carries the caption, so a failing test shows which box was left
        // unanswered.
        EXPECT_NE(std::string(e.what()).find("Note!"), std::string::npos) << e.what();
    }
    // The owner must be enabled again even when the call ends by an exception, or it would stay
    // dead to input.
    EXPECT_TRUE(is_window_enabled(owner));
    // Yes is not a button of an OK/Cancel box, so the headless presenter refuses it instead of
    // passing it on.
    hl::respond_to_message_box(IDYES);
    EXPECT_THROW(message_box(owner, "t", "c", MB_OKCANCEL), hl::Stall);
}

TEST_F(DialogTest, MessageBoxTakesAStrayAnswerAsClosing) {
    // A presenter of its own that answers what it likes.
    struct Stray : DialogsPresenter {
        int32_t answer = 0;
        int32_t message_box(const MessageBoxRequest&) override { return answer; }
        void file_dialog(const FileDialogRequest&, FileDialogAnswer&) override {}
        void color_dialog(const ColorDialogRequest&, ColorDialogAnswer&) override {}
        void font_dialog(const FontDialogRequest&, FontDialogAnswer&) override {}
    } stray;
    set_dialogs_presenter(&stray);
    stray.answer = 12345;
    // 12345 matches no button, so each box answers as if closed: Cancel where there is one, No for
    // Yes/No, and OK when it stands alone.
    EXPECT_EQ(message_box(0, "t", "c", MB_OK), int32_t(IDOK));
    EXPECT_EQ(message_box(0, "t", "c", MB_YESNO), int32_t(IDNO));
    EXPECT_EQ(message_box(0, "t", "c", MB_YESNOCANCEL), int32_t(IDCANCEL));
    stray.answer = IDYES;
    // Yes would have been a proper answer to a Yes/No box; getting OK back shows that the box was
    // taken as having only that button.
    EXPECT_EQ(message_box(0, "t", "c", 0x0F), int32_t(IDOK));  // an unknown kind is OK alone
    // Takes the local presenter off before it goes out of scope. With none set, the answer is 0,
    // which is no button's id.
    set_dialogs_presenter(nullptr);
    EXPECT_EQ(message_box(0, "t", "c", MB_OK), 0);
}
