// Start-up and shut-down: the windows and tables made in order, the file named on the command
// line, and an exit that frees every tracked block and can be cancelled at the ask-save step.
#include <set>
#include <string>
#include <sys/stat.h>
#include <unistd.h>
#include <vector>

#include "app/main_window.h"
#include "app/state.h"
#include "app_fixture.h"
#include "areas/state.h"
#include "areas/toolbox.h"
#include "core/image.h"
#include "core/messages.h"
#include "core/shared_buffers.h"
#include "core/state.h"
#include "display/image_list.h"
#include "display/state.h"
#include "display/views.h"
#include "effects/level_tables.h"
#include "effects/state.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/sequence_lists.h"
#include "film/state.h"
#include "operations/project_files.h"
#include "operations/state.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/menu.h"
#include "resources/dialogs_images.h"

using namespace plat;
namespace hl = plat::headless;

namespace {

// Collects the tag text of each memTable slot whose handle is nonzero, that is, each block still
// held. A multiset keeps repeats, so count() tells how many live blocks share one tag: two blocks
// tagged "rhis" give 2, where a plain set would give 1.
std::multiset<std::string> tracked_tags() {
    std::multiset<std::string> tags;
    for (const MemPlace& p : memTable)
        if (p.handle != 0) tags.insert(mem_tag_text(p.tag));
    return tags;
}

// The client-area place of a child window of the main window.
Point place_in_main(Hwnd child) {
    // get_window_rect answers in screen coordinates, while the PosTool setting is compared with a
    // place inside the main window. Converting the top left corner makes the result independent of
    // where the main window stands.
    const Rect r = get_window_rect(child);
    return screen_to_client(core.mainWindow, Point{r.left, r.top});
}

using StartupTest = AppFixture;

TEST_F(StartupTest, StartsEveryWindowAndTableAndTheExitFreesThemAll) {
    // The settings have to be on disk before start(), because the expectations below depend on
    // them: the film strip exists, the log can be read back, and the toolbox stands at 5, 80.
    write_settings("KeepLog=1\r\nShowFilm=1\r\nPosTool=5 80\r\n");
    start();

    EXPECT_EQ(get_window_text(core.mainWindow), "Kestrane: Zolt");
    EXPECT_EQ(get_class_name(core.mainWindow), "mainClass");
    const Hmenu bar = get_menu(core.mainWindow);
    // An ASSERT, because items 0 and 8 are read next and 8 is the last valid index only when there
    // are nine items.
    ASSERT_EQ(get_menu_item_count(bar), 9);
    MenuItemInfo first, last;
    get_menu_item_info(bar, 0, first);
    get_menu_item_info(bar, 8, last);
    EXPECT_EQ(first.text, "&File");
    EXPECT_EQ(last.text, "&Help");

    EXPECT_EQ(get_class_name(areas.toolboxWindow), "areaClass");
    EXPECT_EQ(get_window_text(areas.toolboxWindow), "ToolBox");
    EXPECT_EQ(get_parent(areas.toolboxWindow), core.mainWindow);
    EXPECT_EQ(place_in_main(areas.toolboxWindow).x, 5);
    EXPECT_EQ(place_in_main(areas.toolboxWindow).y, 80);
    ASSERT_EQ(display.viewCount, 1);
    EXPECT_EQ(get_class_name(display.viewWnds[0]), "viewClass");
    EXPECT_EQ(get_window_text(display.viewWnds[0]), "View");
    // The first view is open but holds no image yet; its slot in viewimgs stays null until one is
    // shown.
    EXPECT_EQ(display.viewimgs[0], nullptr);
    EXPECT_EQ(get_window_text(film.filmWindow), "Film Strip");
    EXPECT_NE(film.filmFrames, nullptr);
    EXPECT_EQ(core.initDone, 1);

    // Every table of the start-up order is a tracked block under its name.
    const std::multiset<std::string> tags = tracked_tags();
    // Exactly one block per tag is required, so a table that was never allocated (0) fails just as
    // one allocated twice (2) does.
    for (const char* tag : {"palr", "palg", "palb", "rmap", "gmap", "bmap", "seqs", "seqa", "seqo", "text",
                            "M 27", "M 28"})
        EXPECT_EQ(tags.count(tag), 1u) << tag;
    EXPECT_EQ(tags.count("rhis"), 2u);  // the level table and the Histogram bins
    EXPECT_EQ(tags.count("nseq"), 3u);  // nseqs, nseqa, nseqo
    EXPECT_EQ(tags.count("maxs"), 3u);
    EXPECT_EQ(core.rhis[0], 25);
    EXPECT_EQ(core.rmap[200], 200);
    EXPECT_NE(effects.rhist, nullptr);
    EXPECT_NE(film.seqs, nullptr);
    EXPECT_NE(areas.textin, nullptr);

    // From here on the windows are gone, so the checks read only the quit state, the globals and
    // the files that the exit left behind.
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, "File/Exit"));
    EXPECT_TRUE(hl::quit_seen());
    EXPECT_EQ(hl::quit_code(), 0);
    EXPECT_EQ(logFile, nullptr);
    EXPECT_EQ(memPlacesInUse, 0);

    // The report describes the use before anything was freed; nothing was left for the sweep.
    const std::string log = log_text();
    const size_t report = log.find("In use at close:");
    ASSERT_NE(report, std::string::npos);
    // Also fails when the maximum line is missing: find then returns npos, which is larger than
    // any report position.
    EXPECT_LT(log.find("Max memory used:"), report);
    EXPECT_EQ(count(log, "Auto freed"), 0u);
    // The search starts at the report, so the line with the zero count must come after it and not
    // merely somewhere in the log.
    EXPECT_NE(log.find("Auto - removed memory places = 0", report), std::string::npos);
    EXPECT_NE(settings_text().find("PosTool="), std::string::npos);
}

