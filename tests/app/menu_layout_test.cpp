// The main window's menu bar as the program's users know it: the pop-ups in their order, the
// items of each with their separators and submenus, the texts whose blanks are easy to lose, and
// the command table that gives every item its command.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

#include "app/command_table.h"
#include "resources/command_ids.h"
#include "resources/menus.h"

namespace {

using namespace cmd;
using plat::MenuItemDef;

// A layout written with the ids' names: an id, "|" or "[submenu]".
struct Token {
    std::string text;
    // Both constructors convert silently, which lets one braced list mix ids and marks. An id
    // becomes decimal digits, as in layout(). A bare literal 0 would be ambiguous, since it also
    // converts to a pointer.
    Token(uint32_t id) : text(std::to_string(id)) {}
    Token(const char* verbatim) : text(verbatim) {}
};
// items({5, "|", 7}) gives "5 | 7"; an empty list gives an empty text.
std::string items(std::initializer_list<Token> tokens) {
    std::string text;
    for (const Token& t : tokens) text += (text.empty() ? "" : " ") + t.text;
    return text;
}

// "id id | [submenu] | id": an item by its id, a separator as "|", a submenu by its text.
std::string layout(const std::vector<MenuItemDef>& items) {
    std::string text;
    for (const MenuItemDef& item : items) {
        if (!text.empty()) text += ' ';
        // Having items of its own is what marks a submenu, and this comes before the id is looked
        // at: a submenu whose id is 0 would otherwise be written as a separator.
        if (!item.items.empty())
            text += "[" + item.text + "]";
        else if (item.id == 0)
            text += "|";
        else
            text += std::to_string(item.id);
    }
    return text;
}

// Every pop-up and submenu of the bar by its text.
void collect(const std::vector<MenuItemDef>& items, std::map<std::string, std::string>& out) {
    for (const MenuItemDef& item : items)
        if (!item.items.empty()) {
            // The text with its & is the key, so two pop-ups with the same text would leave one
            // entry, the later.
            out[item.text] = layout(item.items);
            // Submenus land in the same flat map as the pop-ups of the bar. The bar itself gets no
            // entry, which is why the test checks it on its own.
            collect(item.items, out);
        }
}

TEST(MenuLayout, EveryPopupHoldsItsItemsSeparatorsAndSubmenusInOrder) {
    const std::vector<MenuItemDef>& bar = tamix_menu();
    EXPECT_EQ(layout(bar), "[&File] [&Generate] [&Display] [&Settings] [&Area] [F&ilmstrip] [&Operations] [&View] [&Help]");

    std::map<std::string, std::string> menus;
    collect(bar, menus);
    // A submenu stands here twice: in brackets in its parent's row, which fixes its place, and as
    // a key with its own items.
    const std::map<std::string, std::string> expected = {
        {"&File", items({kOpenProject, kSaveProjectAs, kCloseProject, "|", kNewImage, kLoadImage, kSaveImageAs,
                         kCloneImage, "|", "[Output File &Type]", "|", "[Output &Palette Selection]", "|", kExit})},
        {"Output File &Type",
         items({kOutputBmp24, kOutputBmp8, kOutputBmp4, kOutputBmp1, kOutputTiffCompressed, kOutputTiff,
                kOutputTargaCompressed, kOutputTarga, kOutputTrim, kOutputIff24, kOutputGif, kOutputPcx8, kOutputPcx4,
                kOutputPcx1, kOutputFlic, kOutputAvi8, kOutputAvi24})},
        {"Output &Palette Selection", items({kPaletteDefault, kPaletteChoose, kPaletteGray})},
        {"&Generate", items({kApplyToSequence, "|", kSequentialImages, kSequentialAreas, kSequentialOpSettings, "|",
                             kMaximumOperations, "|", kSpecifySource})},
        {"&Display",
         items({kDisplayRgb24, kDisplayRgb16, kDisplay256Color, kDisplay256Gray, kDisplay64Gray, kDisplay16Color,
                kDisplay16Gray, kDisplayBlackWhite, "|", kDisplayInfo, "|", kDarkBackground, kLightProgressBar, "|",
                kSizeWindows, kMaintainAspect, "|", kPaletteBeep})},
        {"&Settings", items({kSequenceControls, "|", kAffectAlphaInView, kAffectRgbOnly, kAffectAlphaOnly, "|",
                             kUndoLevels, "|", kAccumulateChanges, "|", kKeepLog})},
        {"&Area", items({kAreaToolbox, "|", kLoadAreaFile, kSaveAreaFile, "|", kFontStyle, "|", kRoundness, kKeyColor,
                         kKeyRange, "|", kTransparency, "|", kMaskWithAlpha})},
        {"F&ilmstrip", items({kShowFilmstrip, "|", kLoadFilm, kSaveFilm, kSaveFilmFlic, kSaveFilmAvi8, kSaveFilmAvi24,
                              "|", kFilmResolution, kAnimateFilm, "[A&nimation Settings]", "|", kFrameRate, "|",
                              kFilmScrollUpdates, kFilmUpdateCurrent, kFilmNoUpdate})},
        {"A&nimation Settings", items({kFilmPong, kFilmReverse})},
        {"&Operations", items({kShowOperationControls, "|", kLoadOpSettings, kSaveOpSettings, "|", "[L&ighting]",
                               "[&Motion]", "[&Geometric]", "[&Patterns]", "[&Texture]", "[Mat&hematical]",
                               "[&Collage]", "[Standard &Adjustments]"})},
        {"L&ighting", items({kOpAsterize, kOpAnnular, kOpRefraction, kOpShine})},
        {"&Motion", items({kOpMotionBlur, kOpSpiralBlur, kOpExplode})},
        {"&Geometric", items({kOpDome, kOpCaricature, kOpRadialWave, kOpPerspective, kOpRotate})},
        {"&Patterns", items({kOpNet3d, kOpRandomTile, kOpPixelize, kOpPointCellular, kOpLined})},
        {"&Texture", items({kOpRelief, kOpDither, kOpElevations})},
        {"Mat&hematical", items({kOpDerivative, kOpVariance, kOpAddImages, kOpSubtractImages})},
        {"&Collage", items({kOpClip, kOpMerge, kOpPlace, kOpEnlarge, kOpReduce, kOpClipAlpha})},
        {"Standard &Adjustments", items({kOpColorFill, kOpColorize, kOpBrightness, kOpContrast, kOpGamma, kOpBalance,
                                         kOpHistogram, kOpSample, kOpMakeAlpha})},
        {"&View", items({kOpenAnotherView, kAlphaView, "|", kImageInfo, kChangeImageInfo})},
        {"&Help", items({kAbout, kHelpGettingStarted, kHelpDisplayQuality, kHelpManual, "|", kSystemInfo})},
    };
    // Comparing whole maps also catches a pop-up that is missing or that nobody listed.
    EXPECT_EQ(menus, expected);
}

TEST(MenuLayout, NoIdTwiceAndTheTextsKeepTheirBlanks) {
    std::map<uint32_t, std::string> texts;
    // A multiset, because a plain set would swallow the second copy of an id and the count below
    // could not see it.
    std::multiset<uint32_t> ids;
    // A lambda cannot call itself by name, so it is handed itself as the first argument. The
    // return type is spelled out because the recursive call needs it before one could be deduced.
    const auto walk = [&](const auto& self, const std::vector<MenuItemDef>& items) -> void {
        for (const MenuItemDef& item : items) {
            if (!item.items.empty()) {
                self(self, item.items);
            } else if (item.id != 0) {
                ids.insert(item.id);
                texts[item.id] = item.text;
            }
        }
    };
    walk(walk, tamix_menu());
    for (uint32_t id : ids) EXPECT_EQ(ids.count(id), 1u) << id;
    // Indexing gives an empty string for an id the menu lacks, so a lost item fails here as a text
    // that differs.
    EXPECT_EQ(texts[kTransparency], "&Transparency Controls...   F3");
    EXPECT_EQ(texts[kChangeImageInfo], "&Change Image Info...   F4");
    EXPECT_EQ(texts[kSystemInfo], "&System and Memory Info...   F2");
    EXPECT_EQ(texts[kSaveFilmAvi8], "Save filmstrip as  &8-bit AVI...");
    EXPECT_EQ(texts[kOutputAvi24], "24-bit    A&VI");
    EXPECT_EQ(texts[kDisplayBlackWhite], "2 level &B + W");
    // count() is used since indexing would add the id. The next test expects a command row for it
    // all the same.
    EXPECT_EQ(texts.count(kOutputPcx24), 0u);  // 24-bit PCX is not offered
}

TEST(MenuLayout, EveryItemHasACommandRowAndEveryRowAnItem) {
    // A command reached some other way, with why it has a row but no item.
    const std::map<uint32_t, std::string> rowsWithoutItems = {
        {kOutputPcx24, "a save type the settings may hold, not offered in the menu"},
    };
    // An item that is no command, with why.
    const std::map<uint32_t, std::string> itemsWithoutRows = {};

    std::set<uint32_t> itemIds;
    // Separators have id 0 and submenus carry no command, so neither goes into the set.
    const auto walk = [&](const auto& self, const std::vector<MenuItemDef>& items) -> void {
        for (const MenuItemDef& item : items)
            if (!item.items.empty())
                self(self, item.items);
            else if (item.id != 0)
                itemIds.insert(item.id);
    };
    walk(walk, tamix_menu());

    std::set<uint32_t> rowIds;
    for (const CommandRow& row : command_table()) {
        EXPECT_TRUE(rowIds.insert(row.id).second) << row.id << ": a second row would never run";
        EXPECT_NE(row.run, nullptr) << row.id;
        // Addresses are compared: the lookup has to return this very row of the table. For a
        // second row with the same id it would return the first and fail here too.
        EXPECT_EQ(find_command(row.id), &row) << row.id;
    }
    // With the loop after it, this checks both directions: an item must have a row, and a row an
    // item, unless the maps above name the exception with its reason.
    for (uint32_t id : itemIds)
        EXPECT_TRUE(rowIds.count(id) || itemsWithoutRows.count(id)) << id << ": a menu item with no command";
    for (uint32_t id : rowIds)
        EXPECT_TRUE(itemIds.count(id) || rowsWithoutItems.count(id)) << id << ": a command with no menu item";
    // The exceptions stay true, so a stale one is not kept by mistake.
    for (const auto& [id, why] : rowsWithoutItems) EXPECT_TRUE(rowIds.count(id) && !itemIds.count(id)) << id << why;
    // The map is empty, so this loop has nothing to check until an entry is added.
    for (const auto& [id, why] : itemsWithoutRows) EXPECT_TRUE(itemIds.count(id) && !rowIds.count(id)) << id << why;
    // 0 is the id of a separator and must lead to no command.
    EXPECT_EQ(find_command(0), nullptr);
}

}  // namespace
