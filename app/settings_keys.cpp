/*
 * Ties each key of the settings file to the globals it stands for, as one constant table.
 * Templates turn pointers to state members into plain functions that copy numbers or a text out of
 * a struct and back, and small row builders add the section, format and bounds. On loading, a
 * row's values are checked, stored through set and only then passed to its settle rule, which
 * therefore works on the globals themselves. On saving, the rule for alpha runs before the value
 * is fetched.
 */
#include "app/settings_keys.h"

#include <algorithm>
#include <array>
#include <limits>
#include <type_traits>

#include "areas/state.h"
#include "core/color.h"
#include "core/state.h"
#include "core/text.h"
#include "display/state.h"
#include "effects/state.h"
#include "film/state.h"
#include "formats/state.h"

namespace {

// The section is part of a key's identity in the file: changing either name would make existing
// files read as if their keys were missing.
constexpr const char* kTolvar = "Tolvar";
constexpr const char* kShapes = "IShapes";

// The largest number the program's own dialogs accept for a count or a size.
constexpr int32_t kDialogMax = 65535;

// --- Fields: a state struct's members seen as numbers or a text ---

template <class S> S& live_state();
// The general template has no body, so a state struct needs its own line here before a row can
// name one of its members.
template <> CoreState& live_state<CoreState>() { return core; }
template <> DisplayState& live_state<DisplayState>() { return display; }
template <> FormatsState& live_state<FormatsState>() { return formats; }
template <> AreasState& live_state<AreasState>() { return areas; }
template <> EffectsState& live_state<EffectsState>() { return effects; }
template <> FilmState& live_state<FilmState>() { return film; }

// The fresh struct is built once per type and holds the values its members start with. Being
// static, it outlives the call, which lets the text getter return a reference into it.
template <class S> const S& state(SettingFrom from) {
    static const S fresh{};
    return from == SettingFrom::fresh ? fresh : live_state<S>();
}

// These two are declared without bodies because only decltype looks at them. From
// &CoreState::newImageSettings, Owner gives CoreState and Type gives NewImageSettings.
template <class S, class T> S owner_of(T S::*);
template <class S, class T> T type_of(T S::*);
template <auto Member> using Owner = decltype(owner_of(Member));
template <auto Member> using Type = decltype(type_of(Member));

template <class T> struct IsArray : std::false_type {};
template <class T, size_t N> struct IsArray<std::array<T, N>> : std::true_type {};

// Calls f on each number of a value, in the order the file lists them.
template <class V, class F> constexpr void each_number(V& v, F&& f) {
    using T = std::remove_const_t<V>;
    // V is const when values are read and plain when they are set; the branch is chosen on the
    // type without const, so both directions walk the same numbers.
    if constexpr (std::is_same_v<T, int16_t> || std::is_same_v<T, int32_t>) {
        f(v);
    } else if constexpr (std::is_same_v<T, WindowPlace>) {
        // This order is the file's order and also the index order that the place checks rely on: 0
        // and 1 are the corner, 2 and 3 the size.
        f(v.x), f(v.y), f(v.width), f(v.height);
    } else if constexpr (std::is_same_v<T, WindowCorner>) {
        f(v.x), f(v.y);
    } else if constexpr (std::is_same_v<T, NewImageSettings>) {
        // Seven numbers, exactly kMaxSettingNumbers; a further member here needs that limit raised
        // too.
        f(v.width), f(v.height), f(v.xDpi), f(v.yDpi), f(v.red), f(v.green), f(v.blue);
    } else {
        // A type not handled above stops the build here. Array elements go straight to f, so they
        // have to be single numbers, not records.
        static_assert(IsArray<T>::value, "a setting is numbers, an array of them or a known record");
        for (auto& e : v) f(e);
    }
}

// Counts by walking an empty value at compile time with the same each_number that get and set use,
// so the count can't drift from the numbers really copied.
template <class T> constexpr int number_count() {
    T v{};
    int n = 0;
    each_number(v, [&n](auto&) { ++n; });
    return n;
}

// Limits to the range of the target type instead of wrapping: 40000 for a 16-bit field gives
// 32767, where a bare cast would give a negative number.
template <class T> T saturated(int32_t v) {
    return T(std::clamp<int32_t>(v, std::numeric_limits<T>::min(), std::numeric_limits<T>::max()));
}

// Members of one state struct, their numbers one after the other.
template <auto First, auto... Rest> struct Members {
    using S = Owner<First>;
    // get and set fetch a single struct and apply every member pointer to it, so members of two
    // structs can't share a key.
    static_assert((std::is_same_v<S, Owner<Rest>> && ...), "one key fills one struct");
    // Adds up all members: the four single counters of FrameControl give 1 + 1 + 1 + 1 = 4.
    static constexpr int count = (number_count<Type<First>>() + ... + number_count<Type<Rest>>());
    // Reading and writing use buffers of that fixed size; a larger key would run past their end.
    static_assert(count <= kMaxSettingNumbers);

    static void get(SettingFrom from, int32_t* out) {
        const S& s = state<S>(from);
        int k = 0;
        // The index is shared by all members, and the comma fold runs from left to right, so the
        // numbers follow the order in which the row names its members.
        const auto take = [&](const auto& v) { out[k++] = int32_t(v); };
        each_number(s.*First, take);
        (each_number(s.*Rest, take), ...);
    }
    static void set(const int32_t* in) {
        S& s = live_state<S>();
        int k = 0;
        // Each number is saturated to the type of the field it lands in, so 16-bit and 32-bit
        // members can be mixed in one key.
        const auto put = [&](auto& v) { v = saturated<std::remove_reference_t<decltype(v)>>(in[k++]); };
        each_number(s.*First, put);
        (each_number(s.*Rest, put), ...);
    }
};

template <auto... M> constexpr SettingField numbers() {
    return {Members<M...>::count, &Members<M...>::get, &Members<M...>::set};
}

// count stays 0 and the number functions stay null, so such a field fits only a row of the text
// format.
template <auto Member> constexpr SettingField text() {
    using S = Owner<Member>;
    SettingField f;
    f.getText = [](SettingFrom from) -> const std::string& { return state<S>(from).*Member; };
    f.setText = [](std::string value) { live_state<S>().*Member = std::move(value); };
    return f;
}

// The colour chooser's custom colours 1..15, through its own calls.
template <int16_t Index> constexpr SettingField chooser_color() {
    // Index counts from 0 while the key names count from 1: CustomColor1 uses index 0.
    SettingField f;
    f.count = 3;
    f.get = [](SettingFrom from, int32_t* out) {
        // The start colour comes from a fresh CoreState, since the chooser's own call knows only
        // the current one. It is stored packed and is split into its three parts here.
        if (from == SettingFrom::fresh) {
            const plat::Colorref c = state<CoreState>(from).customColors[size_t(Index)];
            out[0] = plat::red_of(c), out[1] = plat::green_of(c), out[2] = plat::blue_of(c);
            return;
        }
        int16_t r = 0, g = 0, b = 0;
        get_custom_color(Index, r, g, b);
        out[0] = r, out[1] = g, out[2] = b;
    };
    f.set = [](const int32_t* in) {
        // The setter takes 16-bit values. Saturating first keeps an absurd number on its own side
        // of the range: 70000 becomes 32767, where wrapping would give 4464.
        set_custom_color(Index, saturated<int16_t>(in[0]), saturated<int16_t>(in[1]), saturated<int16_t>(in[2]));
    };
    return f;
}

// Custom colour 16 is the Color Sample colour: written from it, and read back through the
// chooser, which sets both.
constexpr SettingField sample_color() {
    // Only set is replaced; count and get remain those of the sampleColor member. Index 15 is the
    // sixteenth colour, counted from 0.
    SettingField f = numbers<&CoreState::sampleColor>();
    f.set = [](const int32_t* in) {
        set_custom_color(15, saturated<int16_t>(in[0]), saturated<int16_t>(in[1]), saturated<int16_t>(in[2]));
    };
    return f;
}

// --- Rows ---

constexpr SettingKey path(const char* key, SettingField f, const char* section = kTolvar) {
    return {key, section, SettingFormat::text, f};
}
// Without bounds the clamp changes nothing, but a 16-bit field still saturates when it is set.
constexpr SettingKey number(const char* key, SettingField f, int32_t low = INT32_MIN, int32_t high = INT32_MAX) {
    return {key, kTolvar, SettingFormat::numbers, f, low, high};
}
// An outside value is dropped, not moved to the nearest bound: SaveType 18 leaves the type as it
// was, where clamping would pick 17, a choice nobody made.
constexpr SettingKey choice(const char* key, SettingField f, int32_t low, int32_t high) {
    return {key, kTolvar, SettingFormat::choice, f, low, high};
}
constexpr SettingKey place(const char* key, SettingField f) { return {key, kTolvar, SettingFormat::childPlace, f}; }
constexpr SettingKey corner(const char* key, SettingField f) { return {key, kTolvar, SettingFormat::corner, f}; }
constexpr SettingKey color(const char* key, SettingField f) { return {key, kTolvar, SettingFormat::color, f, 0, 255}; }

// --- Rules of single keys ---

void settle_frame_counters() {
    // The order matters, as each limit uses the one settled before it. From "10 20 5 0" the total
    // stays 10, begin becomes 10, finish is raised to 10, the film's frame becomes 0 and the
    // current frame 1.
    film.totalFrames = clamp_long(film.totalFrames, 2, kDialogMax);
    film.beginFrame = clamp_long(film.beginFrame, 1, film.totalFrames);
    film.finishFrame = clamp_long(film.finishFrame, film.beginFrame, film.totalFrames);
    // In 64 bits: the lowest 32-bit current frame has no predecessor in 32 bits.
    film.filmCurrentFrame = int32_t(std::clamp<int64_t>(int64_t(film.currentFrame) - 1, 0, film.totalFrames - 1));
    // currentFrame counts from 1 and filmCurrentFrame from 0, so with 10 frames they end at 10 and
    // 9.
    film.currentFrame = clamp_long(film.currentFrame, 1, film.totalFrames);
}

// The film dialog's bounds; a frame outside them takes the start size.
void settle_film_size() {
    // Width and height are replaced together even if just one is bad, so "3 200" doesn't leave 200
    // paired with a start width it was never chosen for.
    const auto usable = [](int32_t v) { return v >= 4 && v <= 2048; };
    if (!usable(film.filmFrameWidth) || !usable(film.filmFrameHeight)) {
        const FilmState start;
        film.filmFrameWidth = start.filmFrameWidth;
        film.filmFrameHeight = start.filmFrameHeight;
    }
}

// As the frame-rate dialog does with a rate it cannot use.
void settle_anim_millis() {
    // The row leaves the lower bound open on purpose of this test: 0 or -5 arrives unchanged and
    // becomes 40, whereas a low bound of 1 would turn it into 1 and slip past.
    if (film.animMillis < 1) film.animMillis = 40;
}

bool is_operation_id(int32_t id) {
    struct Group {
        int32_t first, last;
    };
    // Both ends belong to a group, and the numbers between groups are no operations: 3135 is
    // accepted, 3136 is not. An operation added outside these ranges would not survive a restart.
    static constexpr Group groups[] = {{3111, 3114}, {3121, 3123}, {3131, 3135}, {3141, 3145},
                                       {3151, 3153}, {3161, 3166}, {3171, 3179}, {3181, 3184}};
    for (const Group& g : groups)
        if (id >= g.first && id <= g.last) return true;
    return false;
}

// Anything but an operation (0 included) starts on the one the toolbar shows first.
void settle_operation() {
    // The replacement must itself lie in one of the groups, as 3131 does in the third.
    if (!is_operation_id(core.currentOp)) core.currentOp = 3131;
}

// Size and resolution are judged as separate pairs, colours one by one. From "0 600 300 300 300 -5
// 128" both sizes return to the start size, the resolution stays 300 by 300, and the colour
// becomes 255, 0, 128.
void settle_new_image() {
    NewImageSettings& n = core.newImageSettings;
    const NewImageSettings start;
    const auto usable = [](int32_t v) { return v >= 1 && v <= kDialogMax; };
    if (!usable(n.width) || !usable(n.height)) {
        n.width = start.width;
        n.height = start.height;
    }
    if (!usable(n.xDpi) || !usable(n.yDpi)) {
        n.xDpi = start.xDpi;
        n.yDpi = start.yDpi;
    }
    n.red = clamp_long(n.red, 0, 255);
    n.green = clamp_long(n.green, 0, 255);
    n.blue = clamp_long(n.blue, 0, 255);
}

// Affect Alpha Only is never kept: the next start begins with alpha in view.
void forget_alpha_only() {
    // This changes the live value and not just the text written, so after a save the running
    // program has 2 as well. Other values are kept.
    if (core.modAlpha == 1) core.modAlpha = 2;
}

// Rows are read from top to bottom. PosMain has to stay ahead of the other window rows, because
// their checks compare with the posMain already stored. A rule attached with settled_by runs right
// after its own row, so it can't count on rows further down.
constexpr SettingKey kKeys[] = {
    {"PosMain", kTolvar, SettingFormat::mainPlace, numbers<&CoreState::posMain>()},
    place("PosView", numbers<&CoreState::posView>()),
    corner("PosTool", numbers<&CoreState::posTool>()),
    corner("PosOp", numbers<&CoreState::posOp>()),
    place("PosFilm", numbers<&CoreState::posFilm>()),
    place("PosTrend", numbers<&CoreState::posTrend>()),
    place("PosProg", numbers<&CoreState::posProg>()),
    place("PosProfile", numbers<&CoreState::posProfile>()),
    path("ImagePath", text<&CoreState::imagePath>()),
    path("FilmPath", text<&CoreState::filmPath>()),
    path("ProjPath", text<&CoreState::projPath>()),
    path("OutPath", text<&CoreState::opat>()),
    path("OutName", text<&CoreState::onam>()),
    path("OutExtn", text<&CoreState::oext>()),
    path("SeqImagesPath", text<&CoreState::full>()),
    path("AreaPath", text<&CoreState::arfl>()),
    path("ProjectPath", text<&CoreState::prfl>()),
    path("SettingsPath", text<&CoreState::opfl>()),
    path("SeqListPath", text<&CoreState::sefl>()),
    // Missing, the mode the screen's depth chose stays.
    choice("DisplayMode", numbers<&DisplayState::displayMode>(), 0, 7).kept_when_missing(),
    number("SeqMax", numbers<&FilmState::maxOpsPerFrame>(), 1, kDialogMax),
    choice("SaveType", numbers<&FormatsState::saveType>(), 0, 17),
    choice("SeqType", numbers<&FilmState::sequenceOutputType>(), 0, 17),
    color("CustomColor1", chooser_color<0>()),
    color("CustomColor2", chooser_color<1>()),
    color("CustomColor3", chooser_color<2>()),
    color("CustomColor4", chooser_color<3>()),
    color("CustomColor5", chooser_color<4>()),
    color("CustomColor6", chooser_color<5>()),
    color("CustomColor7", chooser_color<6>()),
    color("CustomColor8", chooser_color<7>()),
    color("CustomColor9", chooser_color<8>()),
    color("CustomColor10", chooser_color<9>()),
    color("CustomColor11", chooser_color<10>()),
    color("CustomColor12", chooser_color<11>()),
    color("CustomColor13", chooser_color<12>()),
    color("CustomColor14", chooser_color<13>()),
    color("CustomColor15", chooser_color<14>()),
    color("CustomColor16", sample_color()),
    number("RGBRange", numbers<&EffectsState::sampleRange>()),
    number("HSLRange", numbers<&EffectsState::sampleHsvRange>()),
    number("UndoWant", numbers<&CoreState::undoWant>(), 0, 20),
    number("AreaMode", numbers<&AreasState::AreaMode>()),
    number("SaveResult", numbers<&FilmState::saveResult>()),
    number("FrameControl",
           numbers<&FilmState::totalFrames, &FilmState::beginFrame, &FilmState::finishFrame, &FilmState::currentFrame>())
        .settled_by(settle_frame_counters),
    number("ShowFilm", numbers<&CoreState::showFilm>()),
    number("DarkBack", numbers<&CoreState::darkBack>()),
    number("ProgressLight", numbers<&CoreState::progressLight>()),
    number("FilmSpeed", numbers<&FilmState::filmSpeed>(), 0, 100),
    number("FilmPong", numbers<&FilmState::filmPong>()),
    number("FilmReverse", numbers<&FilmState::filmReverse>()),
    number("FilmSize", numbers<&FilmState::filmFrameWidth, &FilmState::filmFrameHeight>()).settled_by(settle_film_size),
    number("ChooseColors", numbers<&DisplayState::chooseColors>()),
    number("ViewAdjust", numbers<&DisplayState::viewAdjust>()),
    number("KeepLog", numbers<&CoreState::keepLog>()),
    number("WithAlpha", numbers<&CoreState::withAlpha>()),
    number("ModAlpha", numbers<&CoreState::modAlpha>()).written_after(forget_alpha_only),
    number("KeepAspect", numbers<&DisplayState::keepAspect>()),
    number("PaletteBeep", numbers<&CoreState::paletteBeep>()),
    number("AnimMillis", numbers<&FilmState::animMillis>(), INT32_MIN, kDialogMax).settled_by(settle_anim_millis),
    path("IShapePath", text<&AreasState::shapepath>(), kShapes),
    path("IShapeName", text<&AreasState::shapename>(), kShapes),
    path("IShapeExtn", text<&AreasState::shapeextn>(), kShapes),
    number("Operation", numbers<&CoreState::currentOp>()).settled_by(settle_operation),
    number("FilmScrolling", numbers<&CoreState::filmScrolling>()),
    number("NewImage", numbers<&CoreState::newImageSettings>()).settled_by(settle_new_image),
    number("FontColor", numbers<&AreasState::FontColor>(), 0, 255),
};

}  // namespace

// The span points at the constant table itself, so it stays valid for the whole run and nothing is
// copied.
std::span<const SettingKey> setting_keys() { return kKeys; }
