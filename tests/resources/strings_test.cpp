/*
 * Checks that resource ids give their exact texts and that an id without a text gives an empty
 * string. string_resource is tried with message, operation and output type ids, and message_string
 * with one message and one operation. Each table walk puts the id in its failure message.
 */
#include "resources/strings.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(Strings, MessagesAndOperationNamesByResourceId) {
    struct Case {
        int id;
        const char* text;
    } cases[] = {{0, "Not enough memory to render"},
                 {7, "Not enough memory for new image."},
                 {74, "Animation file is being saved with incomplete frames."},
                 {3111, "Asterize"},
                 {3144, "Cellular"},
                 {3184, "Subtract"},
                 {3191, "* Swap Target & Source"},
                 {75, ""},
                 {-1, ""},
                 {3110, ""}};
    for (const Case& c : cases) EXPECT_EQ(std::string(string_resource(c.id)), c.text) << c.id;
    EXPECT_EQ(std::string(message_string(18)), "Image file type is not recognized.");
    // string_resource knows 3111 as an operation name, but message_string leaves it blank.
    EXPECT_EQ(std::string(message_string(3111)), "");
}

// Guards against output type names missing from the table (the sequence controls listed blanks):
// each type's string is 801 + type; 24-bit PCX, never offered, has none.
TEST(Strings, OutputTypeNamesUnderTheirIds) {
    // Type 0 is 801 and type 8 is 809, the blank one; 800 and 819 lie just outside the listed
    // types.
    struct Case {
        int id;
        const char* text;
    } cases[] = {{801, "Full color Windows Bitmap"},    {804, "2 color Windows Bitmap"},
                 {805, "TIFF (full color) uncompressed"}, {806, "TIFF (full color) compressed"},
                 {807, "Amiga IFF24/ILBM (full color)"}, {809, ""},
                 {812, "2 color PCX"},                  {813, "Animator FLIC animation"},
                 {815, "TRIM (full color)"},            {817, "24-bit    AVI"},
                 {818, "Targa 24/32 bit uncompressed"}, {800, ""},
                 {819, ""}};
    for (const Case& c : cases) EXPECT_EQ(std::string(string_resource(c.id)), c.text) << c.id;
}

}  // namespace
