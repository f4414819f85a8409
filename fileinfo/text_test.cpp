/*
 * Checks the file queries' text routines: BaseName's last component, its cut and its buffer
 * cleared between calls, wildcard detection, the bounded copy, and searches from either end.
 * BaseName answers in one buffer that each call overwrites.
 */
#include "fileinfo/text.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

TEST(BaseName, LastComponent)
{
    // A bare "." or ".." gives "", yet "a/b/.." keeps ".."; "dir/" ends at its separator and gives
    // "", and "C:file.txt" has no separator and stays whole.
    const struct {
        const char *path;
        const char *base;
    } cases[] = {
        {"", ""},
        {".", ""},
        {"..", ""},
        {"dir\\", ""},
        {"dir/", ""},
        {"a/b/..", ".."},
        {"C:", "C:"},
        {"C:file.txt", "C:file.txt"},
        {"c:\\tools\\essay.doc", "essay.doc"},
        {"/tmp/a.txt", "a.txt"},
        {"a\\b?/c", "b?/c"},  // a backslash decides even before a slash
        {"x/y\\z", "z"},
    };
    for (const auto &c : cases)
        EXPECT_STREQ(BaseName(c.path), c.base) << c.path;
    EXPECT_STREQ(BaseName(nullptr), "");
}

TEST(BaseName, CutAt259AndClearedEachCall)
{
    const std::string longname(300, 'n');
    EXPECT_EQ(std::string(BaseName(("d/" + longname).c_str())), std::string(259, 'n'));
    // 259 characters of two bytes each, then a wildcard: all of them kept,
    // so the wildcard is still seen.
    std::string cyrillic;
    // Each "\xd0\xb6" pair is a lead byte and a continuation byte, so one character: the loop
    // builds 259 characters in 518 bytes.
    for (int i = 0; i < 259; i++)
        cyrillic += "\xd0\xb6";
    // The '*' would be the 260th character, so it and the 'x' after it are cut.
    EXPECT_EQ(std::string(BaseName(("d/" + cyrillic + "*x").c_str())), cyrillic);
    // The first 400 bytes are 200 characters, so the '*' is the 201st and kept.
    EXPECT_EQ(HasWildcards(BaseName(("d/" + cyrillic.substr(0, 400) + "*").c_str())), 1);
    // Bytes that only continue characters are cut at the buffer's size.
    EXPECT_EQ(strlen(BaseName(("d/" + std::string(2000, '\x80')).c_str())),
              (size_t)kBaseNameSize - 1);
    // A longer name first: were the buffer not cleared, its 'c' would still sit at index 2 after
    // "x" and its terminator.
    BaseName("dir/abcdef");
    const char *b = BaseName("dir/x");
    EXPECT_STREQ(b, "x");
    EXPECT_EQ(b[2], '\0');  // nothing of the longer name is left behind
}

TEST(HasWildcards, AsteriskOrQuestionMark)
{
    EXPECT_EQ(HasWildcards(nullptr), 0);
    EXPECT_EQ(HasWildcards(""), 0);
    // Only '*' and '?' count; brackets do not.
    EXPECT_EQ(HasWildcards("abc[1]"), 0);
    EXPECT_EQ(HasWildcards("*"), 1);
    EXPECT_EQ(HasWildcards("ab?"), 1);
}

TEST(CopyBounded, LimitAndAbsentArguments)
{
    char buf[8];
    memset(buf, 'x', sizeof buf);
    // A limit of 5 in an 8-byte buffer: the copy and its terminator fill the first six bytes.
    EXPECT_EQ(CopyBounded(buf, "abcdefgh", 5), buf);
    EXPECT_EQ(std::string(buf, 6), std::string("abcde\0", 6));
    EXPECT_STREQ(CopyBounded(buf, "ab", 5), "ab");
    EXPECT_STREQ(CopyBounded(buf, "ab", 0), "");
    EXPECT_STREQ(CopyBounded(buf, "ab", -3), "");
    memset(buf, 'x', sizeof buf);
    EXPECT_EQ(CopyBounded(buf, nullptr, 5), buf);
    EXPECT_EQ(buf[0], 'x');  // untouched, no terminator
    EXPECT_EQ(CopyBounded(nullptr, "ab", 5), nullptr);
}

TEST(FindLastChar, OneBasedFromTheEnd)
{
    EXPECT_EQ(FindLastChar(nullptr, 'a'), 0);
    EXPECT_EQ(FindLastChar("", 'a'), 0);
    EXPECT_EQ(FindLastChar("abc", 'a'), 1);
    EXPECT_EQ(FindLastChar("abc", 'c'), 3);
    // The last '/' in "a/b/c" is at index 3, reported as 4.
    EXPECT_EQ(FindLastChar("a/b/c", '/'), 4);
    EXPECT_EQ(FindLastChar("abc", 'z'), 0);
}

TEST(TrimRight, CutsCharactersOfTheSet)
{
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
    EXPECT_EQ(FindFirstChar("abc", '\0'), 0);
}

}  // namespace
