// The recording fake of the pager's screen as a terminal shows it, on the
// fake's virtual screen: the cursor stays in the last column until the
// next character, clearing keeps the rows in the history, and moves are
// relative, as on platform/posix/pager_screen.cpp.
#include "platform/pager_screen.h"

#include <string.h>

#include <string>

#include "platform/fake/fake_platform.h"

// The console fake defines this as false; here keys are typed as the pager's own ScreenKey values.
const bool kFakeTerminal = true;

void FakeResetScreenSide()
{
}

std::vector<int> FakeCodesOf(ScreenKey key)
{
    return {key};
}

namespace {

FakePagerScreen &Pager()
{
    return FakeInstalled<FakePagerScreen>();
}

FakeScreen &Screen()
{
    return FakeInstalled<FakeScreen>();
}

// Calls go to the pager fake's own list, apart from the console fake's.
void Call(const std::string &what)
{
    Pager().calls.push_back(what);
}

// Pager text goes through the same stdout path as the program's other output.
void Text(const char *text)
{
    FakeStdoutText(text, strlen(text));
}

}  // namespace

bool ScreenCanPage(int32_t *columns, int32_t *rows)
{
    if (!Screen().can_page)
        return false;
    ScreenSize(columns, rows);
    return true;
}

// The output size at opening and the old title are saved; ScreenClose puts back the saved title,
// so each open needs its close.
void ScreenOpen()
{
    Call("PagerStart");
    FakePagerScreen &pager = Pager();
    pager.opens++;
    pager.out_at_open = FakeInstalled<FakeOutput>().out.size();
    std::string &title = FakeInstalled<FakeTitle>().text;
    pager.saved_title = title;
    title = "Pairvex";
}

void ScreenClose()
{
    FakeInstalled<FakeTitle>().text = Pager().saved_title;
}

void ScreenSize(int32_t *columns, int32_t *rows)
{
    const FakeScreen &c = Screen();
    // An unreadable screen reports 80 by 24; otherwise the window's size, e.g. left 0 and right 79
    // give 80 columns.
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
    FakeScreen &c = Screen();
    if (default_colours)
        c.attr = kAttrDefault;
    // Every row goes into the history before the screen is blanked, as a terminal's clear keeps
    // them.
    for (int row = 0; row < c.height; row++)
        c.history.push_back(c.Row(row));
    c.BlankFrom(0, 0, c.width * c.height);
    c.x = c.y = 0;
    c.wrap_pending = false;
}

void ScreenWrite(const char *text, int32_t width, TextAttr attr, bool end_row)
{
    Screen().attr = attr;
    // Text shorter than width is padded with spaces; longer text is not cut. The attribute returns
    // to default before the newline is written.
    const std::string padded = std::string(text) +
        std::string(width > (int32_t)strlen(text) ? width - strlen(text) : 0, ' ');
    Text(padded.c_str());
    Screen().attr = kAttrDefault;
    if (end_row)
        Text("\n");
}

void ScreenBlankRestOfRow()
{
    Call("TerminalBlankRestOfRow");
    FakeScreen &c = Screen();
    c.BlankFrom(c.x, c.y, c.width - c.x);
}

void ScreenWriteBlankingRow(const char *text, TextAttr attr)
{
    ScreenWrite(text, 0, attr, false);
    // Text that fills whole rows, e.g. 80 characters on 80 columns, leaves the cursor in the last
    // column, and blanking from there would wipe that row's last character; empty text blanks
    // nothing either.
    if ((int)strlen(text) % Screen().width != 0)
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
    FakeScreen &c = Screen();
    // When ScreenRowsOf gives 2 and the row was not ended, the cursor goes up one row, never above
    // row 0; everything from that row to the bottom is blanked.
    const int rows = ScreenRowsOf(length, c.width) - (row_ended ? 0 : 1);
    c.y = c.y > rows ? c.y - rows : 0;
    c.x = 0;
    c.wrap_pending = false;
    c.BlankFrom(0, c.y, c.width * (c.height - c.y));
}

void ScreenMarkPrompt(int32_t length)
{
    Pager().prompt_showing = length;
}

bool ScreenKeyWaiting()
{
    FakeKeyboard &keyboard = FakeInstalled<FakeKeyboard>();
    keyboard.polled_empty = keyboard.keys.empty();
    return !keyboard.polled_empty;
}

void ScreenWaitForKey()
{
    FakeKeyboard &keyboard = FakeInstalled<FakeKeyboard>();
    // Without this Esc a wait for keys the test never typed would not end; ran_out_of_keys lets
    // the test see that it happened.
    if (!keyboard.keys.empty() || FakeArriveNextKeys())
        return;
    keyboard.ran_out_of_keys = true;
    keyboard.keys.push_back(kScreenEsc);
}

// The keys the tests type are the pager's own.
ScreenKey ScreenReadKey()
{
    const ScreenKey key = (ScreenKey)FakeNextKey();
    if (key == kScreenRedraw) {
        // The shell wrote on the screen while the program was stopped.
        for (const char *c = "\nshell$ fg\n"; *c; c++)
            Screen().Put(*c);
    }
    return key;
}

void ScreenFlush()
{
    // A flush only counts; the text is already in the output.
    FakeInstalled<FakeOutput>().flushes++;
}
