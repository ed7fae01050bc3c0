// The control classes: registration, the table of control state, notices, the person's actions
// and the state read back for presenters and tests.
#include <algorithm>
#include <cctype>
#include <memory>
#include <unordered_map>

#include "platform/control_internal.h"
#include "platform/cursor.h"
#include "platform/dialog.h"
#include "platform/dialogs_presenter.h"
#include "platform/presenter.h"

namespace plat {
namespace ctl {

namespace {

// Keeps one Control record per window handle and does the work the control kinds share.
// common_message makes the record on WM_CREATE, answers paint, text, font and enable messages with
// the help of the class's ControlClass entries, and drops it on WM_DESTROY; a false result sends
// the message back to the class procedure. News leaves by two routes: notify_parent sends
// WM_COMMAND to the parent window, and changed tells the presenter. The user_ functions check kind
// and usability before passing an action to the kind's own code, and control_info copies the state
// out.
std::unordered_map<Hwnd, std::unique_ptr<Control>>& table() {
    static std::unordered_map<Hwnd, std::unique_ptr<Control>> t;
    return t;
}

// Class names and icon names both pass through here, which makes their lookup blind to case. The
// cast keeps negative char values away from std::tolower.
std::string lower(std::string_view s) {
    std::string out(s);
    for (char& ch : out) ch = char(std::tolower(static_cast<unsigned char>(ch)));
    return out;
}

std::unordered_map<std::string, IconPicture>& icons() {
    static std::unordered_map<std::string, IconPicture> i;
    return i;
}

}  // namespace

Control* find_control(Hwnd h) {
    // A record whose window has gone is treated as absent, even if it is still in the table.
    if (!is_window(h)) return nullptr;
    auto it = table().find(h);
    return it == table().end() ? nullptr : it->second.get();
}

Control& make_control(Hwnd h, ControlKind kind) {
    auto c = std::make_unique<Control>();
    c->h = h;
    c->kind = kind;
    switch (kind) {
        case ControlKind::PushButton: {
            ButtonState b;
            // The style is read for this only once, at creation; from then on the flag in the
            // state is what painting and WM_GETDLGCODE use.
            b.isDefault = (get_window_style(h) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
            c->part = b;
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
        case ControlKind::GroupBox: c->part = ButtonState{}; break;
        case ControlKind::Edit: c->part = EditState{}; break;
        case ControlKind::ListBox: c->part = ListBoxState{}; break;
        case ControlKind::ComboBox: c->part = ComboState{}; break;
        case ControlKind::ScrollBar: c->part = ScrollState{}; break;
        case ControlKind::Static:
        case ControlKind::None: break;
    }
    Control& ref = *c;
    // An earlier record under the same handle is destroyed here, along with the pointers to it.
    // The record itself lives on the heap, so the reference returned holds when the table grows.
    table()[h] = std::move(c);
    return ref;
}

void forget_control(Hwnd h) { table().erase(h); }
void forget_all_controls() { table().clear(); }

// List boxes and combo boxes share ListState, so code for items can serve both. Other kinds give
// null.
ListState* list_of(Control& c) {
    if (ListBoxState* l = part_of<ListBoxState>(c)) return l;
    return part_of<ComboState>(c);
}

const ListState* list_of(const Control& c) {
    if (const ListBoxState* l = part_of<ListBoxState>(c)) return l;
    return part_of<ComboState>(c);
}

ListState* find_list(Hwnd h) {
    Control* c = find_control(h);
    return c ? list_of(*c) : nullptr;
}

// Group boxes and the three frame styles of static controls. The static style bits are looked at
// only for static controls, since the same bits mean other things for a button.
bool drawn_by_parent(ControlKind kind, uint32_t style) {
    const uint32_t type = style & SS_TYPEMASK;
    return kind == ControlKind::GroupBox ||
           (kind == ControlKind::Static && (type == SS_BLACKFRAME || type == SS_GRAYFRAME || type == SS_WHITEFRAME));
}

// The parameter carries a pointer to zero-terminated text; 0 is read as empty text.
std::string text_of(int64_t lParam) { return lParam ? reinterpret_cast<const char*>(lParam) : ""; }

void notify_parent(Hwnd h, uint32_t code) {
    const Hwnd parent = get_parent(h);
    if (!parent) return;
    // The parent's handler runs before this returns and may destroy h, so a caller that goes on
    // must look its control up again.
    send_message(parent, WM_COMMAND, make_command_wparam(get_window_id(h), code), int64_t(h));
}

void changed(Hwnd h, uint32_t what) {
    if (DialogsPresenter* p = dialogs_presenter()) p->control_changed(h, what);
}

void redraw(Hwnd h) { invalidate_rect(h, nullptr, false); }

void redraw_where_drawn(Hwnd h) {
    const Control* c = find_control(h);
    // A parent-drawn control has its picture on the parent's surface, so it is the parent's area
    // that needs painting again.
    if (c && c->parentDrawn) invalidate_in_parent(h);
    else redraw(h);
}

void text_changed(Hwnd h) {
    redraw_where_drawn(h);
    changed(h, CONTROL_TEXT);
}

uint64_t now_ms() {
    Presenter* p = current_presenter();
    // Without a presenter the clock stands at 0, so the time between two calls is 0 too.
    return p ? p->now_ms() : 0;
}

bool usable(Hwnd h) { return is_window(h) && is_window_visible(h) && is_window_enabled(h); }

void focus_notice(Hwnd h, uint32_t code) {
    redraw(h);
    notify_parent(h, code);
}

bool focus_on_click(Hwnd h) {
    if (get_focus() != h) set_focus(h);
    // Stricter than focus_for_user: the control must still exist and also hold the focus, as a
    // focus handler may have passed it on.
    return find_control(h) && get_focus() == h;
}

bool focus_for_user(Hwnd h) {
    set_focus(h);
    // Asks only that the control survived the focus change and can still be used, not that it kept
    // the focus.
    return find_control(h) && usable(h);
}

// Stores the text, repaints and tells the presenter; set_kept_text does only the first.
void set_shown_text(Hwnd h, const std::string& text) {
    set_window_text(h, text);
    text_changed(h);
}

void set_kept_text(Hwnd h, const std::string& text) { set_window_text(h, text); }

namespace {

void paint_control(Hwnd h, PaintBody body) {
    PaintStruct ps;
    const Hdc dc = begin_paint(h, ps);
    const Control* c = find_control(h);
    if (dc && c) {
        use_font(dc, c->font);
        body(dc, h, *c, get_client_rect(h));
    }
    // Outside the test, so that each begin_paint is matched even when there is nothing to draw.
    end_paint(h, ps);
}

}  // namespace

// True means the message is dealt with and result holds the reply; false leaves it to the caller,
// with result at 0.
bool common_message(Hwnd h, const ControlClass& cls, uint32_t message, uint64_t wParam, int64_t lParam, int64_t& result) {
    result = 0;
    if (message == WM_CREATE) {
        const auto* given = reinterpret_cast<const CreateStruct*>(lParam);
        // Copied with a fallback, so a WM_CREATE without a structure gives a control with default
        // values.
        const CreateStruct cs = given ? *given : CreateStruct{};
        make_control(h, control_kind_of(get_class_name(h), cs.style));
        // The record exists by now, so the class's own setup can find it.
        if (cls.created) cls.created(h, cs);
        return true;
    }
    Control* c = find_control(h);
    // Covers messages before WM_CREATE and after WM_DESTROY.
    if (!c) return false;
    switch (message) {
        case WM_PAINT:
            paint_control(h, cls.paint);
            return true;
        case WM_SETTEXT:
            if (!cls.setText) return false;
            cls.setText(h, text_of(lParam));
            result = 1;
            return true;
        case WM_GETTEXT:
        case WM_GETTEXTLENGTH: {
            // A class without a setText entry leaves reading as well as setting text to its
            // caller.
            if (!cls.setText) return false;
            const std::string text = cls.text ? cls.text(h) : get_window_text(h);
            if (message == WM_GETTEXT)
                if (auto* out = reinterpret_cast<std::string*>(lParam)) *out = text;
            // The length is in bytes. For WM_GETTEXT lParam points to a std::string, not to a
            // character buffer, and with a null pointer only the length is returned.
            result = int64_t(text.size());
            return true;
        }
        case WM_SETFONT:
            c->font = Hfont(wParam);
            if (lParam) redraw(h);
            changed(h, CONTROL_FONT);
            // The presenter was told just before and may have caused the control to go, hence the
            // second lookup.
            if (cls.fontSet && find_control(h)) cls.fontSet(h);
            return true;
        case WM_GETFONT:
            result = int64_t(c->font);
            return true;
        case WM_ERASEBKGND:
            result = 1;  // each control paints all of itself
            return true;
        case WM_ENABLE:
            redraw_where_drawn(h);
            return true;
        case WM_DESTROY:
            // A parent-drawn control leaves its place in the parent to be painted again.
            if (c->parentDrawn) invalidate_in_parent(h);
            // Frees the record that c points to, so it must stay the last step.
            forget_control(h);
            return true;
        default:
            return false;
    }
}

}  // namespace ctl

using namespace ctl;

ControlKind control_kind_of(std::string_view className, uint32_t style) {
    // The input is lowered but the class constants are not, so those must be in lower case to
    // match.
    const std::string cls = lower(className);
    if (cls == kButtonClass) {
        switch (style & BS_TYPEMASK) {
            case BS_CHECKBOX:
            case BS_AUTOCHECKBOX: return ControlKind::CheckBox;
            case BS_RADIOBUTTON:
            case BS_AUTORADIOBUTTON: return ControlKind::RadioButton;
            case BS_GROUPBOX: return ControlKind::GroupBox;
            // Any other button style, the default push button included, counts as a push button.
            default: return ControlKind::PushButton;
        }
    }
    if (cls == kEditClass) return ControlKind::Edit;
    if (cls == kStaticClass) return ControlKind::Static;
    if (cls == kListBoxClass) return ControlKind::ListBox;
    if (cls == kComboBoxClass) return ControlKind::ComboBox;
    if (cls == kScrollBarClass) return ControlKind::ScrollBar;
    return ControlKind::None;
}

void register_control_classes() {
    struct Builtin {
        const char* name;
        WndProc proc;
        StandardCursor cursor;
    };
    const Builtin builtins[] = {
        {kButtonClass, &button_proc, StandardCursor::Arrow},     {kEditClass, &edit_proc, StandardCursor::IBeam},
        {kStaticClass, &static_proc, StandardCursor::Arrow},     {kListBoxClass, &listbox_proc, StandardCursor::Arrow},
        {kComboBoxClass, &combobox_proc, StandardCursor::Arrow}, {kScrollBarClass, &scrollbar_proc, StandardCursor::Arrow},
        {kDialogClass, &dialog_class_proc, StandardCursor::Arrow},
    };
    WindowClass probe;
    bool missing = false;
    for (const Builtin& b : builtins) missing = missing || !get_class_info(b.name, probe);
    // With all classes in place a repeated call ends here and leaves existing controls alone. One
    // missing class is enough to be taken as a reset.
    if (!missing) return;
    // The classes went with a reset of the window system, and so did every control and dialog.
    forget_all_controls();
    dialogs_reset();
    for (const Builtin& b : builtins) {
        // Classes that are still registered keep their registration; only the absent ones are
        // added.
        if (get_class_info(b.name, probe)) continue;
        WindowClass cls;
        cls.name = b.name;
        cls.proc = b.proc;
        cls.cursor = standard_cursor(b.cursor);
        register_class(cls);
    }
}

// ---- Scroll bar controls ------------------------------------------------------------------------

bool scroll_control_set_range(Hwnd bar, int32_t minPos, int32_t maxPos, bool redraw) {
    if (!find_part<ScrollState>(bar)) return false;
    // The minimum passes through uint32_t so that a negative value fills only the low half: -1
    // travels as 0x00000000FFFFFFFF. The maximum keeps its sign in lParam.
    send_message(bar, redraw ? SBM_SETRANGEREDRAW : SBM_SETRANGE, uint64_t(uint32_t(minPos)), int64_t(maxPos));
    return true;
}

int32_t scroll_control_set_pos(Hwnd bar, int32_t pos, bool redraw) {
    return int32_t(send_message(bar, SBM_SETPOS, uint64_t(uint32_t(pos)), redraw ? 1 : 0));
}

int32_t scroll_control_get_pos(Hwnd bar) { return int32_t(send_message(bar, SBM_GETPOS)); }

bool scroll_control_get_range(Hwnd bar, int32_t& minPos, int32_t& maxPos) {
    // Reads the state directly; when the handle is no scroll bar, both outputs keep their values.
    const ScrollState* sb = find_part<ScrollState>(bar);
    if (!sb) return false;
    minPos = sb->minPos;
    maxPos = sb->maxPos;
    return true;
}

// ---- The person's actions -----------------------------------------------------------------------

bool user_click(Hwnd control) {
    Control* c = find_control(control);
    if (!c || !usable(control)) return false;
    switch (c->kind) {
        case ControlKind::PushButton:
        case ControlKind::CheckBox:
        case ControlKind::RadioButton:
            return button_user_click(control);
        default:
            return false;
    }
}

bool user_set_text(Hwnd edit, std::string_view text) {
    Control* c = find_control(edit);
    if (!c || c->kind != ControlKind::Edit || !usable(edit)) return false;
    return edit_user_set_text(edit, text);
}

bool user_select(Hwnd control, int32_t index) {
    Control* c = find_control(control);
    if (!c || !usable(control)) return false;
    // The last argument marks a double click, which user_double_click passes as true.
    if (c->kind == ControlKind::ListBox) return list_user_select(control, index, false);
    if (c->kind == ControlKind::ComboBox) return combo_user_select(control, index);
    return false;
}

bool user_double_click(Hwnd listBox, int32_t index) {
    Control* c = find_control(listBox);
    if (!c || c->kind != ControlKind::ListBox || !usable(listBox)) return false;
    return list_user_select(listBox, index, true);
}

bool user_scroll(Hwnd bar, uint32_t code, int32_t pos) {
    Control* c = find_control(bar);
    if (!c || c->kind != ControlKind::ScrollBar || !usable(bar)) return false;
    return scroll_user_scroll(bar, code, pos);
}

bool user_focus(Hwnd control) {
    Control* c = find_control(control);
    if (!c || !usable(control) || c->kind == ControlKind::Static || c->kind == ControlKind::GroupBox) return false;
    set_focus(control);
    // A focus handler may hand the focus on, so the result tells where it ended up, not that the
    // request was made.
    return get_focus() == control;
}

// ---- Reading ------------------------------------------------------------------------------------

bool control_info(Hwnd h, ControlInfo& info) {
    const Control* c = find_control(h);
    if (!c) return false;
    // Reset only once the control is known: a false return leaves the caller's record alone, and
    // fields that do not fit the kind hold their defaults.
    info = ControlInfo{};
    info.kind = c->kind;
    info.style = get_window_style(h);
    info.font = c->font;
    info.parentDrawn = c->parentDrawn;
    // Parent-drawn controls keep their visibility in the record; the others show it in WS_VISIBLE.
    info.shown = c->parentDrawn ? c->shown : (info.style & WS_VISIBLE) != 0;
    if (const ButtonState* b = part_of<ButtonState>(*c)) {
        const uint32_t type = info.style & BS_TYPEMASK;
        info.isDefault = b->isDefault;
        info.autoCheck = type == BS_AUTOCHECKBOX || type == BS_AUTORADIOBUTTON;
        info.check = b->check;
        info.pushed = b->pushed;
        info.text = get_window_text(h);
    } else if (const EditState* e = part_of<EditState>(*c)) {
        info.text = get_window_text(h);
        info.selStart = int32_t(sel_start(*e));
        info.selEnd = int32_t(sel_end(*e));
        info.limit = e->limit;
    } else if (const ListState* l = list_of(*c)) {
        for (const ListItem& it : l->items) {
            info.items.push_back(it.text);
            info.itemData.push_back(it.data);
        }
        info.selection = l->sel;
        info.topIndex = l->top;
        if (const ComboState* cb = part_of<ComboState>(*c)) info.dropped = cb->dropped;
        // Without a valid selection the text stays empty, and the items are not indexed.
        if (has_item(*l, l->sel)) info.text = l->items[size_t(l->sel)].text;
    } else if (const ScrollState* sb = part_of<ScrollState>(*c)) {
        info.minPos = sb->minPos;
        info.maxPos = sb->maxPos;
        info.pos = sb->pos;
        info.tracking = sb->tracking;
        info.trackPos = sb->trackPos;
    } else if (c->kind == ControlKind::Static) {
        info.text = get_window_text(h);
    }
    return true;
}

// ---- Icon pictures ------------------------------------------------------------------------------

bool register_icon_picture(std::string_view name, IconPicture picture) {
    // Tested before the casts below, which would turn a negative size into a huge one. A 16 by 16
    // picture then needs exactly 256 pixels, and 0 by 0 with none is accepted.
    if (picture.width < 0 || picture.height < 0) return false;
    if (picture.pixels.size() != size_t(picture.width) * size_t(picture.height)) return false;
    // Registering a name again, in whatever case, replaces the earlier picture.
    icons()[lower(name)] = std::move(picture);
    return true;
}

const IconPicture* find_icon_picture(std::string_view name) {
    auto it = icons().find(lower(name));
    // The pointer outlives later registrations of other names, as the map does not move its
    // elements; registering the same name changes the picture it points to.
    return it == icons().end() ? nullptr : &it->second;
}

}  // namespace plat