TEST_F(StartupTest, TheNineClassesAreRegisteredWithTheirStylesCursorsAndBackgrounds) {
    // Registers the classes directly, without start(); no window is needed to query a class.
    ASSERT_NE(app_register_classes(), 0u);
    const Hcursor arrow = standard_cursor(StandardCursor::Arrow);
    const Hbrush window = get_stock_object(WHITE_BRUSH), gray = get_stock_object(GRAY_BRUSH);
    constexpr uint32_t redraw = CS_HREDRAW | CS_VREDRAW;
    struct Case {
        const char* name;
        uint32_t style;
        // False means some cursor other than the arrow, not a missing one: the loop also requires
        // a nonzero cursor for each class.
        bool arrowCursor;
        // 0 stands for a class registered without a background brush, as for mainClass and
        // progClass.
        Hbrush background;
    };
    const Case cases[] = {
        {"mainClass", 0, true, 0},         {"viewClass", redraw, false, window}, {"areaClass", redraw, true, window},
        {"opClass", redraw, true, gray},   {"profileClass", redraw, true, gray}, {"mapClass", redraw, true, gray},
        {"trendClass", redraw, true, gray}, {"filmClass", redraw, true, gray},
        {"progClass", redraw | CS_SAVEBITS, true, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        WindowClass cls;
        ASSERT_TRUE(get_class_info(c.name, cls));
        EXPECT_EQ(cls.style, c.style);
        EXPECT_EQ(cls.cursor == arrow, c.arrowCursor);
        EXPECT_NE(cls.cursor, 0u);
        EXPECT_EQ(cls.background, c.background);
        EXPECT_EQ(cls.menuName, std::string(c.name) == "mainClass" ? "tamixMenu" : "");
    }
    WindowClass main;
    get_class_info("mainClass", main);
    EXPECT_EQ(main.icon, 0u);  // it draws appIcon itself
    EXPECT_NE(app.appIcon, 0u);
}

// One unit less in either direction must already give an ordinary window: 1024 768 is maximised,
// 1023 768 and 1024 767 are not.
TEST_F(StartupTest, TheMainWindowStartsMaximisedOnlyWhenItsPlaceIsTheScreen) {
    struct Case {
        const char* place;
        bool maximised;
    };
    for (const Case c : {Case{"0 0 1024 768", true}, Case{"0 0 1023 768", false}, Case{"0 0 1024 767", false}}) {
        SCOPED_TRACE(c.place);
        // Each case needs a newly started program. The framework has already run SetUp before the
        // body and runs TearDown after it, so tearing down first and setting up second keeps the
        // calls paired: three cases make four of each.
        TearDown();
        SetUp();
        write_settings(std::string("PosMain=") + c.place + "\r\n");
        start();
        EXPECT_EQ(is_zoomed(core.mainWindow), c.maximised);
    }
}

TEST_F(StartupTest, WithoutTheFilmStripShownNoFilmWindowIsMade) {
    write_settings("ShowFilm=0\r\n");
    start();
    EXPECT_EQ(film.filmWindow, 0u);
    // The frame table goes with the window: neither is made, while the ordinary view still is.
    EXPECT_EQ(film.filmFrames, nullptr);
    EXPECT_EQ(display.viewCount, 1);
}

TEST_F(StartupTest, TheCommandLineFileIsRecognisedByItsFirstBytes) {
    write_settings("KeepLog=1\r\n");
    start();
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); }, hl::kAlways);
    hl::respond_to_message_box(IDOK, hl::kAlways);
    // The length 12 must be given, since the literal contains zero bytes; without it the string
    // would end after the first byte. With the four letters in front, film.img is 16 bytes long.
    const std::string header("\x60\0\0\0\x48\0\0\0\x07\0\0\0", 12);
    struct Case {
        const char* name;
        std::string bytes;
        const char* shown;  // what the file's reader or the image loader said, "" for nothing
    };
    const Case cases[] = {
        {"film.img", "PFLM" + header, "Problem reading from film strip file (3)"},  // a film strip whatever its name
        {"short.flm", "PFLM", "Problem reading from film strip file (2)"},  // 4 bytes still tested
        {"proj.bmp", "ZTPROJ Kestrane\r\n", ""},                 // a project
        {"lower.ztp", "ztproj Kestrane\r\n", "Message 018"},     // the case counts: an image
        {"tiny.ztp", "ZT", "Image file too small for I.D."},    // too short for any image
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The list of shown dialogs grows over all the cases, so each case compares with the count
        // taken just before it.
        const size_t before = hl::dialogs_shown().size();
        // Set beforehand so that a change is visible: only opening a project clears it.
        operations.projectModified = 1;
        // The result is 0 even for the four files whose reader complains, so it does not tell
        // whether loading succeeded. A missing file gives 1.
        EXPECT_EQ(open_command_line_file(make_file(c.name, c.bytes).c_str()), 0);
        const auto& shown = hl::dialogs_shown();
        if (*c.shown == 0) {
            EXPECT_EQ(shown.size(), before);
        } else {
            ASSERT_EQ(shown.size(), before + 1);
            // A message box records its own text; for the other dialog the text is taken from
            // core.messageHeading.
            const std::string seen = shown.back().kind == "message box" ? shown.back().text : core.messageHeading;
            EXPECT_NE(seen.find(c.shown), std::string::npos) << seen;
        }
        // The substring is cut to what is there, so the two-byte "ZT" compares unequal without an
        // error. The comparison is case sensitive: "ztproj" leaves the flag at 1.
        EXPECT_EQ(operations.projectModified, std::string(c.bytes, 0, 6) == "ZTPROJ" ? 0 : 1);
    }
    // A missing file is passed over in silence.
    const size_t before = hl::dialogs_shown().size();
    EXPECT_EQ(open_command_line_file((dir_ / "missing.bmp").c_str()), 1);
    EXPECT_EQ(hl::dialogs_shown().size(), before);
    EXPECT_EQ(core.imageCount, 0);
}

