// The main window's menu bar as the program's users know it: the pop-ups in their order, the
// items of each with their separators and submenus, and the texts whose blanks are easy to lose.
#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>

#include "resources/menus.h"

namespace {

using plat::MenuItemDef;

// "id id | [submenu] | id": an item by its id, a separator as "|", a submenu by its text.
std::string layout(const std::vector<MenuItemDef>& items) {
    std::string text;
    for (const MenuItemDef& item : items) {
        if (!text.empty()) text += ' ';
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
            out[item.text] = layout(item.items);
            collect(item.items, out);
        }
}

TEST(MenuLayout, EveryPopupHoldsItsItemsSeparatorsAndSubmenusInOrder) {
    const std::vector<MenuItemDef>& bar = tamix_menu();
    EXPECT_EQ(layout(bar), "[&File] [&Generate] [&Display] [&Settings] [&Area] [F&ilmstrip] [&Operations] [&View] [&Help]");

    std::map<std::string, std::string> menus;
    collect(bar, menus);
    const std::map<std::string, std::string> expected = {
        {"&File", "3030 3040 3050 | 106 103 111 107 | [Output File &Type] | [Output &Palette Selection] | 9898"},
        {"Output File &Type", "801 802 803 804 806 805 814 818 815 807 808 810 811 812 813 816 817"},
        {"Output &Palette Selection", "891 892 893"},
        {"&Generate", "201 | 395 396 397 | 398 | 104"},
        {"&Display", "302 308 303 304 309 305 306 307 | 624 | 615 625 | 361 362 | 387"},
        {"&Settings", "613 | 117 115 116 | 205 | 202 | 114"},
        {"&Area", "616 | 626 627 | 619 | 618 621 623 | 911 | 393"},
        {"F&ilmstrip", "901 | 3010 3020 3022 3024 3026 | 908 902 [A&nimation Settings] | 9493 | 3027 3025 3029"},
        {"A&nimation Settings", "904 905"},
        {"&Operations", "3997 | 628 629 | [L&ighting] [&Motion] [&Geometric] [&Patterns] [&Texture] [Mat&hematical] "
                        "[&Collage] [Standard &Adjustments]"},
        {"L&ighting", "3111 3112 3113 3114"},
        {"&Motion", "3121 3122 3123"},
        {"&Geometric", "3131 3132 3133 3134 3135"},
        {"&Patterns", "3141 3142 3143 3144 3145"},
        {"&Texture", "3151 3152 3153"},
        {"Mat&hematical", "3181 3182 3183 3184"},
        {"&Collage", "3161 3162 3165 3163 3164 3166"},
        {"Standard &Adjustments", "3176 3178 3172 3171 3173 3174 3175 3177 3179"},
        {"&View", "706 709 | 705 708"},
        {"&Help", "701 702 703 704 | 707"},
    };
    EXPECT_EQ(menus, expected);
}

TEST(MenuLayout, NoIdTwiceAndTheTextsKeepTheirBlanks) {
    std::map<uint32_t, std::string> texts;
    std::multiset<uint32_t> ids;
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
    EXPECT_EQ(texts[911], "&Transparency Controls...   F3");
    EXPECT_EQ(texts[708], "&Change Image Info...   F4");
    EXPECT_EQ(texts[707], "&System and Memory Info...   F2");
    EXPECT_EQ(texts[3024], "Save filmstrip as  &8-bit AVI...");
    EXPECT_EQ(texts[817], "24-bit    A&VI");
    EXPECT_EQ(texts[307], "2 level &B + W");
    EXPECT_EQ(texts.count(809), 0u);  // 24-bit PCX is not offered
}

}  // namespace
