#include "platform/posix/colours.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(FormatSgr, ConsoleBitsToTerminalColours)
{
    const struct {
        uint16_t attr;
        const char *sgr;
    } cases[] = {
        {0x07, "\x1b[0m"},        // the terminal's own colours
        {0x1F, "\x1b[97;44m"},    // bright white on blue
        {0x70, "\x1b[30;47m"},    // black on light grey
        {0x01, "\x1b[34;40m"},    {0x02, "\x1b[32;40m"},   {0x04, "\x1b[31;40m"},
        {0x0E, "\x1b[93;40m"},    {0x08, "\x1b[90;40m"},   {0xC0, "\x1b[30;101m"},
        {0x50, "\x1b[30;45m"},    {0x0107, "\x1b[0m"},      // bits above 7 ignored
    };
    for (const auto &c : cases) {
        char out[32];
        const int n = FormatSgr(c.attr, true, out, sizeof out);
        EXPECT_EQ(std::string(out, n), c.sgr) << std::hex << c.attr;
    }
}

// Without colour the header bar and the End prompt stand out in reverse
// video, and the default is the terminal's own.
TEST(FormatSgr, WithoutColour)
{
    const struct {
        uint16_t attr;
        const char *sgr;
    } cases[] = {
        {0x07, "\x1b[0m"}, {0x1F, "\x1b[7m"}, {0x70, "\x1b[7m"}, {0x0107, "\x1b[0m"},
    };
    for (const auto &c : cases) {
        char out[32];
        const int n = FormatSgr(c.attr, false, out, sizeof out);
        EXPECT_EQ(std::string(out, n), c.sgr) << std::hex << c.attr;
    }
}

TEST(TerminalTakesSequences, Table)
{
    const struct {
        const char *term;
        bool takes;
    } cases[] = {
        {nullptr, false}, {"", false}, {"dumb", false}, {"xterm-256color", true},
        {"screen", true}, {"linux", true}, {"dumb-emacs-ansi", true}, {"Dumb", true},
    };
    for (const auto &c : cases)
        EXPECT_EQ(TerminalTakesSequences(c.term), c.takes) << (c.term ? c.term : "(unset)");
}

// NO_COLOR: any value but the empty one turns colour off.
TEST(ColourWanted, Table)
{
    const struct {
        const char *no_color;
        bool wanted;
    } cases[] = {
        {nullptr, true}, {"", true}, {"1", false}, {"0", false}, {"yes", false},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ColourWanted(c.no_color), c.wanted) << (c.no_color ? c.no_color : "(unset)");
}

}  // namespace