TEST_F(StartupTest, AFolderOrFifoOnTheCommandLineIsRefusedAtOnce) {
    // Opening a FIFO for reading waited for a writer that never came: start-up hung.
    start();
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); }, hl::kAlways);
    const std::string fifo = (dir_ / "pipe.bmp").string();
    ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
    ::alarm(20);  // a wait ends the test program instead of hanging it
    for (const std::string& path : {dir_.string(), fifo}) {
        SCOPED_TRACE(path);
        // EXPECT and not ASSERT: an early return from the loop would skip alarm(0) and leave the
        // alarm running into later tests.
        EXPECT_EQ(open_command_line_file(path.c_str()), 1);
        EXPECT_EQ(core.messageHeading, "Message 006");
        // Cleared so that the second path cannot pass on the heading left by the first.
        core.messageHeading.clear();
    }
    ::alarm(0);
    EXPECT_EQ(core.imageCount, 0);
}

TEST_F(StartupTest, AFileNamedOnTheCommandLineIsOpenedAtTheEndOfStartUp) {
    write_settings("KeepLog=1\r\n");
    // The answer must be in place before start(), because the message appears while start-up is
    // still running.
    hl::respond_to_dialog("MessRC", [](Hwnd d) { hl::press(d, IDOK); });
    app.commandLine = make_file("picture.xyz", "not an image at all");
    start();
    EXPECT_NE(log_text().find("MESSAGE(018)"), std::string::npos);
    // One dialog in all: the bad file is reported once and start-up itself shows nothing else.
    EXPECT_EQ(hl::dialogs_shown().size(), 1u);
}

