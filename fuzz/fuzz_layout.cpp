// The help's pages in any window, on the fake Windows console, held to the
// rules the README gives, stated as properties of what the screen shows
// rather than as a layout of the target's own.  For each window of a case
// the pages are read off the screen of a run that pages on with PgDn from
// the first line, and must:
//   - fit the window with the More prompt and the cursor after it, and
//     leave two rows at least below a page of more than one line;
//   - be as long as the window allows: the next line would not fit;
//   - follow one another from the first line, each drawn from the top of
//     a cleared screen, and end with the last line and the End prompt;
// and the plain help comes exactly when no page fits: when some line of
// the help, wrapped at the window's width, and the More prompt with the
// cursor after it are taller than the window.  A line counts the rows it
// wraps onto (the header bar is 79 wide).  Then the case's keys and
// resizes run, and the keys move over those pages as the README's table
// says: at every wait for a key the screen must show the prompt whole, and
// above it the page's lines, consecutive help lines from its first, all
// in the window; and the run ends after the keys typed.  Any difference
// aborts with the case printed.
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

#include <map>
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

// The pages in one window, as the probe read them off the screen.
struct Layout {
    bool paged;               // the help was paged, not written plain
    std::vector<bool> starts;  // starts[k]: item k (a line, or kLines for the
                               // End prompt) begins a page
};

// The case as it is printed.
std::string g_case;
// The layouts probed, by window, text and console, kept from case to case:
// the pager lays a window out the same way whatever came before.
std::map<long, Layout> g_layouts;
int g_settings;  // the case's settings byte: the text and the console

[[noreturn]] void Fail(const std::string &what, const FakeScreen *s = nullptr);
std::vector<std::string> RowsOfText(std::string text, int columns);

long LayoutKey(Window w)
{
    return ((long)w.columns * 1000 + w.rows) * 4 + g_settings;
}

// The layout of a window the case uses, probed before the run.
const Layout &LayoutIn(Window w)
{
    const auto l = g_layouts.find(LayoutKey(w));
    if (l == g_layouts.end())
        Fail("no layout probed for " + std::to_string(w.columns) + " x " + std::to_string(w.rows));
    return l->second;
}

std::vector<bool> PageStarts(Window w)
{
    return LayoutIn(w).starts;
}

// The rows of the More prompt and of the cursor after it: as many as its
// characters and one cell more take, wrapped at the window's width.
int PromptAndCursorRows(Window w)
{
    return RowsOf((int)kMore.size() + 1, w.columns);
}

// The rows a page of lines first..last takes.
int PageHeight(const char *const *lines, int first, int last, Window w)
{
    int rows = 0;
    for (int i = first; i <= last; i++)
        rows += RowsOf(Width(lines, i), w.columns);
    return rows;
}

// The screen's row where the prompt begins, checked whole from a row's
// start with the cursor after it (at the start of the next row when it
// filled its last row on a console that goes on at once) and nothing
// below it.
// With `quiet`, -1 when the screen does not show it so, and no failure.
int PromptTop(const FakeScreen &s, const std::string &prompt, const std::string &at,
              bool quiet = false)
{
    if (s.x < 0 || s.x >= s.width || s.y < 0 || s.y >= s.height)
        Fail(at + ": the cursor is outside the window", &s);
    const std::vector<std::string> prompt_rows = RowsOfText(prompt, s.width);
    const int count = (int)prompt_rows.size();
    const bool past = s.x == 0 && prompt.size() % (size_t)s.width == 0 && !s.wrap_deferred;
    const int top = s.y - (count - 1) - (past ? 1 : 0);
    if (top < 0) {
        if (quiet)
            return -1;
        Fail(at + ": the prompt is not whole on the screen", &s);
    }
    for (int k = 0; k < count; k++) {
        if (s.Row(top + k) == prompt_rows[(size_t)k])
            continue;
        if (quiet)
            return -1;
        Fail(at + ": the prompt's row " + std::to_string(k) + " is not the prompt's", &s);
    }
    for (int r = top + count; r < s.height; r++) {
        if (!s.Row(r).empty())
            Fail(at + ": row " + std::to_string(r) + " below the prompt is not blank", &s);
    }
    return top;
}

