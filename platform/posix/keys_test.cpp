#include "platform/posix/keys.h"

#include <gtest/gtest.h>

#include <string>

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
