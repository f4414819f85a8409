#include "rules/paths.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// The last component follows the last separator, trailing separators set
// aside, however long; a character that is no separator is an ordinary one.
TEST(LastComponentWild, BySeparators)
{
    const std::string long_name = "p\\" + std::string(250, 'q') + "/" + std::string(60, 'r');
    const struct {
        std::string path;
        const char *separators;
        bool wild;
    } cases[] = {
        // Linux: "/" alone.
        {"f*", "/", true},
        {"d*/f", "/", false},
        {"a\\b?/c", "/", false},
        {"a/b\\c?", "/", true},
        {"dd*/", "/", true},
        {"dd*//", "/", true},
        {"x/?/", "/", true},
        {long_name + "/f*", "/", true},
        {"/", "/", false},
        {"", "/", false},
        // Windows: "\" alone, in the full form of a name.
        {"C:\\d*\\f", "\\", false},
        {"C:\\d\\f?", "\\", true},
        {"\\\\?\\C:\\d\\a*", "\\", true},
        {"C:\\d\\a*.", "\\", true},
        {"C:\\", "\\", false},
        // The tests' fake: either.
        {"d*r/f?", "/\\", true},
        {"d*r/f", "/\\", false},
        {"a?\\b", "/\\", false},
        {"a\\b?", "/\\", true},
    };
    for (const auto &c : cases) {
        EXPECT_EQ(LastComponentWild(c.path.c_str(), c.separators), c.wild)
            << c.path << " by " << c.separators;
        // The same in characters of 16 bits or more, as Windows names are.
        const std::wstring wide(c.path.begin(), c.path.end());
        const std::string s = c.separators;
        const std::wstring separators(s.begin(), s.end());
        EXPECT_EQ(LastComponentWild(wide.c_str(), separators.c_str()), c.wild) << c.path;
    }
}

}  // namespace
