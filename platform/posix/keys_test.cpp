#include "platform/posix/keys.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "platform/posix/terminal.h"

namespace {

ScreenKey Decode(const std::string &seq)
{
    return DecodeKey((const unsigned char *)seq.data(), (int)seq.size());
}

TEST(DecodeKey, Table)
{
    const struct {
        const char *seq;
        ScreenKey key;
    } cases[] = {
        {"\x1b", kScreenEsc},         {"\r", kScreenOther},         {" ", kScreenOther},
        {"q", kScreenOther},
        // PgUp, PgDn
        {"\x1b[5~", kScreenPgUp},     {"\x1b[6~", kScreenPgDn},
        // Home in its spellings
        {"\x1b[H", kScreenHome},      {"\x1b[1~", kScreenHome},     {"\x1b[7~", kScreenHome},
        {"\x1bOH", kScreenHome},
        // End in its spellings
        {"\x1b[F", kScreenEnd},       {"\x1b[4~", kScreenEnd},      {"\x1b[8~", kScreenEnd},
        {"\x1bOF", kScreenEnd},
        // arrows: up and down move, left and right do not
        {"\x1b[A", kScreenUp},        {"\x1b[B", kScreenDown},      {"\x1bOA", kScreenUp},
        {"\x1bOB", kScreenDown},      {"\x1b[C", kScreenOther},     {"\x1b[D", kScreenOther},
        // Shift acts as the plain key
        {"\x1b[1;2H", kScreenHome},   {"\x1b[5;2~", kScreenPgUp},   {"\x1b[1;2B", kScreenDown},
        {"\x1b[1;1A", kScreenUp},
        // Ctrl and Alt make other keys: Ctrl+Home is not Home
        {"\x1b[1;5H", kScreenOther},  {"\x1b[1;5F", kScreenOther},  {"\x1b[5;5~", kScreenOther},
        {"\x1b[6;3~", kScreenOther},  {"\x1b[1;3A", kScreenOther},  {"\x1b[1;6B", kScreenOther},
        // Insert, Delete and the function keys: F1 in both spellings
        {"\x1b[2~", kScreenOther},    {"\x1b[3~", kScreenOther},    {"\x1bOP", kScreenOther},
        {"\x1b[11~", kScreenOther},   {"\x1b[24~", kScreenOther},   {"\x1b[1;2P", kScreenOther},
        // Alt and a character, Alt+Backspace: other keys, not Esc
        {"\x1bx", kScreenOther},      {"\x1b\x7f", kScreenOther},
        // Alt+Enter, Alt+Tab, Ctrl+Alt+A, Alt+Space: other keys too
        {"\x1b\r", kScreenOther},     {"\x1b\t", kScreenOther},     {"\x1b\x01", kScreenOther},
        {"\x1b ", kScreenOther},
        // Esc, then the ESC of the next key: Esc
        {"\x1b\x1b", kScreenEsc},
        // unknown and broken sequences
        {"\x1b[99~", kScreenOther},   {"\x1b[Z", kScreenOther},     {"\x1b[200~", kScreenOther},
        {"\x1b[5", kScreenOther},     {"\x1b[", kScreenOther},      {"\x1b[1;2;3H", kScreenOther},
        {"\x1b[?1h", kScreenOther},   {"\x1bOZ", kScreenOther},     {"\x1b[2H", kScreenOther},
        {"\x1bOAx", kScreenOther},    {"x\x1b", kScreenOther},      {"", kScreenOther},
    };
    for (const auto &c : cases)
        EXPECT_EQ(Decode(c.seq), c.key) << (c.seq[0] ? std::string(c.seq).substr(1) : "(empty)");
}

}  // namespace