TEST_F(StartupTest, CancellingTheExitAtTheAskSaveStepKeepsEverything) {
    write_settings("KeepLog=1\r\n");
    start();
    Image* image = alloc_image(8, 8, "itst");
    ASSERT_NE(image, nullptr);
    image->name = "clip";
    // The modified mark is what makes the exit ask.
    image->modified = 1;
    image_list_add_and_show(image);
    // Counted after the image is added, so an equal count after the cancelled exit means that
    // nothing was freed and nothing extra was left allocated.
    const int64_t blocks = memPlacesInUse;

    std::string question;
    hl::respond_to_dialog("AskSave", [&](Hwnd d) {
        // Copied while the box is open, since its controls are gone once a button is pressed.
        question = get_dlg_item_text(d, ask_save_ids::kAskQuestion);
        hl::press(d, ask_save_ids::kAskKeep);  // "Cancel, do not close"
    });
    ASSERT_TRUE(hl::choose_menu(core.mainWindow, 9898));
    ASSERT_EQ(hl::dialogs_shown().size(), 1u);
    EXPECT_EQ(hl::dialogs_shown()[0].name, "AskSave");
    EXPECT_EQ(question, "The image:  clip  has changed.");
    EXPECT_FALSE(hl::quit_seen());
    EXPECT_EQ(app.appClosing, 0);
    EXPECT_TRUE(is_window(core.mainWindow));
    EXPECT_TRUE(is_window(areas.toolboxWindow));
    EXPECT_TRUE(is_window(film.filmWindow));
    EXPECT_EQ(display.viewCount, 1);
    EXPECT_EQ(core.imageCount, 1);
    EXPECT_NE(logFile, nullptr);
    EXPECT_EQ(memPlacesInUse, blocks);

    // Closing the main window is the same Exit; this time the image goes without saving.
    hl::respond_to_dialog("AskSave", [](Hwnd d) { hl::press(d, ask_save_ids::kAskDiscard); });
    // Also shows that a cancelled exit does not block a later one.
    ASSERT_TRUE(hl::close(core.mainWindow));
    EXPECT_TRUE(hl::quit_seen());
    EXPECT_EQ(core.imageCount, 0);
    EXPECT_EQ(memPlacesInUse, 0);
    EXPECT_EQ(count(log_text(), "Auto freed"), 0u);
}

TEST_F(StartupTest, AnExitArrivingWhileTheExitAsksToSaveIsIgnored) {
    write_settings("KeepLog=1\r\n");
    start();
    Image* image = alloc_image(8, 8, "itst");
    ASSERT_NE(image, nullptr);
    image->modified = 1;
    image_list_add_and_show(image);

    // The menu's Exit and the close box both queued before the loop takes either; the ask-save
    // box pumps the queue as every modal box does, so the close reaches the main window there.
    int asked = 0;
    hl::respond_to_dialog(
        "AskSave",
        [&](Hwnd d) {
            ++asked;
            // Delivers the queued WM_CLOSE while the box is still open, so the second exit arrives
            // in the middle of the first.
            hl::run_until_idle();
            hl::press(d, ask_save_ids::kAskDiscard);
        },
        hl::kAlways);
    // Posting only queues; neither message is handled before run_until_idle, which is how both
    // come to be waiting together.
    ASSERT_TRUE(post_message(core.mainWindow, WM_COMMAND, 9898, 0));
    ASSERT_TRUE(post_message(core.mainWindow, WM_CLOSE, 0, 0));
    hl::run_until_idle();

    EXPECT_EQ(asked, 1);
    EXPECT_TRUE(hl::quit_seen());
    EXPECT_EQ(core.imageCount, 0);
    EXPECT_EQ(memPlacesInUse, 0);
    const std::string log = log_text();
    // One report means that the shut-down ran once, although two exits were requested.
    EXPECT_EQ(count(log, "In use at close:"), 1u);
    EXPECT_EQ(count(log, "Auto freed"), 0u);
}

TEST_F(StartupTest, ClosesStartedFromTheAskSaveBoxAreRefused) {
    start();
    Image* image = alloc_image(8, 8, "itst");
    ASSERT_NE(image, nullptr);
    image->modified = 1;
    image_list_add_and_show(image);

    // The box pumps messages; a second close-all or a view close from there would free the
    // image the box is asking about.
    int16_t nestedCloseAll = -1;
    int asked = 0;
    hl::respond_to_dialog(
        "AskSave",
        [&](Hwnd d) {
            // Only the first box tries the nested call. If that call were to ask again, the second
            // box would simply discard, so a failure ends in wrong counts and not in endless
            // nesting.
            if (++asked == 1) nestedCloseAll = image_list_close_all();
            // The image must still be listed after the nested call, as the open box is asking
            // about it.
            EXPECT_EQ(core.imageCount, 1);
            hl::press(d, ask_save_ids::kAskDiscard);
        },
        hl::kAlways);
    EXPECT_EQ(image_list_close_all(), 0);
    // 1 is the refusal and 0 the completed close of the outer call. The starting value -1 would
    // show that the nested call was never made.
    EXPECT_EQ(nestedCloseAll, 1);
    EXPECT_EQ(asked, 1);
    EXPECT_EQ(core.imageCount, 0);
    EXPECT_EQ(display.viewCount, 0);
}

}  // namespace
