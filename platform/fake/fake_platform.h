// The recording fakes for unit tests, one world for all of them: files and
// zone, standard output and error, the command-line conventions
// (fake_platform.cpp), and the screen the help is paged on, seen from
// either side of the pager's screen: the Windows console's functions under
// the console library (fake_console.cpp), or the screen itself, as a
// terminal shows it (fake_pager_screen.cpp).  A test program links one of the
// two.  Everything is set up and inspected through FakePlatform().
#ifndef PAIRVEX_FAKE_PLATFORM_H
#define PAIRVEX_FAKE_PLATFORM_H

#include <deque>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "console/console_api.h"
#include "platform/files.h"
#include "platform/pager_screen.h"

const PlatHandle kFakeInput = 11, kFakeOutput = 12, kFakeError = 13;
const PlatWindow kFakeWindow = 500;
// Typed as a key: the program was stopped, the shell drew on the screen,
// and the program went on (the terminal's screen only).
const int kFakeKeyRedraw = 256;

// True where the screen is a terminal's (fake_pager_screen.cpp), false where it
// is the Windows console's (fake_console.cpp): the side linked.
extern const bool kFakeTerminal;

struct FakeCell {
    char c = ' ';
    uint16_t attr = 7;
};

// A console screen buffer with a window onto it; or, with wrap_deferred, a
// terminal's screen.
struct FakeConsole {
    bool readable = true;             // the output handle is a console
    int width = 80, height = 25;      // the buffer
    int left = 0, top = 0, right = 79, bottom = 24;
    int x = 0, y = 0;                 // the cursor
    uint16_t attr = 7;
    std::vector<FakeCell> cells = std::vector<FakeCell>(80 * 25);
    // A terminal leaves the cursor in the last column until the next
    // character wraps; a console wraps at once.
    bool wrap_deferred = false;
    bool wrap_pending = false;
    std::vector<std::string> history;  // rows scrolled or cleared off, oldest first

    void Resize(int w, int h);        // buffer and window w x h, cleared
    void Put(char c);                 // writes at the cursor, wraps, scrolls
    void NewRow();                    // column 0 of the next row, scrolling at the bottom
    void BlankFrom(int col, int row, int count);  // count cells, row after row
    std::string Row(int row) const;   // 0-based, trailing spaces cut
    uint16_t AttrAt(int col, int row) const { return cells[row * width + col].attr; }
};

struct FakeState {
    // files
    std::map<std::string, PlatFindData> files;  // path or pattern -> first match
    std::vector<std::string> lookups;           // every PlatFindFirst path, in order
    std::map<std::string, std::string> lookup_failures;  // path -> the system's reason
    int32_t zone_west = 0;
    int zone_reads = 0;
    bool slash_names_are_files = false;
    bool long_options = false;
    bool unix_help = false;

    // standard output: the text, and whether it lands on the console too
    std::string out;
    std::string err;                            // standard error
    bool stdout_is_console = true;
    int flushes = 0;

    // the help: paged or not; a terminal's screen taken how often, and what
    // standard output held then
    bool help_paged = true;
    int pager_starts = 0;
    size_t out_at_pager_start = 0;
    int32_t prompt_showing = 0;                 // as ScreenMarkPrompt last said
    int writes_under_prompt = 0;                // writes while a prompt was said to show

    // console
    FakeConsole console;
    std::vector<std::string> calls;             // console operations, in order
    int32_t alloc_result = 0;
    PlatHandle std_handles[3] = {kFakeInput, kFakeOutput, kFakeError};
    std::vector<std::string> writes;            // bytes of every PlatWriteFile
    bool write_fails = false;
    uint32_t last_error = 0;
    std::map<uint32_t, std::string> messages;   // system message texts
    std::vector<std::pair<std::string, std::string>> boxes;  // text, caption
    bool kernel32 = true;
    bool get_console_window = true;
    // What GetConsoleWindow gives: the window, 0 for a console without one,
    // or another value, which is no window.
    PlatWindow console_window = kFakeWindow;
    bool console_window_findable = true;
    std::string title = "old title";
    bool title_readable = true;
    std::vector<uint32_t> sleeps;

    // keyboard: keys waiting now, and keys that arrive one group per wait
    // (a sleep, or a read with nothing waiting); the screen is kept as it
    // was at each arrival.  The keys are the run-time library's codes (224
    // and a second code for a navigation key); kFakeKeyRedraw may stand
    // among them.
    std::deque<int> keys;
    std::deque<std::vector<int>> typed_later;
    int key_reads = 0;
    int blocking_reads = 0;                     // reads that found no key waiting
    bool ran_out_of_keys = false;               // a wait found no key left
    bool polled_empty = false;                  // the last look found no key
    std::vector<FakeConsole> screens;
    std::vector<int32_t> prompts_at_waits;      // prompt_showing at each arrival
    std::vector<std::string> title_at_waits;    // the title at each arrival
};

// The fake's one state.
FakeState &FakePlatform();
// The screen side's own state back to its start (the console library's
// record, where it is linked); FakeReset calls it.
void FakeResetScreenSide();
// Everything back to its start: a screen of 80 x 25, a terminal's where
// kFakeTerminal says so.
void FakeReset();

// Text written to standard output: kept, and shown on the screen when
// standard output is the console's.
void FakeStdoutText(const char *text, size_t n);
// The next key code the user types: the first waiting, else the next group
// typed later arrives (the screen as the user saw it kept first).  A wait
// for more keys than the test typed ends with Esc, noted in
// ran_out_of_keys.
int FakeNextKey();
// The next group of keys typed later arrives; false when there is none.
bool FakeArriveNextKeys();

// A file entry with a UTC last-write time and a size.
PlatFindData FakeEntry(int year, int month, int day, int hour, int minute, int second,
                       uint64_t size = 0);

#endif
