// Face lookup through fontconfig: a family name, weight and slant to a font file.
#include <fontconfig/fontconfig.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <strings.h>
#include <sys/stat.h>
#include <tuple>

#include "platform/font_internal.h"

#if defined(__SANITIZE_ADDRESS__)
#define ZOLT_LSAN 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define ZOLT_LSAN 1
#endif
#endif
#ifdef ZOLT_LSAN
#include <sanitizer/lsan_interface.h>
#endif

namespace plat::font_detail {
namespace {

// Used when fontconfig answers nothing at all (no configuration); the package is a build need.
constexpr const char* kLastResortFace = "/usr/share/fonts/truetype/dejavu/DejaVuSans.ttf";

bool init_fontconfig() {
#ifdef ZOLT_LSAN
    // fontconfig's configuration parser drops a small block it never frees; not ours to report.
    __lsan_disable();
#endif
    bool ok = FcInit() == FcTrue;
#ifdef ZOLT_LSAN
    __lsan_enable();
#endif
    return ok;
}

bool fc_ready() {
    static const bool ready = init_fontconfig();
    return ready;
}

std::string lower(std::string s) {
    for (char& c : s) c = char(std::tolower(static_cast<unsigned char>(c)));
    return s;
}

FaceMatch query(const std::string& name, int32_t weight, bool italic) {
    FaceMatch out;
    if (!fc_ready()) return out;
    FcPattern* pat = FcPatternCreate();
    if (!pat) return out;
    if (!name.empty()) FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>(name.c_str()));
    // Tried after the asked name, so an unknown name lands on the default sans face.
    FcPatternAddString(pat, FC_FAMILY, reinterpret_cast<const FcChar8*>("sans-serif"));
    FcPatternAddInteger(pat, FC_WEIGHT, FcWeightFromOpenType(std::clamp(weight, 1, 1000)));
    FcPatternAddInteger(pat, FC_SLANT, italic ? FC_SLANT_ITALIC : FC_SLANT_ROMAN);
    FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
    FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
    // The glyph outline query gives quadratic outlines only: TrueType faces win over others.
    FcPatternAddString(pat, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
    FcConfigSubstitute(nullptr, pat, FcMatchPattern);
    FcDefaultSubstitute(pat);
    FcResult res = FcResultNoMatch;
    FcPattern* m = FcFontMatch(nullptr, pat, &res);
    FcPatternDestroy(pat);
    if (!m) return out;
    FcChar8* file = nullptr;
    FcChar8* family = nullptr;
    int index = 0, w = FC_WEIGHT_REGULAR, slant = FC_SLANT_ROMAN;
    if (FcPatternGetString(m, FC_FILE, 0, &file) == FcResultMatch && file) {
        out.file = reinterpret_cast<const char*>(file);
        // A face can carry several family names ("DejaVu Sans", "DejaVu Sans Condensed"): the
        // one asked for is the one to report.
        for (int n = 0; FcPatternGetString(m, FC_FAMILY, n, &family) == FcResultMatch; ++n) {
            if (!family) continue;
            const char* f = reinterpret_cast<const char*>(family);
            if (n == 0) out.family = f;
            if (!name.empty() && strcasecmp(f, name.c_str()) == 0) {
                out.family = f;
                break;
            }
        }
        FcPatternGetInteger(m, FC_INDEX, 0, &index);
        FcPatternGetInteger(m, FC_WEIGHT, 0, &w);
        FcPatternGetInteger(m, FC_SLANT, 0, &slant);
        out.index = index;
        out.bold = w >= FC_WEIGHT_DEMIBOLD;
        out.italic = slant != FC_SLANT_ROMAN;
    }
    FcPatternDestroy(m);
    return out;
}

}  // namespace

FaceMatch match_face(const std::string& name, int32_t weight, bool italic) {
    // Fonts are made and deleted around every preview; the match is the slow part.
    static std::map<std::tuple<std::string, int32_t, bool>, FaceMatch> cache;
    auto key = std::make_tuple(lower(name), weight, italic);
    if (auto it = cache.find(key); it != cache.end()) return it->second;
    FaceMatch m = query(name, weight, italic);
    struct stat st;
    if (m.file.empty() && stat(kLastResortFace, &st) == 0) {
        m.file = kLastResortFace;
        m.family = "DejaVu Sans";
    }
    if (cache.size() > 1000) cache.clear();
    cache.emplace(key, m);
    return m;
}

std::vector<std::string> list_outline_faces() {
    std::vector<std::string> names;
    if (!fc_ready()) return names;
    FcPattern* pat = FcPatternCreate();
    FcObjectSet* os = FcObjectSetBuild(FC_FAMILY, nullptr);
    if (pat && os) {
        FcPatternAddBool(pat, FC_SCALABLE, FcTrue);
        FcPatternAddBool(pat, FC_OUTLINE, FcTrue);
        FcPatternAddString(pat, FC_FONTFORMAT, reinterpret_cast<const FcChar8*>("TrueType"));
        if (FcFontSet* set = FcFontList(nullptr, pat, os)) {
            for (int i = 0; i < set->nfont; ++i) {
                FcChar8* family = nullptr;
                for (int n = 0; FcPatternGetString(set->fonts[i], FC_FAMILY, n, &family) == FcResultMatch; ++n)
                    if (family && *family) names.emplace_back(reinterpret_cast<const char*>(family));
            }
            FcFontSetDestroy(set);
        }
    }
    if (os) FcObjectSetDestroy(os);
    if (pat) FcPatternDestroy(pat);
    std::sort(names.begin(), names.end(), [](const std::string& a, const std::string& b) {
        int c = strcasecmp(a.c_str(), b.c_str());
        return c != 0 ? c < 0 : a < b;
    });
    names.erase(std::unique(names.begin(), names.end()), names.end());
    return names;
}

}  // namespace plat::font_detail
