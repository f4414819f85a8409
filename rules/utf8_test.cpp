#include "rules/utf8.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// One sequence at a time, with and without lone surrogates: the bytes it
// takes (0: none) and the code point it reads.
TEST(DecodeUtf8, OneSequence)
{
    const struct {
        std::string bytes;
        bool lone_surrogates;
        int32_t n;
        uint32_t code;
        size_t readable = std::string::npos;  // how many of the bytes: all
    } cases[] = {
        {"A", false, 1, 0x41},
        {std::string(1, '\0'), false, 1, 0},
        {"\xd1\x91z", true, 2, 0x451},
        {"\xd1\x91z", false, 2, 0x451},
        {"\xf0\x9f\x98\x80", true, 4, 0x1f600},
        {"\xf0\x9f\x98\x80", true, 0, 0, 3},  // only three bytes to read
        {"\xd1\x91", true, 0, 0, 1},
        {"", true, 0, 0},
        {"\xc2\x80", false, 2, 0x80},
        {"\xdf\xbf", false, 2, 0x7ff},
        {"\xe0\xa0\x80", false, 3, 0x800},
        {"\xef\xbf\xbf", false, 3, 0xffff},
        {"\xf4\x8f\xbf\xbf", false, 4, 0x10ffff},
        {"\xed\x9f\xbf", false, 3, 0xd7ff},
        {"\xee\x80\x80", false, 3, 0xe000},
        // A surrogate's code point, as a lone surrogate of a Windows name.
        {"\xed\xa0\xbd", true, 3, 0xd83d},
        {"\xed\xa0\xbd", false, 0, 0},
        {"\xed\xbf\xbf", true, 3, 0xdfff},
        {"\xed\xbf\xbf", false, 0, 0},
        {"\xed\xb8\x80", false, 0, 0},
        // No sequence.
        {"\x80", true, 0, 0},         // a continuation byte first
        {"\xe9.txt", true, 0, 0},     // a Latin-1 byte
        {"\xc0\xaf", true, 0, 0},     // overlong "/"
        {"\xc1\xbf", true, 0, 0},
        {"\xe0\x80\xaf", true, 0, 0},  // overlong "/" in three bytes
        {"\xe0\x9f\xbf", true, 0, 0},
        {"\xf0\x80\x80\xaf", true, 0, 0},  // and in four
        {"\xf0\x8f\xbf\xbf", true, 0, 0},
        {"\xf4\x90\x80\x80", true, 0, 0},  // beyond U+10FFFF
        {"\xf5\x80\x80\x80", true, 0, 0},
        {"\xe2\x82", true, 0, 0},    // cut short at the end
        {"\xe2\x82x", true, 0, 0},   // cut short before another character
        {"\xc3\xc3", true, 0, 0},    // a lead byte where a continuation belongs
        {"\xff", true, 0, 0},
    };
    for (const auto &c : cases) {
        uint32_t code = 0;
        const std::string row = ::testing::PrintToString(c.bytes) +
                                (c.lone_surrogates ? " with" : " without") + " lone surrogates";
        const size_t readable = c.readable == std::string::npos ? c.bytes.size() : c.readable;
        EXPECT_EQ(DecodeUtf8(c.bytes.data(), readable, c.lone_surrogates, &code), c.n) << row;
        if (c.n > 0) {
            EXPECT_EQ(code, c.code) << row;
        }
    }
}

}  // namespace
