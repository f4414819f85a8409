// UTF-8 and UTF-16 at the Windows edge (run under Wine in CI).
#include "platform/win32/utf16.h"

#include <gtest/gtest.h>

#include <string.h>

#include <string>

namespace {

// One name in both forms.
struct Pair {
    const char *what;
    const wchar_t *utf16;
    const char *utf8;
};

const Pair kPairs[] = {
    {"empty", L"", ""},
    {"ASCII", L"b.txt", "b.txt"},
    {"Latin-1", L"caf\u00e9.txt", "caf\xc3\xa9.txt"},
    {"Cyrillic", L"\u043e\u0442\u0447\u0451\u0442", "\xd0\xbe\xd1\x82\xd1\x87\xd1\x91\xd1\x82"},
    {"CJK", L"\u5831\u544a", "\xe5\xa0\xb1\xe5\x91\x8a"},
    {"where UTF-8 takes one more byte", L"\x7f\x80\u07ff\u0800", "\x7f\xc2\x80\xdf\xbf\xe0\xa0\x80"},
    {"last of the first plane", L"\uffff", "\xef\xbf\xbf"},
    {"first beyond the first plane", L"\xd800\xdc00", "\xf0\x90\x80\x80"},
    {"emoji, a surrogate pair", L"\xd83d\xde00.txt", "\xf0\x9f\x98\x80.txt"},
    {"last code point", L"\xdbff\xdfff", "\xf4\x8f\xbf\xbf"},
    {"lone high surrogate", L"a\xd83d" L"b", "a\xed\xa0\xbd" "b"},
    {"lone low surrogate", L"\xde00", "\xed\xb8\x80"},
    {"pair the wrong way round", L"\xde00\xd83d", "\xed\xb8\x80\xed\xa0\xbd"},
    {"high surrogate at the end", L"x\xdbff", "x\xed\xaf\xbf"},
};

TEST(Utf16, BothWaysForEveryName)
{
    for (const Pair &p : kPairs) {
        char utf8[64];
        wchar_t utf16[64];
        EXPECT_EQ(Utf16ToUtf8(p.utf16, utf8, sizeof utf8), (int32_t)strlen(p.utf8)) << p.what;
        EXPECT_STREQ(utf8, p.utf8) << p.what;
        EXPECT_EQ(Utf8ToUtf16(p.utf8, utf16, 64), (int32_t)wcslen(p.utf16)) << p.what;
        EXPECT_EQ(std::wstring(utf16), std::wstring(p.utf16)) << p.what;
        EXPECT_TRUE(IsUtf8(p.utf8, (int32_t)strlen(p.utf8))) << p.what;
    }
}

TEST(Utf16, NotUtf8)
{
    const char *const bad[] = {
        "\x80",                  // a continuation byte first
        "a\xe9.txt",             // a Latin-1 byte
        "\xc0\xaf",              // overlong "/"
        "\xe0\x80\xaf",          // overlong "/" in three bytes
        "\xf0\x80\x80\xaf",      // and in four
        "\xf4\x90\x80\x80",      // beyond U+10FFFF
        "\xf5\x80\x80\x80",
        "\xe2\x82",              // cut short at the end
        "\xe2\x82x",             // cut short before another character
        "\xc3\xc3",              // a lead byte where a continuation belongs
        "\xff",
    };
    for (const char *text : bad) {
        wchar_t utf16[16] = L"unchanged";
        EXPECT_EQ(Utf8ToUtf16(text, utf16, 16), -1) << text;
        EXPECT_FALSE(IsUtf8(text, (int32_t)strlen(text))) << text;
    }
}

// Reading UTF-8 is tested with the rule (rules/utf8_test.cpp).
TEST(Utf16, EncodesOneCodePoint)
{
    wchar_t units[2];
    EXPECT_EQ(EncodeUtf16(0x1f600, units), 2);
    EXPECT_EQ(units[0], (wchar_t)0xd83d);
    EXPECT_EQ(units[1], (wchar_t)0xde00);
    EXPECT_EQ(EncodeUtf16(0xe9, units), 1);
}

TEST(Utf16, ExactlyFullBuffers)
{
    char utf8[8];
    // "ab" and an emoji: six bytes and the terminator.
    EXPECT_EQ(Utf16ToUtf8(L"ab\xd83d\xde00", utf8, 7), 6);
    EXPECT_EQ(Utf16ToUtf8(L"ab\xd83d\xde00", utf8, 6), -1);
    EXPECT_EQ(Utf16ToUtf8(L"abcdef", utf8, 6), -1);
    EXPECT_EQ(Utf16ToUtf8(L"", utf8, 0), -1);
    wchar_t utf16[8];
    // Two units for the emoji, two for "ab", then the terminator.
    EXPECT_EQ(Utf8ToUtf16("ab\xf0\x9f\x98\x80", utf16, 5), 4);
    EXPECT_EQ(Utf8ToUtf16("ab\xf0\x9f\x98\x80", utf16, 4), -1);
    // Two CJK characters, of three bytes and one unit each, then the terminator.
    EXPECT_EQ(Utf8ToUtf16("\xe5\xa0\xb1\xe5\x91\x8a", utf16, 3), 2);
    EXPECT_EQ(Utf8ToUtf16("abcd", utf16, 4), -1);
    EXPECT_EQ(Utf8ToUtf16("", utf16, 0), -1);
}

TEST(Utf16, SurrogatesReplacedInPlace)
{
    const struct {
        const char *what;
        const char *text;
        const char *replaced;
    } cases[] = {
        {"lone high surrogate", "a\xed\xa0\x80.txt", "a\xef\xbf\xbd.txt"},
        {"last high surrogate", "\xed\xaf\xbf", "\xef\xbf\xbd"},
        {"lone low surrogate", "\xed\xb0\x80", "\xef\xbf\xbd"},
        {"last low surrogate", "x\xed\xbf\xbf", "x\xef\xbf\xbd"},
        {"one after the other", "\xed\xb8\x80\xed\xa0\xbd", "\xef\xbf\xbd\xef\xbf\xbd"},
        {"around a pair", "\xed\xb8\x80\xf0\x9f\x98\x80\xed\xa0\xbd",
         "\xef\xbf\xbd\xf0\x9f\x98\x80\xef\xbf\xbd"},
        {"next to them", "\xed\x9f\xbf\xee\x80\x80", "\xed\x9f\xbf\xee\x80\x80"},
        {"after bytes that are not UTF-8", "\xe9\xed\xa0\x80\xc3", "\xe9\xef\xbf\xbd\xc3"},
        {"cut short", "a\xed\xa0", "a\xed\xa0"},
        {"no surrogate", "File caf\xc3\xa9.txt (2)\n", "File caf\xc3\xa9.txt (2)\n"},
    };
    for (const auto &c : cases) {
        char text[64];
        strcpy(text, c.text);
        ReplaceSurrogates(text, (int32_t)strlen(text));
        EXPECT_STREQ(text, c.replaced) << c.what;
    }
    // Only as far as the length says.
    char text[] = "\xed\xa0\x80\xed\xa0\x80";
    ReplaceSurrogates(text, 3);
    EXPECT_STREQ(text, "\xef\xbf\xbd\xed\xa0\x80");
}

TEST(Utf16, AsciiOnly)
{
    EXPECT_TRUE(IsAscii("File a (1) is larger than b (0) (1)\n", 36));
    EXPECT_TRUE(IsAscii("", 0));
    EXPECT_FALSE(IsAscii("caf\xc3\xa9", 5));
    EXPECT_TRUE(IsAscii("caf\xc3\xa9", 3));  // only as far as the length says
    EXPECT_FALSE(IsAscii("\x7f\x80", 2));
}

}  // namespace
