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
        const int n = FormatSgr(c.attr, out, sizeof out);
        EXPECT_EQ(std::string(out, n), c.sgr) << std::hex << c.attr;
    }
}

}  // namespace
