#include "platform/posix/key_decoder.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

std::vector<int> Decode(const std::string &seq)
{
    int codes[2];
    const int n = DecodeKeySequence((const unsigned char *)seq.data(), (int)seq.size(), codes);
    return std::vector<int>(codes, codes + n);
}

TEST(DecodeKeySequence, Table)
{
    using V = std::vector<int>;
    const struct {
        const char *seq;
        V codes;
    } cases[] = {
        {"\x1b", {27}},            {"\r", {13}},              {" ", {32}},
        {"q", {'q'}},
        // PgUp, PgDn
        {"\x1b[5~", {224, 73}},    {"\x1b[6~", {224, 81}},
        // Home in its spellings
        {"\x1b[H", {224, 71}},     {"\x1b[1~", {224, 71}},    {"\x1b[7~", {224, 71}},
        {"\x1bOH", {224, 71}},
        // End in its spellings
        {"\x1b[F", {224, 79}},     {"\x1b[4~", {224, 79}},    {"\x1b[8~", {224, 79}},
        {"\x1bOF", {224, 79}},
        // arrows
        {"\x1b[A", {224, 72}},     {"\x1b[B", {224, 80}},     {"\x1bOA", {224, 72}},
        {"\x1bOB", {224, 80}},     {"\x1b[C", {224, 77}},     {"\x1b[D", {224, 75}},
        // Shift acts as the plain key
        {"\x1b[1;2H", {224, 71}},  {"\x1b[5;2~", {224, 73}},  {"\x1b[1;2B", {224, 80}},
        // Ctrl gives the Ctrl codes: Ctrl+Home is not Home
        {"\x1b[1;5H", {224, 119}}, {"\x1b[1;5F", {224, 117}}, {"\x1b[5;5~", {224, 134}},
        {"\x1b[6;5~", {224, 118}}, {"\x1b[1;5A", {224, 141}}, {"\x1b[1;5D", {224, 115}},
        // Alt
        {"\x1b[1;3H", {0, 151}},   {"\x1b[6;3~", {0, 161}},
        // Insert, Delete
        {"\x1b[2~", {224, 82}},    {"\x1b[3~", {224, 83}},
        // function keys
        {"\x1bOP", {0, 59}},       {"\x1b[11~", {0, 59}},     {"\x1b[15~", {0, 63}},
        {"\x1b[21~", {0, 68}},     {"\x1b[23~", {224, 133}},  {"\x1b[24~", {224, 134}},
        {"\x1b[1;2P", {0, 84}},    {"\x1b[15;5~", {0, 98}},
        // unknown sequences: one code, never Esc, never a navigation key
        {"\x1b[99~", {0}},         {"\x1b[Z", {0}},           {"\x1bx", {0}},
        {"\x1b[200~", {0}},        {"\x1b[5", {0}},           {"\x1b[", {0}},
        {"\x1b[1;2;3H", {0}},      {"\x1b[?1h", {0}},         {"\x1bOZ", {0}},
        {"\x1b[2H", {0}},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Decode(c.seq), c.codes) << std::string(c.seq).substr(1);
}

// Only ESC [ digits ; digits R has a report's shape.
TEST(IsCursorReport, Table)
{
    const struct {
        const char *seq;
        bool report;
    } cases[] = {
        {"\x1b[12;40R", true},    {"\x1b[1;1R", true},      {"\x1b[0001;00002R", true},
        {"\x1b[1;2R", true},      // also Shift+F3 on some keyboards
        {"\x1b[R", false},        {"\x1b[;5R", false},      {"\x1b[5;R", false},
        {"\x1b[12R", false},      {"\x1b[1;2;3R", false},   {"\x1b[12;40H", false},
        {"\x1bO1;2R", false},     {"12;40R", false},         {"\x1b[1a;2R", false},
    };
    for (const auto &c : cases) {
        const std::string seq = c.seq;
        EXPECT_EQ(IsCursorReport((const unsigned char *)seq.data(), (int)seq.size()), c.report)
            << seq.substr(1);
    }
}

}  // namespace
