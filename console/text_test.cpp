/*
 * Checks the bounded copy, the right trim and the first-character search at their limits and on
 * absent arguments.
 */
#include "console/text.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

TEST(CopyBounded, LimitAndAbsentArguments)
{
    char buf[8];
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(CopyBounded(buf, "abcdefgh", 5), buf);
    // A limit of 5 copies "abcde" and puts the terminator in the sixth byte.
    EXPECT_EQ(std::string(buf, 6), std::string("abcde\0", 6));
    EXPECT_STREQ(CopyBounded(buf, "ab", 5), "ab");
    EXPECT_STREQ(CopyBounded(buf, "ab", 0), "");
    EXPECT_STREQ(CopyBounded(buf, "ab", -3), "");
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(CopyBounded(buf, nullptr, 5), buf);
    EXPECT_EQ(buf[0], 'x');  // untouched, no terminator
    EXPECT_EQ(CopyBounded(nullptr, "ab", 5), nullptr);
}

TEST(TrimRight, CutsCharactersOfTheSet)
{
    // In "Done.\r\n" the trim stops at '\r', which the set lacks, so the '.' before it stays; an
    // empty set leaves the text whole.
    const struct {
        const char *text, *set, *result;
    } cases[] = {
        {"Done.\n", "\n.", "Done"},      {"Done.\r\n", "\n.", "Done.\r"},
        {"\n.\n..", "\n.", ""},          {"", "\n.", ""},
        {"a.b", "\n.", "a.b"},           {"abc..", "", "abc.."},
    };
    for (const auto &c : cases) {
        std::string text = c.text;
        EXPECT_STREQ(TrimRight(&text[0], c.set), c.result) << c.text;
    }
    EXPECT_EQ(TrimRight(nullptr, "."), nullptr);
}

TEST(FindFirstChar, OneBasedFromTheStart)
{
    EXPECT_EQ(FindFirstChar("abcb", 'b'), 2);
    EXPECT_EQ(FindFirstChar("abc", 'a'), 1);
    EXPECT_EQ(FindFirstChar("abc", 'z'), 0);
    EXPECT_EQ(FindFirstChar("", 'a'), 0);
    EXPECT_EQ(FindFirstChar(nullptr, 'a'), 0);
    // A NUL is never found, though every text ends in one.
    EXPECT_EQ(FindFirstChar("abc", '\0'), 0);
}

}  // namespace
