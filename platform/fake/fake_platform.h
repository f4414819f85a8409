// The recording fakes for unit tests, one small state per seam: files and
// zone, the command-line conventions, standard output and error
// (fake_platform.cpp); the screen, the keyboard and the title that both
// sides of the pager's screen show; and one side or the other: the Windows
// console's functions under the console library (fake_console.cpp), or the
// pager's screen itself, as a terminal shows it (fake_pager_screen.cpp).  A
// test program links one of the two sides.
//
// A test installs the states of the seams it uses, usually as members of
// its fixture (Fake<FakeFiles> files;): each fake answers from the state of
// its seam installed last, for as long as that lives.  A fake asked with no
// state of its seam installed ends the program with a message.
#ifndef PAIRVEX_FAKE_PLATFORM_H
#define PAIRVEX_FAKE_PLATFORM_H

#include <stdio.h>
#include <stdlib.h>

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/console_api.h"
#include "platform/files.h"
#include "platform/pager_screen.h"

// ---- installing a state ---------------------------------------------------

// The state of State's seam that the fakes answer from; null while none is
// installed.  One pointer per seam: the fakes' only globals.
template <typename State>
State *&FakeSlot()
{
    static State *installed = nullptr;
    return installed;
}

// The installed state of State's seam, or null.
template <typename State>
State *FakeIfInstalled()
{
    return FakeSlot<State>();
}

// The installed state of State's seam; with none, the program ends.
template <typename State>
State &FakeInstalled()
{
    State *state = FakeSlot<State>();
    if (!state) {
        fprintf(stderr, "a fake was asked with no state of its seam installed: %s\n",
                __PRETTY_FUNCTION__);
        abort();
    }
    return *state;
}

// A state, installed while it lives; the one it hid is installed again at
// its end.
template <typename State>
class Fake : public State {
public:
    Fake() : hidden_(FakeSlot<State>()) { FakeSlot<State>() = this; }
    ~Fake() { FakeSlot<State>() = hidden_; }
    Fake(const Fake &) = delete;             // installed where it is made
    Fake &operator=(const Fake &) = delete;  // Reset instead
    // Back to its start, still installed.
    void Reset() { static_cast<State &>(*this) = State(); }

private:
    State *hidden_;  // the state installed before this one, or null
};

// ---- the seams ------------------------------------------------------------

// platform/files.h: the entries a lookup finds, and the zone.
struct FakeFiles {
    std::map<std::string, PlatFindData> entries;       // path or pattern -> first match
    std::vector<std::string> lookups;                  // every PlatFindFirst path, in order
    std::map<std::string, std::string> failures;       // path -> the system's reason
    int32_t zone_west = 0;                             // PlatStandardOffsetWest's answer
    int zone_reads = 0;                                // how often it was asked
};

// An entry with a UTC last-write time and a size.
PlatFindData FakeEntry(int year, int month, int day, int hour, int minute, int second,
                       uint64_t size = 0);

// platform/system.h: the command-line conventions' answers.
struct FakeConventions {
    bool slash_names_are_files = false;  // PlatSlashNamesAreFiles
    bool long_options = false;           // PlatLongOptions
    bool unix_help = false;              // PlatUnixHelp
};

// platform/output.h: what was written to standard output (shown on the
// installed screen too, where it can be read) and to standard error.
struct FakeOutput {
    std::string out;  // standard output
    std::string err;  // standard error
    int flushes = 0;  // OutFlush, OutAllWritten and ScreenFlush calls
};

// Text written to standard output: kept, and shown on the installed screen.
void FakeStdoutText(const char *text, size_t n);

// A cell of the screen: its character and its colours.
struct FakeCell {
    char c = ' ';        // the character
    uint16_t attr = 7;   // its colours, as TextAttr
};

// True where the screen is a terminal's (fake_pager_screen.cpp), false
// where it is the Windows console's (fake_console.cpp): the side linked.
extern const bool kFakeTerminal;

// The screen the help is paged on, 80 x 25 at first: a console screen
// buffer with a window onto it, or, with wrap_deferred, a terminal's screen
// (where kFakeTerminal says so).  Both sides draw on it.
struct FakeScreen {
    bool can_page = true;             // ScreenCanPage's answer (a keyboard, a window)
    bool readable = true;             // the output handle is a console screen
    int width = 80, height = 25;      // the buffer
    int left = 0, top = 0, right = 79, bottom = 24;  // the window onto it
    int x = 0, y = 0;                 // the cursor
    uint16_t attr = 7;                // the colours of what is written next
    std::vector<FakeCell> cells = std::vector<FakeCell>(80 * 25);  // row after row
    // A terminal leaves the cursor in the last column until the next
    // character wraps; a console wraps at once.
    bool wrap_deferred = kFakeTerminal;
    bool wrap_pending = false;        // the cursor waits in the last column
    std::vector<std::string> history;  // rows scrolled or cleared off, oldest first

