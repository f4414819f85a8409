// The help's pages in any window, on the fake Windows console, against a
// model of the pager written here from the rules the README gives: a page
// is counted in screen rows (a line wider than the window wraps, the
// header bar is 79 wide, the More prompt wraps too), each page leaves room
// below it for the prompt's rows (two at least) and holds at least one
// line, the pages are laid out from the first line, and the keys move as
// the README's table says.  At every wait for a key the screen must show
// the prompt whole, and above it the page's lines, consecutive help lines
// from its first, all in the window; a window too small for the More
// prompt and the tallest line gets the plain help; and the run ends after
// the keys typed.  Any difference aborts with the case printed.
//
// Input: two bytes of columns (1 to 500), one of rows (1 to 200), one of
// settings (bit 0: the Linux help text; bit 1: a console that waits to
// wrap, as a terminal does), then one byte a key: PgUp, PgDn, Home, End,
// Up, Down, Esc, F1, Enter, a letter, Ctrl+Home, Left, Ctrl+C (the run
// ends there), or a resize before the next key (two more bytes: columns
// and rows).
#include <stddef.h>
#include <stdint.h>
#include <stdio.h>
#include <stdlib.h>
#include <string.h>

#include <string>
#include <vector>

#include "console/console.h"
#include "console/key_codes.h"
#include "help/help.h"
#include "platform/fake/fake_platform.h"

