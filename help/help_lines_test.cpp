#include "help/help.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(HelpLines, ShapeOfTheTable)
{
    ASSERT_EQ(kHelpLineCount, 36);
    for (int i = 0; i < kHelpLineCount; i++) {
        const std::string line = HelpLines[i];
        EXPECT_LE(line.size(), 78u) << i + 1;
        if (i > 0 && !line.empty()) {
            EXPECT_EQ(line[0], ' ') << i + 1;
        }
        for (unsigned char c : line)
            EXPECT_TRUE(c >= 0x20 && c < 0x7F) << i + 1;
    }
    EXPECT_STREQ(HelpLines[0], "           Pairvex v1.00");
}

TEST(HelpLines, ExactTexts)
{
    EXPECT_STREQ(HelpLines[10], " Pairvex c:\\tools\\tarnwick.exe d:\\tarnwick.exe /datetime");
    EXPECT_STREQ(HelpLines[33],
                 " FOR /F \"tokens=*\" %%i in ('Pairvex.exe file1 file2 /date') DO SET PAIRVEX=%%i");
    EXPECT_EQ(std::string(HelpLines[33]).size(), 78u);
    EXPECT_STREQ(HelpLines[27], " 2            File 1 comprison is less than file 2");
}

// Switch descriptions start at character 14, exit-code ones at 15.
TEST(HelpLines, DescriptionColumns)
{
    auto starts_at = [](int line, size_t column) {
        const std::string text = HelpLines[line - 1];
        return text[column - 2] == ' ' && text[column - 1] != ' ';
    };
    for (int line : {16, 17, 18, 19, 20, 22, 23})
        EXPECT_TRUE(starts_at(line, 14)) << line;
    for (int line = 26; line <= 30; line++)
        EXPECT_TRUE(starts_at(line, 15)) << line;
}

}  // namespace