// The lines from `first` on that fill the screen's rows from its top down
// to row `end` exactly, each whole; the last of them (first - 1 for none).
int LinesDownTo(const char *const *lines, const FakeScreen &s, int first, int end,
                const std::string &at)
{
    int row = 0, i = first;
    while (row < end) {
        if (i >= kLines)
            Fail(at + ": rows above the prompt after the last line", &s);
        std::string text = lines[i];
        if (i == 0)
            text.resize((size_t)kHeaderWidth > text.size() ? (size_t)kHeaderWidth : text.size(), ' ');
        const std::vector<std::string> rows = RowsOfText(text, s.width);
        for (size_t k = 0; k < rows.size(); k++) {
            if (row + (int)k >= end || s.Row(row + (int)k) != rows[k])
                Fail(at + ": the page from line " + std::to_string(first) + " shows row " +
                         std::to_string(row + (int)k) + " otherwise than line " + std::to_string(i) +
                         " (each page is drawn from the top of a cleared screen, with the lines"
                         " after the last page's)", &s);
        }
        row += (int)rows.size();
        i++;
    }
    return i - 1;
}

// The probe's state: the window, the lines, the pages read so far.
struct Probe {
    Window w;
    const char *const *lines;
    std::vector<bool> starts;
    int next;       // the first line of the next page
    bool ended;     // the End prompt was seen
    size_t waits;
};
Probe g_probe;

// At each of the probe's waits: the page on the screen, read and held to
// the properties above.
void AtProbeArrival(size_t)
{
    FakeKeyboard &keyboard = FakeInstalled<FakeKeyboard>();
    const FakeScreen &s = keyboard.screens.back();
    Probe &p = g_probe;
    const Window w = p.w;
    const std::string at = "window " + std::to_string(w.columns) + " x " + std::to_string(w.rows) +
                           ", paged with PgDn, at wait " + std::to_string(p.waits);
    if (p.ended || ++p.waits > (size_t)kLines + 2)
        Fail(at + ": the pager waits on after its End prompt", &s);
    const bool end = PromptTop(s, kEnd, at, true) >= 0;
    const std::string &prompt = end ? kEnd : kMore;
    const int top = PromptTop(s, prompt, at + (end ? " (End)" : " (More)"));
    const int first = p.next, last = LinesDownTo(p.lines, s, first, top, at);
    p.starts[(size_t)first] = true;
    if (end) {
        if (last != kLines - 1 && !(first == kLines && last == kLines - 1))
            Fail(at + ": the End prompt after line " + std::to_string(last), &s);
        p.ended = true;
        // Esc at the End prompt ends the probe.
        keyboard.typed_later.assign(1, {kCodeEsc});
        keyboard.screens.clear();
        return;
    }
    if (last < first)
        Fail(at + ": a page without a line", &s);
    const int height = PageHeight(p.lines, first, last, w);
    const int prompt_rows = PromptAndCursorRows(w);
    const int below = prompt_rows > 2 ? prompt_rows : 2;
    const std::string page = "the page of lines " + std::to_string(first) + " to " +
                             std::to_string(last) + " (" + std::to_string(height) + " rows)";
    if (height + prompt_rows > w.rows || (last > first && height + below > w.rows))
        Fail(at + ": " + page + " does not fit the window with the prompt and " +
                 std::to_string(below) + " rows below it", &s);
    if (last + 1 < kLines &&
        height + RowsOf(Width(p.lines, last + 1), w.columns) + below <= w.rows)
        Fail(at + ": " + page + " is short: line " + std::to_string(last + 1) +
                 " would fit the window with the prompt", &s);
    p.next = last + 1;
    keyboard.screens.clear();
}

