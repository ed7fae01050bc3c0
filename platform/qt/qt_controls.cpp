// Controls shown as real Qt widgets: one for each control window of the model (static icons,
// filled rectangles and frames excepted, which the model draws), kept in step with the model's
// state, and the person's actions on them fed back through the model's user_* calls, so that the
// parent hears the same notifications as from the model's own mouse and keys.
//
// The model has the last word: after each action the widget is set again from the model, so a
// check box the parent does not check, or a non-digit typed into a number field, shows as the
// model has it. Tab, Enter and Escape (and the arrows on buttons) go to the model's dialog
// manager as keys, which moves the model's focus; the Qt focus follows the model's.
#include <QAbstractItemView>
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPainter>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollBar>
#include <QSignalBlocker>
#include <QWheelEvent>

#include <algorithm>
#include <functional>
#include <unordered_map>

#include "platform/controls.h"
#include "platform/font.h"
#include "platform/qt/qt_internal.h"

namespace plat::qt::detail {

namespace {

const QColor kFaceColor(192, 192, 192);  // the dialogs' ground, as the model paints it
const char* const kControlProperty = "zoltControl";

struct Rec {
    ControlKind kind = ControlKind::None;
    QPointer<QWidget> widget;
    bool synced = false;       // the model's state has been read once
    bool textPending = false;  // typed text of an edit waits to be fed
    bool dropped = false;      // a combo box's list was open in the model at the last look
    int closedHeight = 0;      // a combo box's height with its list closed
    Hfont font = 0;
    bool fontSet = false;
};

std::unordered_map<Hwnd, Rec>& recs() {
    static std::unordered_map<Hwnd, Rec> r;
    return r;
}

Rec* rec_of(Hwnd h) {
    auto it = recs().find(h);
    return it == recs().end() || !it->second.widget ? nullptr : &it->second;
}

// The control whose widget's action the model is taking: its own notices do not undo what the
// person is doing in the widget (the caret of an edit, the scrolled place of a list).
Hwnd g_feeding = 0;

QString qs(const std::string& s) { return QString::fromUtf8(s.data(), qsizetype(s.size())); }

// A text with its '&' marks taken out ("&&" shows one '&'), for widgets that would show them.
QString without_mnemonic(const std::string& text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '&' && i + 1 < text.size()) ++i;
        out += text[i];
    }
    return qs(out);
}

// The same text for a Qt button, whose '&' marks mean what the model's do.
QString button_text(const std::string& text) { return qs(text); }

// A byte offset of the UTF-8 text as a position in the QString.
int qt_position(const std::string& text, int32_t byteOffset) {
    const size_t n = std::clamp<size_t>(size_t(std::max(byteOffset, 0)), 0, text.size());
    return int(QString::fromUtf8(text.data(), qsizetype(n)).size());
}

// Static icons, filled rectangles and frames stay drawn by the model.
ControlKind widget_kind(Hwnd h) {
    const uint32_t style = get_window_style(h);
    const ControlKind kind = control_kind_of(get_class_name(h), style);
    return kind == ControlKind::Static && !is_text_static(style) ? ControlKind::None : kind;
}

bool is_button(ControlKind k) {
    return k == ControlKind::PushButton || k == ControlKind::CheckBox || k == ControlKind::RadioButton;
}

// Whether the person can reach the control in the model now (not hidden, not disabled, nor its
// dialog: a modal dialog over it disables it).
bool reachable(Hwnd h) { return is_window_visible(h) && is_window_enabled(h); }

// Runs an action of the person on the model, outside any notice, then puts the model's state
// and focus back into the widgets, and wakes the loop that waits: a modal dialog's loop looks
// whether the action ended it only once it has a message.
void act(Hwnd h, std::function<void()> f) {
    presenter().defer([h, f = std::move(f)] {
        if (!is_window(h)) return;
        g_feeding = h;
        f();
        if (is_window(h)) sync_control(h, CONTROL_TEXT | CONTROL_CHECK | CONTROL_SELECTION | CONTROL_RANGE | CONTROL_POSITION);
        g_feeding = 0;
        control_focus_changed(get_focus());
        post_message(0, WM_NULL);
    });
}

void focus_by_person(Hwnd h) {
    if (get_focus() == h) return;
    act(h, [h] { user_focus(h); });
}