namespace {

const int kLines = kHelpLineCount;
const std::string kMore = "-- More (PgUp, PgDn, Home, End, Esc quits) --";
const std::string kEnd = "-- End - ESC to Close --";
const int kHeaderWidth = 79;
const size_t kMaxKeys = 64;

struct Window {
    int columns, rows;
};

// ---- the reference ----------------------------------------------------------

// The rows n characters take from a row's start; an empty line one.
int RowsOf(int n, int columns)
{
    return n <= columns ? 1 : (n + columns - 1) / columns;
}

// The characters line i takes: the header bar is 79 wide at least.
int Width(const char *const *lines, int i)
{
    const int n = (int)strlen(lines[i]);
    return i == 0 && n < kHeaderWidth ? kHeaderWidth : n;
}

// The rows the More prompt needs: its own, and the cursor's after it, on
// the next row when the prompt fills its last (a console that goes on at
// once is there already as it waits).
int PromptRows(Window w)
{
    return RowsOf((int)kMore.size() + 1, w.columns);
}

// Where each page starts, laid out from line 0: a page takes lines while
// their rows fit above the More prompt's rows (two at least), never more
// rows than the whole text, and one line at least.  The End prompt (item
// kLines) is one row.  starts[k] is true when item k starts a page.
std::vector<bool> PageStarts(const char *const *lines, Window w)
{
    int text = 0;
    for (int i = 0; i < kLines; i++)
        text += RowsOf(Width(lines, i), w.columns);
    const int prompt = PromptRows(w);
    int room = w.rows - (prompt > 2 ? prompt : 2);
    if (room > text)
        room = text;
    std::vector<bool> starts(kLines + 1, false);
    starts[0] = true;
    int start = 0, used = 0;
    for (int i = 0; i <= kLines; i++) {
        const int rows = i < kLines ? RowsOf(Width(lines, i), w.columns) : 1;
        if (i > start && used + rows > room) {
            starts[(size_t)i] = true;
            start = i;
            used = 0;
        }
        used += rows;
    }
    return starts;
}

int PageOf(const std::vector<bool> &starts, int item)
{
    while (!starts[(size_t)item])
        item--;
    return item;
}

int PageBefore(const std::vector<bool> &starts, int start)
{
    return start > 0 ? PageOf(starts, start - 1) : 0;
}

// Whether the window holds the More prompt with the tallest line above it.
bool HoldsAPage(const char *const *lines, Window w)
{
    const int prompt = PromptRows(w);
    for (int i = 0; i < kLines; i++) {
        if (RowsOf(Width(lines, i), w.columns) + prompt > w.rows)
            return false;
    }
    return true;
}

// A wait for a key, as the model has it.
struct Wait {
    bool end;        // at the End prompt, else at a More prompt
    int last;        // the line before the prompt (kLines - 1 at the End, or
                     // -1 for an End prompt alone on a cleared screen)
    int first;       // the first line of the page; first > last for none
    bool check;      // the screen is the pager's alone since it was cleared
    bool from_top;   // the page's first line is the first since the clear
    Window window;   // the window as the key is awaited
};

// A key as the console reads it, or a resize, or Ctrl+C.
struct Key {
    enum Kind { kCodes, kResize, kCtrlC } kind;
    std::vector<int> codes;
    Window window;
};

const char *const kKeyNames[] = {"PgUp", "PgDn", "Home", "End", "Up", "Down", "Esc",
                                 "F1", "Enter", "q", "Ctrl+Home", "Left", "Ctrl+C"};
const std::vector<int> kKeyCodes[] = {
    {kCodeNavigation, kCodePgUp}, {kCodeNavigation, kCodePgDn}, {kCodeNavigation, kCodeHome},
    {kCodeNavigation, kCodeEnd},  {kCodeNavigation, kCodeUp},   {kCodeNavigation, kCodeDown},
    {kCodeEsc},                   {kCodeFunction, kCodeF1},     {13},
    {'q'},                        {kCodeNavigation, 119},       {kCodeNavigation, 75},
};
const int kKeyKinds = 14;  // the 13 above and a resize

// What the pager acts on, from the codes read: the second code of a
// navigation key is read with it; any other key's first code alone.
enum Act { kQuit, kHome, kPrevious, kLast, kNext, kOn };

Act ActOf(int first, int second)
{
    if (first == kCodeEsc)
        return kQuit;
    if (first != kCodeNavigation)
        return kOn;
    switch (second) {
    case kCodeHome: return kHome;
    case kCodeUp: case kCodePgUp: return kPrevious;
    case kCodeEnd: return kLast;
    case kCodeDown: case kCodePgDn: return kNext;
    default: return kOn;
    }
}

// The waits the pager makes for the keys, by the README's table: at a
// More prompt the keys typed ahead are dropped first; the End prompt takes
// a code left waiting (a function key's second) at once, without a wait.
std::vector<Wait> Model(const char *const *lines, Window w, const std::vector<Key> &keys)
{
    std::vector<Wait> waits;
    std::vector<int> waiting;  // codes typed and not read
    size_t next_key = 0;
    Window pending = {0, 0};   // a resize before the next key
    bool clean = true;         // no resize since the screen was cleared
    int first_shown = 0;       // the first line written since the clear
    int pass_start = 0;
    int line = 0;              // the next line to write

    // The next group of codes arrives; false when the run ends there.
    auto arrive = [&](bool end, int last, int first) {
        waits.push_back({end, last, first, clean, first == first_shown, w});
        while (next_key < keys.size() && keys[next_key].kind == Key::kResize)
            pending = keys[next_key++].window;
        if (pending.columns) {
            w = pending;
            pending = {0, 0};
            clean = false;
        }
        if (next_key == keys.size() || keys[next_key].kind == Key::kCtrlC)
            return false;
        waiting = keys[next_key++].codes;
        return true;
    };
    auto read = [&]() {
        const int c = waiting.front();
        waiting.erase(waiting.begin());
        return c;
    };
    auto clear = [&](int next) {
        clean = true;
        first_shown = next;
        line = next;
    };

    for (;;) {
        bool more = false;
        for (; line < kLines; line++) {
            if (PageStarts(lines, w)[(size_t)line + 1]) {
                more = true;
                break;
            }
        }
        if (more) {
            const int last = line;
            const int start = PageOf(PageStarts(lines, w), last);
            waiting.clear();
            if (!arrive(false, last, start > first_shown ? start : first_shown))
                return waits;
            const int first = read();
            const Act act = ActOf(first, first == kCodeNavigation ? read() : 0);
            const std::vector<bool> starts = PageStarts(lines, w);
            switch (act) {
            case kQuit: return waits;
            case kHome: clear(0); break;
            case kPrevious: clear(PageBefore(starts, PageOf(starts, last))); break;
            case kLast: clear(PageOf(starts, kLines)); break;
            case kNext: clear(last + 1); break;
            case kOn: line = last + 1; break;
            }
            continue;
        }
        // The End prompt, after the page's lines shown since the clear.
        const int start = PageOf(PageStarts(lines, w), kLines);
        if (waiting.empty() &&
            !arrive(true, first_shown < kLines ? kLines - 1 : -1,
                    start > first_shown ? start : first_shown))
            return waits;
        const int first = read();
        const Act act = ActOf(first, first == kCodeNavigation ? read() : 0);
        const std::vector<bool> starts = PageStarts(lines, w);
        if (act == kQuit)
            return waits;
        if (act == kPrevious)
            pass_start = PageBefore(starts, PageOf(starts, kLines));
        else if (act == kHome)
            pass_start = 0;
        clear(pass_start);
    }
}

// ---- the run ------------------------------------------------------------------

std::vector<Key> g_keys;
std::vector<size_t> g_resize_at_call;  // the console calls made before each resize
std::vector<Window> g_windows;         // the window from each of those on

// A resize as a console without reflow has it: the rows kept from the
// top, each cut or filled to the new width, the cursor's row kept on
// screen (rows above it go when the window gets shorter).
void ResizeKeeping(FakeScreen &s, Window to)
{
    const int drop = s.y >= to.rows ? s.y - to.rows + 1 : 0;
    std::vector<FakeCell> cells((size_t)(to.columns * to.rows));
    for (int r = 0; r < drop; r++)
        s.history.push_back(s.Row(r));
    for (int r = 0; r < to.rows && r + drop < s.height; r++) {
        for (int c = 0; c < to.columns && c < s.width; c++)
            cells[(size_t)(r * to.columns + c)] = s.cells[(size_t)((r + drop) * s.width + c)];
    }
    s.cells = cells;
    s.width = s.right = to.columns;
    s.right--;
    s.height = s.bottom = to.rows;
    s.bottom--;
    s.left = s.top = 0;
    s.y -= drop;
    if (s.x >= to.columns)
        s.x = to.columns - 1;
    s.wrap_pending = false;
}

std::string g_case;  // the case, as it is printed

[[noreturn]] void Fail(const std::string &what, const FakeScreen *s = nullptr)
{
    fprintf(stderr, "fuzz_layout: %s\n%s\n", what.c_str(), g_case.c_str());
    if (s) {
        fprintf(stderr, "the screen (%d x %d, cursor %d,%d):\n", s->width, s->height, s->x, s->y);
        for (int r = 0; r < s->height; r++)
            fprintf(stderr, "  |%s\n", s->Row(r).c_str());
    }
    abort();
}

std::string Trimmed(const std::string &s)
{
    const size_t end = s.find_last_not_of(' ');
    return end == std::string::npos ? "" : s.substr(0, end + 1);
}

// The text cut into the rows it takes from a row's start, each trimmed.
std::vector<std::string> RowsOfText(std::string text, int columns)
{
    std::vector<std::string> rows;
    for (size_t at = 0; at == 0 || at < text.size(); at += (size_t)columns)
        rows.push_back(Trimmed(text.substr(at, (size_t)columns)));
    return rows;
}

void CheckWait(const char *const *lines, const Wait &wait, const FakeScreen &s, size_t n)
{
    const std::string at = "at wait " + std::to_string(n) + " (" +
                           (wait.end ? "End" : "More after line " + std::to_string(wait.last)) + ")";
    if (s.width != wait.window.columns || s.height != wait.window.rows)
        Fail(at + ": the window is not the model's", &s);
    if (s.x < 0 || s.x >= s.width || s.y < 0 || s.y >= s.height)
        Fail(at + ": the cursor is outside the window", &s);
    if (!wait.check || !HoldsAPage(lines, wait.window))
        return;
    // The prompt, from a row's start, the cursor after it (at the start of
    // the next row when it filled its last row on a console that goes on
    // at once), and nothing below it.
    const std::string &prompt = wait.end ? kEnd : kMore;
    const std::vector<std::string> prompt_rows = RowsOfText(prompt, s.width);
    const int count = (int)prompt_rows.size();
    const bool past = s.x == 0 && prompt.size() % (size_t)s.width == 0 && !s.wrap_deferred;
    const int prompt_row = s.y - (count - 1) - (past ? 1 : 0);
    if (prompt_row < 0)
        Fail(at + ": the prompt is not whole on the screen", &s);
    for (int k = 0; k < count; k++) {
        if (s.Row(prompt_row + k) != prompt_rows[(size_t)k])
            Fail(at + ": the prompt's row " + std::to_string(k) + " is not the prompt's", &s);
    }
    for (int r = prompt_row + count; r < s.height; r++) {
        if (!s.Row(r).empty())
            Fail(at + ": row " + std::to_string(r) + " below the prompt is not blank", &s);
    }
    // Above it, the page's lines, each whole, from its first line on.
    int row = prompt_row;
    for (int i = wait.last; i >= wait.first && i >= 0; i--) {
        std::string text = lines[i];
        if (i == 0)
            text.resize((size_t)kHeaderWidth > text.size() ? (size_t)kHeaderWidth : text.size(), ' ');
        const std::vector<std::string> rows = RowsOfText(text, s.width);
        row -= (int)rows.size();
        if (row < 0)
            Fail(at + ": line " + std::to_string(i) + " of the page (lines " +
                     std::to_string(wait.first) + " to " + std::to_string(wait.last) +
                     ") is not whole on the screen", &s);
        for (size_t k = 0; k < rows.size(); k++) {
            if (s.Row(row + (int)k) != rows[k])
                Fail(at + ": row " + std::to_string(row + (int)k) + " is not line " +
                         std::to_string(i) + "'s", &s);
        }
    }
    // A page drawn on a cleared screen starts at its top.
    if (wait.from_top && row != 0)
        Fail(at + ": the page drawn on a cleared screen does not start at its top", &s);
}

// The model's waits, the lines, and the waits seen so far.
std::vector<Wait> g_waits;
const char *const *g_lines;
size_t g_arrivals;

// At each arrival: the screen as the key is awaited, checked against the
// model's wait, and dropped (the screens of a long run are large); then
// the resizes typed before the key.
size_t g_next_key;
void AtArrival(size_t)
{
    FakeKeyboard &keyboard = FakeInstalled<FakeKeyboard>();
    const size_t n = g_arrivals++;
    if (n >= g_waits.size())
        Fail("the pager waits for a key after the model's last wait (" +
             std::to_string(g_waits.size()) + ")", &keyboard.screens.back());
    CheckWait(g_lines, g_waits[n], keyboard.screens.back(), n);
    keyboard.screens.clear();
    Window to = {0, 0};
    while (g_next_key < g_keys.size() && g_keys[g_next_key].kind == Key::kResize)
        to = g_keys[g_next_key++].window;
    if (to.columns) {
        g_resize_at_call.push_back(FakeInstalled<FakeConsoleApi>().calls.size());
        g_windows.push_back(to);
        ResizeKeeping(FakeInstalled<FakeScreen>(), to);
    }
    if (g_next_key < g_keys.size())
        g_next_key++;  // the key itself
}

// The cursor moves stay in the window in force when each was made.
void CheckMoves(const FakeConsoleApi &api, Window first)
{
    size_t resize = 0;
    Window w = first;
    for (size_t c = 0; c < api.calls.size(); c++) {
        while (resize < g_resize_at_call.size() && g_resize_at_call[resize] <= c)
            w = g_windows[resize++];
        int x, y;
        if (sscanf(api.calls[c].c_str(), "SetCursorPosition(%d,%d)", &x, &y) == 2 &&
            (x < 0 || y < 0 || x >= w.columns || y >= w.rows))
            Fail("the cursor was moved outside the window, to " + std::to_string(x) + "," +
                 std::to_string(y));
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 4)
        return 0;
    const Window start = {1 + (data[0] << 8 | data[1]) % 500, 1 + data[2] % 200};
    const bool unix_text = data[3] & 1, waits_to_wrap = (data[3] & 2) != 0;
    g_keys.clear();
    g_case = "window " + std::to_string(start.columns) + " x " + std::to_string(start.rows) +
             (unix_text ? ", the Linux text" : ", the Windows text") +
             (waits_to_wrap ? ", a console that waits to wrap" : "") + "; keys:";
    bool ended = false;
    for (size_t at = 4; at < size && g_keys.size() < kMaxKeys && !ended; at++) {
        const int kind = data[at] % kKeyKinds;
        if (kind == 13) {
            if (at + 2 >= size)
                break;
            const Window w = {1 + data[at + 1] * 2 % 500, 1 + data[at + 2] % 200};
            at += 2;
            g_keys.push_back({Key::kResize, {}, w});
            g_case += " [" + std::to_string(w.columns) + " x " + std::to_string(w.rows) + "]";
            continue;
        }
        g_case += std::string(" ") + kKeyNames[kind];
        if (kind == 12) {
            g_keys.push_back({Key::kCtrlC, {}, {0, 0}});
            ended = true;
        } else {
            g_keys.push_back({Key::kCodes, kKeyCodes[kind], {0, 0}});
            ended = kind == 6;
        }
    }
    if (!ended) {
        g_keys.push_back({Key::kCodes, {kCodeEsc}, {0, 0}});
        g_case += " Esc";
    }

    const HelpLines help = HelpLinesOf(unix_text ? kHelpUnix : kHelpWindows);
    const char *const *lines = help.line;
    ResetConsoleState();
    Fake<FakeOutput> output;
    Fake<FakeScreen> screen;
    Fake<FakeKeyboard> keyboard;
    Fake<FakeTitle> title;
    Fake<FakeConsoleApi> console_api;
    Fake<FakeWindow> window;
    screen.Resize(start.columns, start.rows);
    screen.wrap_deferred = waits_to_wrap;
    // Each key, a resize before it, arrives at a wait of its own; Ctrl+C
    // arrives as nothing, and the run is over there.
    for (const Key &k : g_keys) {
        if (k.kind == Key::kCodes)
            keyboard.typed_later.push_back(k.codes);
        else if (k.kind == Key::kCtrlC)
            keyboard.typed_later.push_back({});
    }
    g_next_key = 0;
    g_arrivals = 0;
    g_resize_at_call.clear();
    g_windows.clear();
    g_lines = lines;
    const bool paged = HoldsAPage(lines, start);
    g_waits = paged ? Model(lines, start, g_keys) : std::vector<Wait>();
    keyboard.at_arrival = AtArrival;

    ShowHelp(lines, kLines, kHelpHeaderAttr);

    if (!paged) {
        std::string plain;
        for (int i = 0; i < kLines; i++)
            plain += std::string(lines[i]) + "\n";
        if (output.out != plain || g_arrivals != 0)
            Fail("a window too small for a page did not get the plain help");
        return 0;
    }
    if (g_arrivals != g_waits.size())
        Fail("the pager waited for " + std::to_string(g_arrivals) + " keys; the model for " +
             std::to_string(g_waits.size()));
    CheckMoves(console_api, start);
    return 0;
}
