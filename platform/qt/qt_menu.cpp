// A top-level window's QMenuBar built from the model's menu. Opening a pop-up asks the model
// first (WM_INITMENU, WM_INITMENUPOPUP), so the program can set check marks and greying before
// Qt shows the items; choosing an item goes to the model, which sends WM_COMMAND.
#include <QMenu>
#include <QMenuBar>
#include <QTimer>

#include "platform/qt/qt_internal.h"

namespace plat::qt::detail {

MenuBinding::MenuBinding(Hwnd h, QMenuBar* bar, QWidget*) : hwnd_(h), bar_(bar), context_(std::make_unique<QObject>()) {}

// The menus are Qt children of the bar and go with it; the connections to this binding go now.
MenuBinding::~MenuBinding() = default;

void MenuBinding::rebuild() {
    if (root_) drop_level(root_);
    levels_.clear();
    commands_.clear();
    bar_->clear();
    root_ = get_menu(hwnd_);
    bar_->setVisible(root_ != 0);
    if (root_) populate(root_, bar_);
}

void MenuBinding::drop_level(Hmenu m) {
    auto it = levels_.find(m);
    if (it == levels_.end()) return;
    Level level = std::move(it->second);
    levels_.erase(it);
    for (size_t i = 0; i < level.items.size(); ++i)
        if (level.items[i].id && !level.items[i].popup) commands_.erase(level.items[i].id);
    for (Hmenu sub : level.subs) {
        auto s = levels_.find(sub);
        QWidget* w = s != levels_.end() ? s->second.widget : nullptr;
        drop_level(sub);
        delete w;
    }
}

void MenuBinding::apply_state(QAction* a, const MenuItemInfo& info) {
    a->setText(QString::fromStdString(info.text));  // '&' marks the mnemonic, a tab the key hint
    a->setEnabled(!(info.flags & (MF_GRAYED | MF_DISABLED)));
    if (!info.popup) {
        const bool checked = (info.flags & MF_CHECKED) != 0;
        if (checked) a->setCheckable(true);
        a->setChecked(checked);
    }
}

void MenuBinding::populate(Hmenu m, QWidget* w) {
    Level level;
    level.widget = w;
    const int32_t n = get_menu_item_count(m);
    for (int32_t i = 0; i < n; ++i) {
        MenuItemInfo info;
        if (!get_menu_item_info(m, i, info)) break;
        QAction* a = nullptr;
        if (info.flags & MF_SEPARATOR) {
            a = new QAction(w);
            a->setSeparator(true);
            w->addAction(a);
        } else if (info.popup) {
            auto* sub = new QMenu(QString::fromStdString(info.text), w);
            const Hmenu popup = info.popup;
            const bool fromBar = w == bar_;
            QObject::connect(sub, &QMenu::aboutToShow, context_.get(), [this, popup, fromBar] { popup_showing(popup, fromBar); });
            QObject::connect(sub, &QMenu::aboutToHide, context_.get(), [this] { popup_hidden(); });
            a = sub->menuAction();
            w->addAction(a);
            level.subs.push_back(popup);
            populate(popup, sub);
        } else {
            a = new QAction(w);
            const uint32_t id = info.id;
            QObject::connect(a, &QAction::triggered, context_.get(), [this, id, a] {
                if (input_menu_command(hwnd_, id)) presenter().fed();
                // Qt flips a checkable item itself; the program decides, so show the model's state.
                const int32_t st = get_menu_state(get_menu(hwnd_), id);
                if (st >= 0) a->setChecked((st & MF_CHECKED) != 0);
            });
            w->addAction(a);
            if (id) commands_[id] = a;
        }
        apply_state(a, info);
        level.actions.push_back(a);
        level.items.push_back(info);
    }
    levels_[m] = std::move(level);
}

bool MenuBinding::sync(Hmenu m) {
    if (m == root_ && root_ != get_menu(hwnd_)) {
        rebuild();
        return true;
    }
    auto it = levels_.find(m);
    if (it == levels_.end()) return false;
    const int32_t n = get_menu_item_count(m);
    std::vector<MenuItemInfo> now;
    for (int32_t i = 0; i < n; ++i) {
        MenuItemInfo info;
        if (!get_menu_item_info(m, i, info)) break;
        now.push_back(info);
    }
    Level& level = it->second;
    bool sameShape = now.size() == level.items.size();
    for (size_t i = 0; sameShape && i < now.size(); ++i) {
        const MenuItemInfo& a = now[i];
        const MenuItemInfo& b = level.items[i];
        sameShape = a.popup == b.popup && a.id == b.id && (a.flags & MF_SEPARATOR) == (b.flags & MF_SEPARATOR);
    }
    if (sameShape) {
        for (size_t i = 0; i < now.size(); ++i) {
            if (!(now[i].flags & MF_SEPARATOR)) apply_state(level.actions[i], now[i]);
            level.items[i] = now[i];
        }
        return true;
    }
    // Items came or went: fill the Qt menu again (it may be the one about to show).
    QWidget* w = level.widget;
    for (QAction* a : level.actions) w->removeAction(a);
    for (size_t i = 0; i < level.actions.size(); ++i)
        if (!level.items[i].popup && level.actions[i]->parent() == w) delete level.actions[i];
    for (const MenuItemInfo& info : level.items)
        if (info.id && !info.popup) commands_.erase(info.id);
    for (Hmenu sub : level.subs) {
        auto s = levels_.find(sub);
        QWidget* sw = s != levels_.end() ? s->second.widget : nullptr;
        drop_level(sub);
        delete sw;  // with its own action
    }
    levels_.erase(m);
    populate(m, w);
    return true;
}

QAction* MenuBinding::action_of(uint32_t id) {
    auto it = commands_.find(id);
    return it == commands_.end() ? nullptr : it->second;
}

QMenu* MenuBinding::popup_of(Hmenu m) {
    auto it = levels_.find(m);
    return it == levels_.end() ? nullptr : qobject_cast<QMenu*>(it->second.widget);
}

void MenuBinding::popup_showing(Hmenu popup, bool fromBar) {
    if (fromBar && !menuOpen_) {
        menuOpen_ = true;
        input_menu_open(hwnd_);
    }
    input_menu_popup(hwnd_, popup);
    presenter().fed();
}

void MenuBinding::popup_hidden() {
    // Moving along the bar hides one pop-up and shows the next at once; the menu is closed only
    // when nothing shows once that is over.
    QTimer::singleShot(0, context_.get(), [this] {
        for (auto& [m, level] : levels_)
            if (level.widget != bar_ && level.widget->isVisible()) return;
        menuOpen_ = false;
    });
}

}  // namespace plat::qt::detail