void edit_typed(Hwnd h) {
    Rec* r = rec_of(h);
    if (!r || r->textPending) return;
    r->textPending = true;  // one feed takes all that was typed meanwhile
    act(h, [h] {
        Rec* r = rec_of(h);
        if (!r) return;
        r->textPending = false;
        if (auto* e = qobject_cast<QLineEdit*>(r->widget.data())) user_set_text(h, e->text().toStdString());
    });
}

void scroll_by_person(Hwnd h, uint32_t code, int32_t pos = 0) {
    act(h, [h, code, pos] { user_scroll(h, code, pos); });
}

// Keys that belong to the model's dialog manager rather than to the widget.
bool is_model_key(ControlKind kind, const QKeyEvent* k) {
    switch (k->key()) {
        case Qt::Key_Tab:
        case Qt::Key_Backtab:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Escape: return true;
        case Qt::Key_Up:
        case Qt::Key_Down:
        case Qt::Key_Left:
        case Qt::Key_Right: return is_button(kind);  // moving within a group of buttons
        default: return false;
    }
}

// On the widget and its parts: input the model would refuse is dropped, the dialog manager's
// keys go to the model, the widget's own keys stay with it (they go no further up, where the
// window would hand them to the model too), and a click that focuses the widget focuses the
// control.
class InputFilter final : public QObject {
public:
    InputFilter(Hwnd h, ControlKind kind, QObject* parent) : QObject(parent), h_(h), kind_(kind) {}

    bool eventFilter(QObject* obj, QEvent* e) override {
        switch (e->type()) {
            case QEvent::FocusIn:
                if (static_cast<QFocusEvent*>(e)->reason() == Qt::MouseFocusReason) focus_by_person(h_);
                return false;
            case QEvent::MouseButtonPress:
            case QEvent::MouseButtonRelease:
            case QEvent::MouseButtonDblClick:
            case QEvent::Wheel:
                if (!reachable(h_)) return true;
                return false;
            case QEvent::KeyPress:
            case QEvent::KeyRelease: {
                if (!reachable(h_)) return true;
                auto* k = static_cast<QKeyEvent*>(e);
                const bool down = e->type() == QEvent::KeyPress;
                if (is_model_key(kind_, k)) {
                    if (down || !k->isAutoRepeat()) feed_key(k, down);
                    return true;
                }
                obj->event(e);
                e->accept();
                return true;
            }
            default:
                return false;
        }
    }

private:
    Hwnd h_;
    ControlKind kind_;
};

// A group box: Qt's frame and title over the one the model draws into the dialog's surface, so
// the band where that one lies is covered; inside, what the dialog paints shows through.
class GroupWidget final : public QGroupBox {
public:
    GroupWidget(Hwnd h, QWidget* parent) : QGroupBox(parent), h_(h) {}

protected:
    void paintEvent(QPaintEvent* e) override {
        {
            ControlInfo info;
            const Hfont f = control_info(h_, info) ? info.font : 0;
            const int band = font_text_metrics(f ? f : system_font()).height + 2;
            QPainter p(this);
            const int w = width(), ht = height();
            p.fillRect(0, 0, w, std::min(band, ht), kFaceColor);
            p.fillRect(0, 0, 2, ht, kFaceColor);
            p.fillRect(w - 2, 0, 2, ht, kFaceColor);
            p.fillRect(0, ht - 2, w, 2, kFaceColor);
        }
        QGroupBox::paintEvent(e);
    }

private:
    Hwnd h_;
};

// A drop-down list: the person closing Qt's list closes the model's too when the program had
// opened it.
class ComboWidget final : public QComboBox {
public:
    ComboWidget(Hwnd h, QWidget* parent) : QComboBox(parent), h_(h) {}

    void hidePopup() override {
        QComboBox::hidePopup();
        ControlInfo info;
        if (control_info(h_, info) && info.dropped) {
            const Hwnd h = h_;
            act(h, [h] { send_message(h, CB_SHOWDROPDOWN, 0); });
        }
    }

private:
    Hwnd h_;
};

