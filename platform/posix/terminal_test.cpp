// The terminal layer's pure parts: colours, the cursor report scanner and
// the cursor tracker.
#include "platform/posix/terminal.h"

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

// Feeds input through a scanner; returns what it spilled, and the report.
struct Scan {
    std::string spilled;
    int reports = 0, row = 0, column = 0;

    explicit Scan(const std::string &input, bool give_up = true)
    {
        ReportScanner s;
        ReportScannerReset(&s);
        for (unsigned char c : input) {
            if (ReportScannerFeed(&s, c)) {
                reports++;
                row = s.row;
                column = s.column;
            }
            Drain(&s);
        }
        if (give_up) {
            ReportScannerGiveUp(&s);
            Drain(&s);
        }
    }
    void Drain(ReportScanner *s)
    {
        spilled.append((const char *)s->spill, s->spill_count);
        s->spill_count = 0;
    }
};

TEST(ReportScanner, Reports)
{
    const struct {
        std::string input;
        int reports, row, column;
        std::string keys;
    } cases[] = {
        {"\x1b[12;40R", 1, 12, 40, ""},
        {"ab\x1b[3;1R", 1, 3, 1, "ab"},                         // keys typed before
        {"\x1b[5~\x1b[24;80R", 1, 24, 80, "\x1b[5~"},           // PgDn before the report
        {"\x1b\x1b[2;2R", 1, 2, 2, "\x1b"},                     // a lone Esc before it
        {"\x1b[A\x1bOH\x1b[1;5H", 0, 0, 0, "\x1b[A\x1bOH\x1b[1;5H"},  // keys only
        {"\x1b[;5R", 0, 0, 0, "\x1b[;5R"},                      // garbled: no row
        {"\x1b[5;R", 0, 0, 0, "\x1b[5;R"},                      // garbled: no column
        {"\x1b[123456;1R", 0, 0, 0, "\x1b[123456;1R"},          // too long
        {"\x1b[12;4", 0, 0, 0, "\x1b[12;4"},                    // cut off at the timeout
        // Leading zeros: small numbers, but more bytes than are held.
        {"\x1b[05;" + std::string(40, '0') + "R", 0, 0, 0, "\x1b[05;" + std::string(40, '0') + "R"},
        {"\x1b[0001;00002R", 1, 1, 2, ""},
    };
    for (const auto &c : cases) {
        Scan scan(c.input);
        EXPECT_EQ(scan.reports, c.reports) << c.input.substr(1);
        EXPECT_EQ(scan.row, c.row) << c.input.substr(1);
        EXPECT_EQ(scan.column, c.column) << c.input.substr(1);
        EXPECT_EQ(scan.spilled, c.keys) << c.input.substr(1);
    }
}

TEST(KeyQueue, KeepsBytesInOrder)
{
    const unsigned char a[] = {'x', 0x1b, '['};
    const unsigned char b[] = {'6', '~'};
    KeyQueuePush(a, 3);
    KeyQueuePush(b, 2);
    EXPECT_EQ(KeyQueueSize(), 5);
    std::string got;
    for (int c; (c = KeyQueuePop()) >= 0;)
        got += (char)c;
    EXPECT_EQ(got, "x\x1b[6~");

    // A byte read too far goes back in front of the rest.
    KeyQueuePush(b, 2);
    KeyQueueUnread(0x1b);
    got.clear();
    for (int c; (c = KeyQueuePop()) >= 0;)
        got += (char)c;
    EXPECT_EQ(got, "\x1b" "6~");
}

// The cursor follows text as a terminal moves it, in a window of 10 x 3.
TEST(CursorTrack, FollowsText)
{
    const struct {
        const char *name;
        int x, y;               // where the text starts
        bool newline_returns;
        std::string text;
        bool known;
        int to_x, to_y;
        bool pending;
    } cases[] = {
        {"characters", 0, 0, true, "abc", true, 3, 0, false},
        {"last column holds", 0, 0, true, "0123456789", true, 9, 0, true},
        {"the next one wraps", 0, 0, true, "0123456789x", true, 1, 1, false},
        {"newline after a full row", 0, 0, true, "0123456789\n", true, 0, 1, false},
        {"newline without ONLCR", 5, 0, false, "\n", true, 5, 1, false},
        {"bottom row scrolls", 4, 2, true, "\n", true, 0, 2, false},
        {"wrap on the bottom row", 8, 2, true, "abc", true, 1, 2, false},
        {"carriage return", 6, 1, true, "\r", true, 0, 1, false},
        {"tab", 3, 0, true, "\t", true, 8, 0, false},
        {"tab at the edge", 9, 0, true, "\t", true, 9, 0, false},
        {"backspace", 3, 0, true, "\b", true, 2, 0, false},
        {"a UTF-8 character is one", 0, 0, true, "\xc3\xa9t\xc3\xa9", true, 3, 0, false},
        {"bell", 2, 0, true, "\a", true, 2, 0, false},
        {"an escape is not followed", 0, 0, true, "ab\x1b[2J", false, 0, 0, false},
    };
    for (const auto &c : cases) {
        CursorTrack t = {true, false, c.newline_returns, c.x, c.y, 10, 3};
        CursorTrackText(&t, c.text.data(), c.text.size());
        EXPECT_EQ(t.known, c.known) << c.name;
        if (!c.known)
            continue;
        EXPECT_EQ(t.x, c.to_x) << c.name;
        EXPECT_EQ(t.y, c.to_y) << c.name;
        EXPECT_EQ(t.pending_wrap, c.pending) << c.name;
    }
}

}  // namespace
