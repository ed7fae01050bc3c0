// The program's entry: class registration, start-up in its fixed order and the message loop.
#include "app/startup.h"

#include <vector>

#include "app/main_window.h"
#include "app/settings.h"
#include "app/state.h"
#include "app/toolbar.h"
#include "areas/ishapes.h"
#include "areas/state.h"
#include "areas/toolbox.h"
#include "areas/view_window.h"
#include "core/buttons.h"
#include "core/log.h"
#include "core/memory.h"
#include "core/progress.h"
#include "core/shared_buffers.h"
#include "core/state.h"
#include "display/views.h"
#include "effects/level_tables.h"
#include "film/film_store.h"
#include "film/film_window.h"
#include "film/sequence_lists.h"
#include "operations/controls_window.h"
#include "operations/curve_windows.h"
#include "operations/map_window.h"
#include "operations/trend_window.h"
#include "operations/state.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/gdi.h"
#include "platform/metrics.h"
#include "platform/window.h"
#include "resources/pictures.h"

namespace {
using namespace plat;

constexpr int32_t kAppIconId = 9911;
// Must stay one byte longer than the longest text the area file reader accepts, 4095 characters,
// because the terminating zero goes into the same buffer.
constexpr int32_t kTextinBytes = 4096;

// The icon picture as a bitmap the main window draws when it is minimised.
Hbitmap load_icon_bitmap(int32_t id) {
    const PictureResource* picture = find_icon(id);
    // An unknown id gives 0, which the window classes then carry as their icon.
    if (!picture) return 0;
    const Hbitmap bitmap = create_compatible_bitmap(0, picture->width, picture->height);
    const Hdc dc = create_compatible_dc(0);
    const Hgdiobj old = select_object(dc, bitmap);
    const std::vector<uint32_t> pixels = picture_pixels(*picture);
    // Pixels lie row by row from the top left: in a picture 32 wide, column 3 of row 2 is element
    // 2 * 32 + 3 = 67.
    for (int32_t y = 0; y < picture->height; ++y)
        for (int32_t x = 0; x < picture->width; ++x)
            set_pixel(dc, x, y, colorref_of_pixel(pixels[size_t(y) * size_t(picture->width) + size_t(x)]));
    // The bitmap must leave the device context before the context is deleted, since the caller
    // goes on using it.
    select_object(dc, old);
    delete_dc(dc);
    return bitmap;
}

WindowClass make_class(const char* name, WndProc proc, uint32_t style, Hcursor cursor, Hbrush background) {
    WindowClass cls;
    cls.name = name;
    cls.proc = proc;
    cls.style = style;
    cls.icon = app.appIcon;
    cls.cursor = cursor;
    cls.background = background;
    return cls;
}
}  // namespace

uint32_t app_register_classes() {
    // A second call frees the earlier icon before replacing it. The new one must be loaded before
    // the table below, because make_class copies the handle from app.appIcon.
    if (app.appIcon) delete_object(app.appIcon);
    app.appIcon = load_icon_bitmap(kAppIconId);
    const Hcursor arrow = standard_cursor(StandardCursor::Arrow);
    const Hbrush window = get_stock_object(WHITE_BRUSH);
    const Hbrush gray = get_stock_object(GRAY_BRUSH);
    constexpr uint32_t redraw = CS_HREDRAW | CS_VREDRAW;

    WindowClass main = make_class("mainClass", MAINWNDPROC, 0, arrow, 0);
    main.icon = 0;  // the main window draws appIcon itself when minimised
    main.menuName = "tamixMenu";
    const WindowClass classes[] = {
        main,
        make_class("viewClass", DRAWWNDPROC, redraw, load_cursor("Cursor"), window),
        make_class("areaClass", AREAWNDPROC, redraw, arrow, window),
        make_class("opClass", OPWNDPROC, redraw, arrow, gray),
        make_class("profileClass", PROFILEPROC, redraw, arrow, gray),
        make_class("mapClass", MAPPROC, redraw, arrow, gray),
        make_class("trendClass", TRENDPROC, redraw, arrow, gray),
        make_class("filmClass", FILMWNDPROC, redraw, arrow, gray),
    };
    // Stops at the first refused class, so the windows of start-up are not attempted with a class
    // lacking.
    for (const WindowClass& cls : classes)
        if (register_class(cls) == 0) return 0;
    return progress_register_class();
}

int16_t app_init(int16_t show) {
    core.showCommand = show;
    if (view_tables_alloc() != 0) return 0;
    ishape_init();
    level_tables_alloc();
    app_alloc_shared_buffers();
    buttons_init();
    // Comes before the uses of keepLog, posMain and showFilm further down, which steer the log,
    // the main window and the film strip.
    settings_load();
    if (core.keepLog) log_open(0);
    seq_alloc_slot_lists();
    // Must precede the main window's first paint, which builds the toolbar buttons from these
    // bitmap handles.
    toolbar_load_bitmaps();

    core.mainWindow = create_window("mainClass", kMainTitle, WS_OVERLAPPEDWINDOW | WS_CLIPCHILDREN, core.posMain.x, core.posMain.y,
                               core.posMain.width, core.posMain.height, 0);
    if (!core.mainWindow) return 0;
    show_window(core.mainWindow, show);
    // A stored size equal to the screen in both directions counts as maximised: 1024 by 768 on a
    // 1024 by 768 screen, but not 1024 by 700.
    if (core.posMain.width == core.screenWidth && core.posMain.height == core.screenHeight) show_window(core.mainWindow, SW_SHOWMAXIMIZED);
    update_window(core.mainWindow);

    toolbox_open();
    view_create_window();
    if (core.showFilm && film_window_open() != 0) return 0;

    // Taken once the main window has its final start size; film strip scaling starts from these
    // numbers.
    const Rect client = get_client_rect(core.mainWindow);
    app.filmScaleBaseWidth = client.width();
    app.filmScaleBaseHeight = client.height();
    core.initDone = 1;

    // Left until the windows exist and initDone is set, so the file opens into a running program.
    if (!app.commandLine.empty()) open_command_line_file(app.commandLine.c_str());
    areas.textin = static_cast<char*>(mem_alloc(kTextinBytes, "textin"));
    // Without the buffer start-up still succeeds; the area file code tests textin for null before
    // using it.
    if (areas.textin) {
        areas.textin[0] = 0;
        areas.fontTextLength = 0;
    }
    return 1;
}

int32_t app_message_loop() {
    Msg m;
    while (get_message(m)) {
        // The modeless dialog gets each message first. One it has handled must not be dispatched
        // again, or its keys would act twice.
        if (operations.opDialog != 0 && is_dialog_message(operations.opDialog, m)) continue;
        translate_message(m);
        dispatch_message(m);
    }
    return int32_t(int64_t(m.wParam));
}

int app_main(int argc, char** argv) {
    // Stored before app_init, which opens the file near its end. Without an argument the string is
    // empty and nothing is opened.
    app.commandLine = argc > 1 && argv[1] ? argv[1] : "";
    app_install_services();
    if (app_register_classes() == 0) return 0;
    if (app_init(SW_SHOWNORMAL) == 0) return 0;
    return app_message_loop();
}