namespace {

// Bytes as a terminal delivers them: each with the milliseconds after the
// byte before was read that it arrives, 0 for one that came with it in the
// same read.
struct Typed {
    std::vector<std::pair<int, int>> bytes;  // byte, milliseconds after
    size_t next;
};

// ReadKeySequenceFrom's reader over Typed: a byte arrives within the wait
// or not; time waited in vain counts towards its arrival.
int ReadTyped(void *context, int timeout_ms)
{
    Typed *typed = (Typed *)context;
    if (typed->next == typed->bytes.size())
        return timeout_ms < 0 ? kInputEnd : kInputNone;
    std::pair<int, int> &b = typed->bytes[typed->next];
    if (timeout_ms >= 0 && b.second > timeout_ms) {
        b.second -= timeout_ms;
        return kInputNone;
    }
    typed->next++;
    return b.first;
}

// One key's bytes as they arrive, together or a moment apart: the bytes
// read as the key, the key, and how many bytes are left for the next.
TEST(ReadKeySequence, Table)
{
    const int kEsc = 0x1b;
    const struct {
        const char *name;
        std::vector<std::pair<int, int>> bytes;
        std::string seq;
        ScreenKey key;
        size_t left;
    } cases[] = {
        {"Esc alone", {{kEsc, 0}}, "\x1b", kScreenEsc, 0},
        {"Esc and Enter in one read: Alt+Enter", {{kEsc, 0}, {'\r', 0}}, "\x1b\r", kScreenOther, 0},
        // Enter typed right after Esc, in a read of its own, within the
        // wait for the rest of a sequence: Esc, which ends the pager (the
        // Enter is read with it); later, Esc alone.
        {"Esc, then Enter 10 ms later", {{kEsc, 0}, {'\r', 10}}, "\x1b", kScreenEsc, 0},
        {"Esc, then Enter 100 ms later", {{kEsc, 0}, {'\r', 100}}, "\x1b", kScreenEsc, 1},
        {"Esc and Esc: the first", {{kEsc, 0}, {kEsc, 0}}, "\x1b\x1b", kScreenEsc, 0},
        {"Up in one read", {{kEsc, 0}, {'[', 0}, {'A', 0}}, "\x1b[A", kScreenUp, 0},
        {"Up a byte at a time over a slow link", {{kEsc, 0}, {'[', 10}, {'A', 10}}, "\x1b[A",
         kScreenUp, 0},
        {"PgDn, then a key", {{kEsc, 0}, {'[', 0}, {'6', 0}, {'~', 0}, {'q', 0}}, "\x1b[6~",
         kScreenPgDn, 1},
        {"a letter", {{'q', 0}, {'q', 0}}, "q", kScreenOther, 1},
        // A UTF-8 character is one key, however it arrives.
        {"e acute", {{0xC3, 0}, {0xA9, 0}}, "\xC3\xA9", kScreenOther, 0},
        {"the euro sign", {{0xE2, 0}, {0x82, 0}, {0xAC, 0}}, "\xE2\x82\xAC", kScreenOther, 0},
        {"an emoji", {{0xF0, 0}, {0x9F, 0}, {0x98, 0}, {0x80, 0}, {kEsc, 0}},
         "\xF0\x9F\x98\x80", kScreenOther, 1},
        {"e acute a byte at a time", {{0xC3, 0}, {0xA9, 10}}, "\xC3\xA9", kScreenOther, 0},
        {"e acute, then Esc", {{0xC3, 0}, {0xA9, 0}, {kEsc, 0}}, "\xC3\xA9", kScreenOther, 1},
        // The first and the last lead byte, and the last continuation byte.
        {"U+0080", {{0xC2, 0}, {0x80, 0}, {'q', 0}}, "\xC2\x80", kScreenOther, 1},
        {"U+10FFFF", {{0xF4, 0}, {0x8F, 0}, {0xBF, 0}, {0xBF, 0}, {'q', 0}}, "\xF4\x8F\xBF\xBF",
         kScreenOther, 1},
        {"U+2FFF", {{0xE2, 0}, {0xBF, 0}, {0xBF, 0}, {'q', 0}}, "\xE2\xBF\xBF", kScreenOther, 1},
        // A lead byte that nothing follows (a terminal that is not UTF-8).
        {"a lead byte alone", {{0xE9, 0}, {'x', 100}}, "\xE9", kScreenOther, 1},
        // A byte that is no continuation ends the character, read with it.
        {"a lead byte and letters", {{0xE9, 0}, {'x', 0}, {'y', 0}}, "\xE9x", kScreenOther, 1},
        // A byte past a lead byte's range is a key of its own.
        {"0xF5", {{0xF5, 0}, {0x80, 0}}, "\xF5", kScreenOther, 1},
    };
    for (const auto &c : cases) {
        Typed typed = {c.bytes, 0};
        unsigned char seq[kKeySequenceMax];
        const int length = ReadKeySequenceFrom(ReadTyped, &typed, seq, kForever);
        ASSERT_GT(length, 0) << c.name;
        EXPECT_EQ(std::string((const char *)seq, (size_t)length), c.seq) << c.name;
        EXPECT_EQ(DecodeKey(seq, length), c.key) << c.name;
        EXPECT_EQ(c.bytes.size() - typed.next, c.left) << c.name;
    }
}

}  // namespace
