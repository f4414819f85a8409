#include "help/help.h"

#include <gtest/gtest.h>

#include <string>

namespace {

const HelpLines kWindows = HelpLinesOf(kHelpWindows);
const HelpLines kUnix = HelpLinesOf(kHelpUnix);

// Both texts: the same caption, every line within one row of an 80-column
// window and beginning with a space, printable ASCII only.
TEST(HelpLines, ShapeOfTheTables)
{
    ASSERT_EQ(kHelpLineCount, 36);
    for (const HelpLines *help : {&kWindows, &kUnix}) {
        for (int i = 0; i < kHelpLineCount; i++) {
            const std::string line = help->line[i];
            EXPECT_LE(line.size(), 78u) << i + 1;
            if (i > 0 && !line.empty()) {
                EXPECT_EQ(line[0], ' ') << i + 1;
            }
            for (unsigned char c : line)
                EXPECT_TRUE(c >= 0x20 && c < 0x7F) << i + 1;
        }
        EXPECT_STREQ(help->line[0], "           Pairvex v1.00");
    }
}

TEST(HelpLines, ExactTexts)
{
    EXPECT_STREQ(kWindows.line[10], " Pairvex c:\\tools\\tarnwick.exe d:\\tarnwick.exe /datetime");
    EXPECT_STREQ(kWindows.line[33],
                 " FOR /F \"tokens=*\" %%i in ('Pairvex.exe file1 file2 /date') DO SET PAIRVEX=%%i");
    EXPECT_EQ(std::string(kWindows.line[33]).size(), 78u);
    EXPECT_STREQ(kWindows.line[27], " 2            File 1 comprison is less than file 2");
    EXPECT_STREQ(kUnix.line[10], " pairvex /usr/local/bin/tool ~/tool /datetime");
    EXPECT_STREQ(kUnix.line[33], " v=$(pairvex file1 file2 /date)");
}

// Switch descriptions start at character 14, exit-code ones at 15, and the
// switches and exit codes are the same in both texts.
TEST(HelpLines, DescriptionColumns)
{
    for (const HelpLines *help : {&kWindows, &kUnix}) {
        auto starts_at = [help](int line, size_t column) {
            const std::string text = help->line[line - 1];
            return text[column - 2] == ' ' && text[column - 1] != ' ';
        };
        for (int line : {16, 17, 18, 19, 20, 22, 23})
            EXPECT_TRUE(starts_at(line, 14)) << line;
        for (int line = 26; line <= 30; line++)
            EXPECT_TRUE(starts_at(line, 15)) << line;
    }
    for (int line : {16, 17, 18, 19, 20, 22, 23}) {
        EXPECT_EQ(std::string(kWindows.line[line - 1]).substr(0, 13),
                  std::string(kUnix.line[line - 1]).substr(0, 13)) << line;
    }
    for (int line = 26; line <= 30; line++) {
        EXPECT_EQ(std::string(kWindows.line[line - 1]).substr(0, 14),
                  std::string(kUnix.line[line - 1]).substr(0, 14)) << line;
    }
}

// The Linux text names nothing of Windows: no ERRORLEVEL, no batch line, no
// program file or drive.
TEST(HelpLines, UnixTextSpeaksUnix)
{
    for (int i = 0; i < kHelpLineCount; i++) {
        const std::string line = kUnix.line[i];
        for (const char *word : {"ERRORLEVEL", "Errorlevel", "FOR /F", ".exe", "c:\\", "d:\\"})
            EXPECT_EQ(line.find(word), std::string::npos) << i + 1 << ": " << word;
    }
}

}  // namespace
