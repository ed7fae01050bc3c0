// Qt keys turned into the model's key codes and typed characters.
#include <QKeyEvent>

#include "platform/qt/qt_internal.h"

namespace plat::qt::detail {

namespace {

// Turns a Qt key event into model input. feed_key gets the key code from vk_of_key, brings the
// model's Shift and Control up to date through sync_modifiers, then feeds the key together with
// the character char_of_key finds in the event's text. Code and character are worked out
// separately, so a key without a code can still type. A code or character of 0 means none
// throughout.
struct KeyPair {
    int qt;
    uint32_t vk;
};

// Keys that are the same wherever they are.
constexpr KeyPair kKeys[] = {
    {Qt::Key_Backspace, VK_BACK}, {Qt::Key_Tab, VK_TAB},        {Qt::Key_Backtab, VK_TAB},
    {Qt::Key_Return, VK_RETURN},  {Qt::Key_Enter, VK_RETURN},   {Qt::Key_Shift, VK_SHIFT},
    {Qt::Key_Control, VK_CONTROL}, {Qt::Key_Alt, VK_MENU},      {Qt::Key_AltGr, VK_MENU},
    {Qt::Key_Pause, VK_PAUSE},    {Qt::Key_CapsLock, VK_CAPITAL}, {Qt::Key_Escape, VK_ESCAPE},
    {Qt::Key_Space, VK_SPACE},    {Qt::Key_PageUp, VK_PRIOR},   {Qt::Key_PageDown, VK_NEXT},
    {Qt::Key_End, VK_END},        {Qt::Key_Home, VK_HOME},      {Qt::Key_Left, VK_LEFT},
    {Qt::Key_Up, VK_UP},          {Qt::Key_Right, VK_RIGHT},    {Qt::Key_Down, VK_DOWN},
    {Qt::Key_Insert, VK_INSERT},  {Qt::Key_Delete, VK_DELETE},
};

// Characters of the main keyboard, unshifted and shifted (a US layout), to the key that types them.
constexpr KeyPair kPunctuation[] = {
    {Qt::Key_Semicolon, VK_OEM_1},   {Qt::Key_Colon, VK_OEM_1},       {Qt::Key_Equal, VK_OEM_PLUS},
    {Qt::Key_Plus, VK_OEM_PLUS},     {Qt::Key_Comma, VK_OEM_COMMA},   {Qt::Key_Less, VK_OEM_COMMA},
    {Qt::Key_Minus, VK_OEM_MINUS},   {Qt::Key_Underscore, VK_OEM_MINUS}, {Qt::Key_Period, VK_OEM_PERIOD},
    {Qt::Key_Greater, VK_OEM_PERIOD}, {Qt::Key_Slash, VK_OEM_2},      {Qt::Key_Question, VK_OEM_2},
    {Qt::Key_QuoteLeft, VK_OEM_3},   {Qt::Key_AsciiTilde, VK_OEM_3},  {Qt::Key_BracketLeft, VK_OEM_4},
    {Qt::Key_BraceLeft, VK_OEM_4},   {Qt::Key_Backslash, VK_OEM_5},   {Qt::Key_Bar, VK_OEM_5},
    {Qt::Key_BracketRight, VK_OEM_6}, {Qt::Key_BraceRight, VK_OEM_6}, {Qt::Key_Apostrophe, VK_OEM_7},
    {Qt::Key_QuoteDbl, VK_OEM_7},
    // Shifted digits.
    {Qt::Key_Exclam, '1'},  {Qt::Key_At, '2'},        {Qt::Key_NumberSign, '3'}, {Qt::Key_Dollar, '4'},
    {Qt::Key_Percent, '5'}, {Qt::Key_AsciiCircum, '6'}, {Qt::Key_Ampersand, '7'}, {Qt::Key_Asterisk, '8'},
    {Qt::Key_ParenLeft, '9'}, {Qt::Key_ParenRight, '0'},
};

// Searched only for events with KeypadModifier, and before the other tables: '*' here is
// VK_MULTIPLY, while from the main keyboard it is the shifted '8'. A keypad key not listed, such
// as Home, falls through to the general look-ups.
constexpr KeyPair kKeypad[] = {
    {Qt::Key_Asterisk, VK_MULTIPLY}, {Qt::Key_Plus, VK_ADD},     {Qt::Key_Minus, VK_SUBTRACT},
    {Qt::Key_Period, VK_DECIMAL},    {Qt::Key_Comma, VK_DECIMAL}, {Qt::Key_Slash, VK_DIVIDE},
    {Qt::Key_Enter, VK_RETURN},
};

template <size_t N>
uint32_t look_up(const KeyPair (&table)[N], int key) {
    for (const KeyPair& p : table)
        if (p.qt == key) return p.vk;
    return 0;
}

}  // namespace

// Qt may report the shifted symbol as the key, so Shift+1 arriving as Key_Exclam still gives '1'.
// A 7 gives VK_NUMPAD0 + 7 with KeypadModifier and '7' without it. The result is 0 when no range
// or table matches.
uint32_t vk_of_key(int key, Qt::KeyboardModifiers mods) {
    if (mods & Qt::KeypadModifier) {
        if (key >= Qt::Key_0 && key <= Qt::Key_9) return VK_NUMPAD0 + uint32_t(key - Qt::Key_0);
        if (uint32_t vk = look_up(kKeypad, key)) return vk;
    }
    if (key >= Qt::Key_A && key <= Qt::Key_Z) return uint32_t('A' + (key - Qt::Key_A));
    if (key >= Qt::Key_0 && key <= Qt::Key_9) return uint32_t('0' + (key - Qt::Key_0));
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12) return VK_F1 + uint32_t(key - Qt::Key_F1);
    if (uint32_t vk = look_up(kKeys, key)) return vk;
    return look_up(kPunctuation, key);
}

uint32_t char_of_key(uint32_t vk, const QString& text) {
    if (vk == VK_DELETE || text.isEmpty()) return 0;  // Delete types nothing here
    const QList<uint> cps = text.toUcs4();
    // Counted in code points, so a character outside the BMP, two UTF-16 units in the QString,
    // still passes; text of several characters gives 0.
    return cps.size() == 1 ? cps.front() : 0;
}

void sync_modifiers(Qt::KeyboardModifiers mods) {
    const struct {
        Qt::KeyboardModifier mod;
        uint32_t vk;
    } keys[] = {{Qt::ShiftModifier, VK_SHIFT}, {Qt::ControlModifier, VK_CONTROL}};
    for (const auto& k : keys) {
        const bool down = (mods & k.mod) != 0;
        // A negative state means the model holds the key down; only a difference is fed, so
        // repeated calls add no input.
        if (down != (get_async_key_state(k.vk) < 0)) input_key(k.vk, down);
    }
}

void feed_key(QKeyEvent* e, bool down) {
    const uint32_t vk = vk_of_key(e->key(), e->modifiers());
    // Modifiers go in before the key they apply to. Shift and Control themselves are left out,
    // since input_key below feeds their change and syncing first could feed it twice.
    if (vk != VK_SHIFT && vk != VK_CONTROL) sync_modifiers(e->modifiers());
    if (vk == 0) {
        // A key the model has no code for can still type something.
        const uint32_t ch = down ? char_of_key(0, e->text()) : 0;
        // A release, or a press without a single character, feeds nothing and so does not end the
        // wait.
        if (ch == 0) return;
        input_char(ch);
    } else {
        input_key(vk, down, down ? char_of_key(vk, e->text()) : 0);
    }
    e->accept();
    presenter().fed();
}

}  // namespace plat::qt::detail