// A scroll bar: Qt's actions become scroll codes for the parent, with SB_ENDSCROLL when the
// person lets the bar go. Qt's own value is only a show: the parent sets the model's position,
// and the widget is set from it again.
class ScrollWidget final : public QScrollBar {
public:
    ScrollWidget(Hwnd h, Qt::Orientation o, QWidget* parent) : QScrollBar(o, parent), h_(h) {
        connect(this, &QAbstractSlider::actionTriggered, this, [this](int action) {
            uint32_t code = 0;
            switch (action) {
                case SliderSingleStepAdd: code = SB_LINEDOWN; break;
                case SliderSingleStepSub: code = SB_LINEUP; break;
                case SliderPageStepAdd: code = SB_PAGEDOWN; break;
                case SliderPageStepSub: code = SB_PAGEUP; break;
                case SliderToMinimum: code = SB_TOP; break;
                case SliderToMaximum: code = SB_BOTTOM; break;
                default: return;  // thumb moves come as sliderMoved
            }
            stepped_ = true;
            scroll_by_person(h_, code);
        });
        connect(this, &QAbstractSlider::sliderMoved, this, [this](int v) { scroll_by_person(h_, SB_THUMBTRACK, v); });
        connect(this, &QAbstractSlider::sliderReleased, this, [this] {
            scroll_by_person(h_, SB_THUMBPOSITION, value());
            scroll_by_person(h_, SB_ENDSCROLL);
        });
    }

protected:
    void mouseReleaseEvent(QMouseEvent* e) override {
        QScrollBar::mouseReleaseEvent(e);
        end_steps();
    }
    void keyPressEvent(QKeyEvent* e) override {
        QScrollBar::keyPressEvent(e);
        end_steps();
    }
    void wheelEvent(QWheelEvent* e) override {
        const QPoint d = e->angleDelta();
        const int delta = d.y() != 0 ? d.y() : d.x();
        if (delta != 0) {
            scroll_by_person(h_, delta > 0 ? SB_LINEUP : SB_LINEDOWN);
            scroll_by_person(h_, SB_ENDSCROLL);
        }
        e->accept();
    }

private:
    void end_steps() {
        if (!stepped_) return;
        stepped_ = false;
        scroll_by_person(h_, SB_ENDSCROLL);
    }

    Hwnd h_;
    bool stepped_ = false;
};

void apply_font(Rec& r, QWidget* w, Hfont f) {
    if (r.fontSet && r.font == f) return;
    r.fontSet = true;
    r.font = f;
    const Hfont use = f ? f : system_font();
    const TextMetrics tm = font_text_metrics(use);
    QFont q(qs(font_face_name(use)));
    q.setPixelSize(std::max(tm.height - tm.internal_leading, 1));
    w->setFont(q);
}

Qt::Alignment edit_alignment(uint32_t style) {
    switch (style & 0x3) {
        case ES_CENTER: return Qt::AlignHCenter | Qt::AlignVCenter;
        case ES_RIGHT: return Qt::AlignRight | Qt::AlignVCenter;
        default: return Qt::AlignLeft | Qt::AlignVCenter;
    }
}

Qt::Alignment static_alignment(uint32_t style) {
    switch (style & SS_TYPEMASK) {
        case SS_CENTER: return Qt::AlignHCenter | Qt::AlignTop;
        case SS_RIGHT: return Qt::AlignRight | Qt::AlignTop;
        default: return Qt::AlignLeft | Qt::AlignTop;
    }
}

void sync_items(QListWidget* l, const std::vector<std::string>& items) {
    l->clear();
    for (const std::string& s : items) l->addItem(qs(s));
}

void sync_items(QComboBox* c, const std::vector<std::string>& items) {
    c->clear();
    for (const std::string& s : items) c->addItem(qs(s));
}

bool is_control_widget(QWidget* w) {
    for (; w; w = w->parentWidget()) {
        if (w->property(kControlProperty).isValid()) return true;
        if (w->isWindow()) break;
    }
    return false;
}

}  // namespace