// Reads the pages in a window off the screen of a run that pages on with
// PgDn, and checks that the help is plain exactly when no page fits.
Layout ProbeLayout(const char *const *lines, Window w, bool waits_to_wrap)
{
    ResetConsoleState();
    Fake<FakeOutput> output;
    Fake<FakeScreen> screen;
    Fake<FakeKeyboard> keyboard;
    Fake<FakeTitle> title;
    Fake<FakeConsoleApi> console_api;
    Fake<FakeWindow> window;
    screen.Resize(w.columns, w.rows);
    screen.wrap_deferred = waits_to_wrap;
    for (int k = 0; k <= kLines; k++)
        keyboard.typed_later.push_back({kCodeNavigation, kCodePgDn});
    keyboard.typed_later.push_back({kCodeEsc});
    g_probe = {w, lines, std::vector<bool>(kLines + 1, false), 0, false, 0};
    keyboard.at_arrival = AtProbeArrival;

    ShowHelp(lines, kLines, kHelpHeaderAttr);

    const int prompt_rows = PromptAndCursorRows(w);
    int tallest = 0;
    for (int i = 0; i < kLines; i++) {
        if (RowsOf(Width(lines, i), w.columns) > RowsOf(Width(lines, tallest), w.columns))
            tallest = i;
    }
    const bool fits = RowsOf(Width(lines, tallest), w.columns) + prompt_rows <= w.rows;
    const std::string at = "window " + std::to_string(w.columns) + " x " + std::to_string(w.rows);
    if (!fits) {
        std::string plain;
        for (int i = 0; i < kLines; i++)
            plain += std::string(lines[i]) + "\n";
        if (g_probe.waits != 0 || output.out != plain)
            Fail(at + ": line " + std::to_string(tallest) +
                 " does not fit above the prompt, and the help is not plain");
        return {false, {}};
    }
    if (g_probe.waits == 0)
        Fail(at + ": every line fits above the prompt, and the help is not paged");
    if (!g_probe.ended)
        Fail(at + ": paged on with PgDn, the help never reached its End prompt");
    g_probe.starts[0] = true;
    return {true, g_probe.starts};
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

// The case resized the window to one too small for a page, where the
// model ends.
bool g_model_ended_unpaged;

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

// The waits the pager makes for the keys over the pages probed, by the
// README's table: at a More prompt the keys typed ahead are dropped first;
// the End prompt takes a code left waiting (a function key's second) at
// once, without a wait.
std::vector<Wait> Model(Window w, const std::vector<Key> &keys)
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
        // A window too small for a page has no pages to move over: the
        // model ends there, and the run is only held to its window.
        if (!LayoutIn(w).paged)
            g_model_ended_unpaged = true;
        if (next_key == keys.size() || keys[next_key].kind == Key::kCtrlC ||
            g_model_ended_unpaged)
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
            if (PageStarts(w)[(size_t)line + 1]) {
                more = true;
                break;
            }
        }
        if (more) {
            const int last = line;
            const int start = PageOf(PageStarts(w), last);
            waiting.clear();
            if (!arrive(false, last, start > first_shown ? start : first_shown))
                return waits;
            const int first = read();
            const Act act = ActOf(first, first == kCodeNavigation ? read() : 0);
            const std::vector<bool> starts = PageStarts(w);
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
        const int start = PageOf(PageStarts(w), kLines);
        if (waiting.empty() &&
            !arrive(true, first_shown < kLines ? kLines - 1 : -1,
                    start > first_shown ? start : first_shown))
            return waits;
        const int first = read();
        const Act act = ActOf(first, first == kCodeNavigation ? read() : 0);
        const std::vector<bool> starts = PageStarts(w);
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

[[noreturn]] void Fail(const std::string &what, const FakeScreen *s)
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
    if (!wait.check || !LayoutIn(wait.window).paged)
        return;
    const int prompt_row = PromptTop(s, wait.end ? kEnd : kMore, at);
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
    const FakeScreen &s = keyboard.screens.back();
    if (n < g_waits.size()) {
        CheckWait(g_lines, g_waits[n], s, n);
    } else if (!g_model_ended_unpaged) {
        Fail("the pager waits for a key after the model's last wait (" +
             std::to_string(g_waits.size()) + ")", &s);
    } else if (s.x < 0 || s.x >= s.width || s.y < 0 || s.y >= s.height) {
        Fail("at wait " + std::to_string(n) + ", in a window too small for a page: the cursor is"
             " outside the window", &s);
    }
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
    // The pages of every window the case uses, read off the screen first.
    g_settings = data[3] & 3;
    std::vector<Window> windows = {start};
    for (const Key &k : g_keys) {
        if (k.kind == Key::kResize)
            windows.push_back(k.window);
    }
    for (const Window &w : windows) {
        if (!g_layouts.count(LayoutKey(w)))
            g_layouts[LayoutKey(w)] = ProbeLayout(lines, w, waits_to_wrap);
    }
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
    g_model_ended_unpaged = false;
    g_resize_at_call.clear();
    g_windows.clear();
    g_lines = lines;
    const bool paged = LayoutIn(start).paged;
    g_waits = paged ? Model(start, g_keys) : std::vector<Wait>();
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
    if (g_model_ended_unpaged ? g_arrivals < g_waits.size() : g_arrivals != g_waits.size())
        Fail("the pager waited for " + std::to_string(g_arrivals) + " keys; the model for " +
             std::to_string(g_waits.size()));
    CheckMoves(console_api, start);
    return 0;
}
