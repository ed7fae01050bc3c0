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
    EXPECT_EQ(std::string(message_string(3111)), "");
}

}  // namespace
