// The recording fake of the pager's screen as a terminal shows it, on the
// fake's virtual screen: the cursor stays in the last column until the
// next character, clearing keeps the rows in the history, and moves are
// relative, as on platform/posix/pager_screen.cpp.
#include "platform/pager_screen.h"

#include <string.h>

#include <string>

#include "console/key_codes.h"
#include "platform/fake/fake_platform.h"

const bool kFakeTerminal = true;

namespace {

FakeState &state = FakePlatform();
std::string saved_title;

void Call(const std::string &what)
{
    state.calls.push_back(what);
}

void Text(const char *text)
{
    FakeStdoutText(text, strlen(text));
}

}  // namespace

void FakeResetScreenSide()
{
    saved_title.clear();
}

bool ScreenCanPage(int32_t *columns, int32_t *rows)
{
    if (!state.help_paged)
        return false;
    ScreenSize(columns, rows);
    return true;
}

void ScreenOpen()
{
    Call("PagerStart");
    state.pager_starts++;
    state.out_at_pager_start = state.out.size();
    saved_title = state.title;
    state.title = "Pairvex";
}

void ScreenClose()
{
    state.title = saved_title;
}

void ScreenSize(int32_t *columns, int32_t *rows)
{
    const FakeConsole &c = state.console;
    if (!c.readable) {
        *columns = 80;
        *rows = 24;
        return;
    }
    *columns = c.right - c.left + 1;
    *rows = c.bottom - c.top + 1;
}

void ScreenClear(bool default_colours)
{
    Call("TerminalClear");
    FakeConsole &c = state.console;
    if (default_colours)
        c.attr = kAttrDefault;
    for (int row = 0; row < c.height; row++)
        c.history.push_back(c.Row(row));
    c.BlankFrom(0, 0, c.width * c.height);
    c.x = c.y = 0;
    c.wrap_pending = false;
}

void ScreenWrite(const char *text, int32_t width, TextAttr attr, bool end_row)
{
    state.console.attr = attr;
    const std::string padded = std::string(text) +
        std::string(width > (int32_t)strlen(text) ? width - strlen(text) : 0, ' ');
    Text(padded.c_str());
    state.console.attr = kAttrDefault;
    if (end_row)
        Text("\n");
}

void ScreenBlankRestOfRow()
{
    Call("TerminalBlankRestOfRow");
    FakeConsole &c = state.console;
    c.BlankFrom(c.x, c.y, c.width - c.x);
}

void ScreenWriteBlankingRow(const char *text, TextAttr attr)
{
    ScreenWrite(text, 0, attr, false);
    if ((int)strlen(text) % state.console.width != 0)
        ScreenBlankRestOfRow();
}

void ScreenWritePrompt(const char *prompt)
{
    Text(prompt);
}

void ScreenEndPromptRow(int32_t)
{
    Text("\n");
}

void ScreenErasePrompt(int32_t length, bool row_ended)
{
    Call("TerminalErasePrompt(" + std::to_string(length) + ")");
    FakeConsole &c = state.console;
    const int rows = ScreenRowsOf(length, c.width) - (row_ended ? 0 : 1);
    c.y = c.y > rows ? c.y - rows : 0;
    c.x = 0;
    c.wrap_pending = false;
    c.BlankFrom(0, c.y, c.width * (c.height - c.y));
}

void ScreenMarkPrompt(int32_t length)
{
    state.prompt_showing = length;
}

bool ScreenKeyWaiting()
{
    state.polled_empty = state.keys.empty();
    return !state.polled_empty;
}

void ScreenWaitForKey()
{
    if (!state.keys.empty() || FakeArriveNextKeys())
        return;
    state.ran_out_of_keys = true;
    state.keys.push_back(27);
}

// The console's codes that the tests type, read as a terminal's keys are:
// a navigation key, Esc, or some other key.
ScreenKey ScreenReadKey()
{
    const int code = FakeNextKey();
    if (code == kFakeKeyRedraw) {
        // The shell wrote on the screen while the program was stopped.
        for (const char *c = "\nshell$ fg\n"; *c; c++)
            state.console.Put(*c);
        return kScreenRedraw;
    }
    return ScreenKeyOf(code, FakeNextKey);
}

void ScreenFlush()
{
    state.flushes++;
}