    void Resize(int w, int h);        // buffer and window w x h, cleared
    void Put(char c);                 // writes at the cursor, wraps, scrolls
    void NewRow();                    // column 0 of the next row, scrolling at the bottom
    void BlankFrom(int col, int row, int count);  // count cells, row after row
    std::string Row(int row) const;   // 0-based, trailing spaces cut
    uint16_t AttrAt(int col, int row) const { return cells[row * width + col].attr; }
};

// The console's or the terminal's title.
struct FakeTitle {
    std::string text = "old title";  // the title shown
    bool readable = true;  // GetConsoleTitle can read it
};

// The keyboard: keys waiting now, and groups of keys that arrive one a wait
// (a sleep, or a read with nothing waiting), in the codes the linked side
// reads (FakeCodesOf).  At each arrival the screen, the prompt and the
// title are kept as the user saw them.
struct FakeKeyboard {
    std::deque<int> keys;                     // waiting, first first
    std::deque<std::vector<int>> typed_later;  // the groups still to arrive
    int key_reads = 0;                       // codes read
    int blocking_reads = 0;                  // reads that found no key waiting
    bool ran_out_of_keys = false;            // a wait found no key left: Esc was given
    bool polled_empty = false;               // the last look found no key
    std::vector<FakeScreen> screens;         // the installed screen at each arrival
    std::vector<int32_t> prompts_at_waits;   // FakePagerScreen::prompt_showing then
    std::vector<std::string> titles_at_waits;  // the installed title then
    // Called at each arrival (n counts them from 0), once the screen is
    // kept and before the keys wait: a test changes the world there, as a
    // user who resizes the window before pressing the key.
    void (*at_arrival)(size_t n) = nullptr;

    // The keys wait from the start.
    void TypeAhead(const std::vector<ScreenKey> &ahead);
    // The keys arrive together at the next wait after those typed before.
    void TypeLater(const std::vector<ScreenKey> &group);
};

// The codes of a key as the linked side reads them: the run-time library's
// (224 and a second code for a navigation key, 13 for kScreenOther) under
// the console library; the key itself on a terminal.  kScreenRedraw has
// none on a console: the program ends.
std::vector<int> FakeCodesOf(ScreenKey key);
// The next code the user types: the first waiting, else the next group
// typed later arrives.  A read when no key is left gives Esc's code, noted
// in ran_out_of_keys.
int FakeNextKey();
// The next group of keys typed later arrives; false when there is none.
bool FakeArriveNextKeys();

// console/console_api.h: the Windows console's functions under the console
// library (fake_console.cpp).
// The standard handles, kFakeOutput the console's screen; and its window.
const PlatHandle kFakeInput = 11, kFakeOutput = 12, kFakeError = 13;
const PlatWindow kFakeWindow = 500;
struct FakeConsoleApi {
    std::vector<std::string> calls;          // the functions called, in order
    int32_t alloc_result = 0;                // AllocConsole's answer
    PlatHandle std_handles[3] = {kFakeInput, kFakeOutput, kFakeError};  // GetStdHandle's
    std::vector<std::string> writes;         // the bytes of every WriteFile
    uint32_t last_error = 0;                 // GetLastError's answer
    std::map<uint32_t, std::string> messages;  // the system's message texts
    std::vector<std::pair<std::string, std::string>> boxes;  // message boxes: text, caption
    std::vector<uint32_t> sleeps;            // milliseconds
};

// The console's window, as the console library finds it.
struct FakeWindow {
    bool kernel32 = true;            // LoadLibrary finds kernel32.dll
    bool get_console_window = true;  // and GetConsoleWindow in it
    // What GetConsoleWindow gives: the window, 0 for a console without one,
    // or another value, which is no window.
    PlatWindow console_window = kFakeWindow;
    bool findable = true;            // FindWindow finds it by its title
    bool visible = true;             // it is shown (false: hidden)
    std::string window_class = "ConsoleWindowClass";  // its class's name
};

// platform/pager_screen.h as a terminal answers (fake_pager_screen.cpp).
struct FakePagerScreen {
    std::vector<std::string> calls;  // the operations that draw, in order
    int opens = 0;                   // ScreenOpen calls
    size_t out_at_open = 0;          // standard output's length at the last ScreenOpen
    std::string saved_title;         // the title ScreenClose gives back
    int32_t prompt_showing = 0;      // as ScreenMarkPrompt last said
    int writes_under_prompt = 0;     // writes while a prompt was said to show
};

// The linked side's own record back to its start: the console library's
// (ResetConsoleState) under it, nothing on a terminal.
void FakeResetScreenSide();

#endif