QWidget* make_control_widget(Hwnd h, QWidget* parentClient) {
    const ControlKind kind = widget_kind(h);
    QWidget* w = nullptr;
    auto clicks = [h](QAbstractButton* b) {
        QObject::connect(b, &QAbstractButton::clicked, b, [h] { act(h, [h] { user_click(h); }); });
    };
    switch (kind) {
        case ControlKind::PushButton: {
            auto* b = new QPushButton(parentClient);
            b->setAutoDefault(false);
            clicks(b);
            w = b;
            break;
        }
        case ControlKind::CheckBox: {
            auto* b = new QCheckBox(parentClient);
            clicks(b);
            w = b;
            break;
        }
        case ControlKind::RadioButton: {
            auto* b = new QRadioButton(parentClient);
            b->setAutoExclusive(false);  // the model clears the others of its group
            clicks(b);
            w = b;
            break;
        }
        case ControlKind::GroupBox:
            w = new GroupWidget(h, parentClient);
            w->setAttribute(Qt::WA_TransparentForMouseEvents);  // a click is the dialog's, as in the model
            break;
        case ControlKind::Edit: {
            auto* e = new QLineEdit(parentClient);
            QObject::connect(e, &QLineEdit::textEdited, e, [h] { edit_typed(h); });
            w = e;
            break;
        }
        case ControlKind::Static:
            w = new QLabel(parentClient);
            static_cast<QLabel*>(w)->setTextFormat(Qt::PlainText);
            w->setAttribute(Qt::WA_TransparentForMouseEvents);  // statics hand clicks to their parent
            break;
        case ControlKind::ListBox: {
            auto* l = new QListWidget(parentClient);
            l->setSelectionMode(QAbstractItemView::SingleSelection);
            l->setUniformItemSizes(true);
            QObject::connect(l, &QListWidget::currentRowChanged, l, [h](int row) {
                if (row >= 0) act(h, [h, row] { user_select(h, row); });
            });
            QObject::connect(l, &QListWidget::itemDoubleClicked, l, [h, l](QListWidgetItem* item) {
                const int row = l->row(item);
                if (row >= 0) act(h, [h, row] { user_double_click(h, row); });
            });
            w = l;
            break;
        }
        case ControlKind::ComboBox: {
            auto* c = new ComboWidget(h, parentClient);
            QObject::connect(c, &QComboBox::activated, c, [h](int index) {
                if (index >= 0) act(h, [h, index] { user_select(h, index); });
            });
            w = c;
            break;
        }
        case ControlKind::ScrollBar:
            w = new ScrollWidget(h, (get_window_style(h) & SBS_VERT) ? Qt::Vertical : Qt::Horizontal, parentClient);
            break;
        case ControlKind::None:
            return nullptr;
    }
    w->setProperty(kControlProperty, QVariant(qulonglong(h)));
    const bool focusable = kind != ControlKind::GroupBox && kind != ControlKind::Static;
    w->setFocusPolicy(focusable ? Qt::StrongFocus : Qt::NoFocus);
    QPalette pal = w->palette();
    pal.setColor(QPalette::Window, kFaceColor);
    w->setPalette(pal);
    if (kind == ControlKind::CheckBox || kind == ControlKind::RadioButton || kind == ControlKind::Static)
        w->setBackgroundRole(QPalette::Window);  // the dialog's ground, not a button's
    if (kind != ControlKind::GroupBox) w->setAutoFillBackground(true);  // over the model's ground
    auto* filter = new InputFilter(h, kind, w);
    w->installEventFilter(filter);
    for (QWidget* part : w->findChildren<QWidget*>()) part->installEventFilter(filter);
    Rec& r = recs()[h];
    r = Rec{};
    r.kind = kind;
    r.widget = w;
    apply_font(r, w, 0);
    return w;
}

void sync_control(Hwnd h, uint32_t what) {
    Rec* r = rec_of(h);
    if (!r) return;
    ControlInfo info;
    if (!control_info(h, info)) return;  // before its WM_CREATE
    if (!r->synced) {
        r->synced = true;
        what = kSyncAll;
    }
    QWidget* w = r->widget;
    const QSignalBlocker block(w);
    w->setEnabled(!(info.style & WS_DISABLED));
    apply_font(*r, w, info.font);
    if (what & CONTROL_SHOWN) w->setVisible(control_shown(h));
    const bool feeding = h == g_feeding;
    switch (r->kind) {
        case ControlKind::PushButton: {
            auto* b = static_cast<QPushButton*>(w);
            if (what & CONTROL_TEXT) b->setText(button_text(info.text));
            b->setDefault(info.isDefault);
            break;
        }
        case ControlKind::CheckBox:
        case ControlKind::RadioButton: {
            auto* b = static_cast<QAbstractButton*>(w);
            if (what & CONTROL_TEXT) b->setText(button_text(info.text));
            b->setChecked(info.check != 0);
            break;
        }
        case ControlKind::GroupBox:
            static_cast<QGroupBox*>(w)->setTitle(without_mnemonic(info.text));
            break;
        case ControlKind::Edit: {
            auto* e = static_cast<QLineEdit*>(w);
            const QString text = qs(info.text);
            if (e->text() != text) e->setText(text);
            e->setReadOnly((info.style & ES_READONLY) != 0);
            e->setAlignment(edit_alignment(info.style));
            e->setMaxLength(int(std::clamp<uint32_t>(info.limit == 0 ? kEditDefaultLimit : info.limit, 1, 32767)));
            if ((what & CONTROL_SELECTION) && !feeding) {
                const int start = qt_position(info.text, info.selStart);
                const int end = qt_position(info.text, info.selEnd);
                if (end > start) e->setSelection(start, end - start);
                else e->setCursorPosition(start);
            }
            break;
        }
        case ControlKind::Static: {
            auto* l = static_cast<QLabel*>(w);
            l->setText((info.style & SS_NOPREFIX) ? qs(info.text) : without_mnemonic(info.text));
            l->setAlignment(static_alignment(info.style));
            break;
        }
        case ControlKind::ListBox: {
            auto* l = static_cast<QListWidget*>(w);
            if (what & CONTROL_ITEMS) sync_items(l, info.items);
            if (what & (CONTROL_ITEMS | CONTROL_SELECTION)) {
                if (info.selection >= 0 && info.selection < l->count()) {
                    l->setCurrentRow(info.selection);
                } else {
                    l->setCurrentRow(-1);
                    l->clearSelection();
                }
            }
            if ((what & (CONTROL_ITEMS | CONTROL_POSITION)) && !feeding && info.topIndex >= 0 && info.topIndex < l->count())
                l->scrollToItem(l->item(info.topIndex), QAbstractItemView::PositionAtTop);
            break;
        }
        case ControlKind::ComboBox: {
            auto* c = static_cast<ComboWidget*>(w);
            if (what & CONTROL_ITEMS) sync_items(c, info.items);
            if (what & (CONTROL_ITEMS | CONTROL_SELECTION))
                c->setCurrentIndex(info.selection >= 0 && info.selection < c->count() ? info.selection : -1);
            if (what & CONTROL_PRESSED) {
                // Opened or closed by the program: Qt's list follows.
                if (info.dropped && !r->dropped && c->isVisible()) c->showPopup();
                else if (!info.dropped && r->dropped && c->view() && c->view()->isVisible()) c->QComboBox::hidePopup();
            }
            r->dropped = info.dropped;
            break;
        }
        case ControlKind::ScrollBar: {
            auto* s = static_cast<QScrollBar*>(w);
            const int lo = std::min(info.minPos, info.maxPos), hi = std::max(info.minPos, info.maxPos);
            s->setRange(lo, hi);
            s->setSingleStep(1);
            s->setPageStep(int(std::clamp<int64_t>((int64_t(hi) - lo) / 10, 1, INT32_MAX)));
            if (!s->isSliderDown()) s->setValue(info.tracking ? info.trackPos : info.pos);
            break;
        }
        case ControlKind::None:
            break;
    }
}

void place_control(Hwnd h, QWidget* w) {
    const Rect wr = get_window_rect(h);
    const Point po = client_to_screen(get_parent(h), Point{0, 0});
    QRect g(wr.left - po.x, wr.top - po.y, wr.width(), wr.height());
    if (Rec* r = rec_of(h); r && r->kind == ControlKind::ComboBox) {
        // The model's window grows while its list is open; Qt's field keeps the closed height.
        ControlInfo info;
        if (control_info(h, info) && !info.dropped) r->closedHeight = wr.height();
        if (r->closedHeight > 0) g.setHeight(r->closedHeight);
    }
    w->setGeometry(g);
}

bool control_shown(Hwnd h) {
    ControlInfo info;
    if (control_info(h, info)) return info.shown;
    return (get_window_style(h) & WS_VISIBLE) != 0;
}

bool keeps_bottom(QWidget* w) { return dynamic_cast<GroupWidget*>(w) != nullptr; }

void control_focus_changed(Hwnd h) {
    if (Rec* r = rec_of(h)) {
        if (!r->widget->hasFocus()) r->widget->setFocus(Qt::OtherFocusReason);
        return;
    }
    // The focus is on a window the model draws, or nowhere: keys go to the Qt window again.
    TopWindow* t = h ? presenter().top_of(h) : nullptr;
    QWidget* f = t ? t->focusWidget() : QApplication::focusWidget();
    if (!f || !is_control_widget(f)) return;
    if (auto* win = qobject_cast<QMainWindow*>(f->window()); win && win->centralWidget())
        win->centralWidget()->setFocus(Qt::OtherFocusReason);
    else
        f->clearFocus();
}

void control_forgotten(Hwnd h) { recs().erase(h); }

void controls_clear() {
    recs().clear();
    g_feeding = 0;
}

}  // namespace plat::qt::detail

namespace plat::qt {

QWidget* control_widget(Hwnd h) {
    detail::Rec* r = detail::rec_of(h);
    return r ? r->widget.data() : nullptr;
}

}  // namespace plat::qt
