// The recording fakes: files, zone, conventions, output, and the screen and
// keyboard that both sides of the pager's screen share.
#include "platform/fake/fake_platform.h"

#include "platform/output.h"
#include "platform/system.h"
#include "rules/calendar.h"
#include "rules/paths.h"

#include <string.h>

// The write time comes from UtcSeconds of the calendar date and second given, so a test states a
// moment in UTC. The two members after the size start as false and null.
PlatFindData FakeEntry(int year, int month, int day, int hour, int minute, int second,
                       uint64_t size)
{
    return {UtcSeconds(year, month, day, hour, minute, second), size, false, nullptr};
}

// ---- the screen -----------------------------------------------------------

void FakeScreen::Resize(int w, int h)
{
    // Buffer and window become the same w x h. The cursor goes to the top left and every cell
    // becomes a default blank. history and wrap_pending are left as they were.
    width = w;
    height = h;
    left = top = 0;
    right = w - 1;
    bottom = h - 1;
    x = y = 0;
    cells.assign((size_t)(w * h), FakeCell());
}

void FakeScreen::NewRow()
{
    x = 0;
    y++;
    // Scrolling keeps the top row in history, then drops its cells and refills the end with
    // blanks. For example, on 80 x 25 a newline at row 24 saves row 0, shifts every row up one,
    // and leaves the cursor at column 0 of row 24.
    if (y == height) {  // scroll the buffer up a row
        history.push_back(Row(0));
        cells.erase(cells.begin(), cells.begin() + width);
        cells.resize((size_t)(width * height));
        y = height - 1;
    }
}

// Carriage return and newline both cancel a pending wrap. Only a printable character carries it
// out. On a terminal, 80 characters on an 80-wide row leave the cursor at x 79 with a wrap
// pending, and a newline then moves down once. On a console the 80th character already moves down,
// so the newline leaves a blank row.
void FakeScreen::Put(char c)
{
    if (c == '\r') {
        x = 0;
        wrap_pending = false;
        return;
    }
    if (c == '\n') {
        NewRow();
        wrap_pending = false;
        return;
    }
    if (wrap_pending) {
        NewRow();
        wrap_pending = false;
    }
    cells[y * width + x].c = c;
    cells[y * width + x].attr = attr;
    if (x + 1 < width)
        x++;
    else if (wrap_deferred)
        wrap_pending = true;
    else
        NewRow();
}

void FakeScreen::BlankFrom(int col, int row, int count)
{
    // The index runs past the row's end into the following rows and stops at the end of the
    // buffer. For example, col 78, row 0, count 5 on width 80 blanks columns 78 and 79, then
    // columns 0 to 2 of row 1.
    for (size_t i = (size_t)(row * width + col); count > 0 && i < cells.size(); i++, count--)
        cells[i] = {' ', attr};
}

std::string FakeScreen::Row(int row) const
{
    std::string s;
    for (int i = 0; i < width; i++)
        s += cells[row * width + i].c;
    // On an all-blank row, find_last_not_of gives npos, and npos + 1 wraps to 0, so the result is
    // "".
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// ---- files and conventions ------------------------------------------------

PlatLookup PlatFindFirst(const char *path, PlatFindData *data)
{
    FakeFiles &files = FakeInstalled<FakeFiles>();
    // Every path is recorded, including ones that then fail or are not found.
    files.lookups.push_back(path);
    data->last_component_wild = LastComponentWild(path, "/\\");
    // A failure is checked before the entries, so a path listed in both fails. The reason points
    // into the map's string, which lives as long as this FakeFiles entry does.
    auto failed = files.failures.find(path);
    if (failed != files.failures.end()) {
        data->failure = failed->second.c_str();
        return kPlatLookupFailed;
    }
    // Keys are matched as exact text, not as patterns. Only write_time and size are filled in; on
    // kPlatNotFound nothing but last_component_wild is touched.
    auto it = files.entries.find(path);
    if (it == files.entries.end())
        return kPlatNotFound;
    data->write_time = it->second.write_time;
    data->size = it->second.size;
    return kPlatFound;
}

int32_t PlatStandardOffsetWest()
{
    FakeFiles &files = FakeInstalled<FakeFiles>();
    files.zone_reads++;
    return files.zone_west;
}

bool PlatSlashNamesAreFiles()
{
    return FakeInstalled<FakeConventions>().slash_names_are_files;
}

bool PlatLongOptions()
{
    return FakeInstalled<FakeConventions>().long_options;
}

bool PlatUnixHelp()
{
    return FakeInstalled<FakeConventions>().unix_help;
}

// ---- standard output ------------------------------------------------------

void FakeStdoutText(const char *text, size_t n)
{
    FakeInstalled<FakeOutput>().out.append(text, n);
    // writes_under_prompt counts calls, not bytes. The screen sees the text only when readable, as
    // when output is not redirected.
    FakePagerScreen *pager = FakeIfInstalled<FakePagerScreen>();
    if (pager && pager->prompt_showing)
        pager->writes_under_prompt++;
    FakeScreen *screen = FakeIfInstalled<FakeScreen>();
    if (screen && screen->readable) {
        for (size_t i = 0; i < n; i++)
            screen->Put(text[i]);
    }
}

int OutVPrintf(const char *format, va_list args)
{
    char buf[65536];
    const int n = vsnprintf(buf, sizeof buf, format, args);
    // The text is cut at 65535 bytes for the record and the screen. The return value is still
    // vsnprintf's full length.
    FakeStdoutText(buf, strlen(buf));
    return n;
}

void OutPutChar(char c)
{
    FakeStdoutText(&c, 1);
}

void OutFlush()
{
    FakeInstalled<FakeOutput>().flushes++;
}

bool OutAllWritten(const char **)
{
    FakeInstalled<FakeOutput>().flushes++;
    return true;
}

int ErrVPrintf(const char *format, va_list args)
{
    char buf[4096];
    const int n = vsnprintf(buf, sizeof buf, format, args);
    // Standard error is kept only, cut at 4095 bytes, and is never drawn on the screen.
    FakeInstalled<FakeOutput>().err += buf;
    return n;
}

// ---- keyboard -------------------------------------------------------------

void FakeKeyboard::TypeAhead(const std::vector<ScreenKey> &ahead)
{
    for (ScreenKey key : ahead) {
        for (int code : FakeCodesOf(key))
            keys.push_back(code);
    }
}

void FakeKeyboard::TypeLater(const std::vector<ScreenKey> &group)
{
    // The whole group becomes one entry, so all its codes arrive at the same wait.
    std::vector<int> codes;
    for (ScreenKey key : group) {
        for (int code : FakeCodesOf(key))
            codes.push_back(code);
    }
    typed_later.push_back(codes);
}

bool FakeArriveNextKeys()
{
    FakeKeyboard &keyboard = FakeInstalled<FakeKeyboard>();
    if (keyboard.typed_later.empty())
        return false;
    const FakeScreen *screen = FakeIfInstalled<FakeScreen>();
    const FakePagerScreen *pager = FakeIfInstalled<FakePagerScreen>();
    const FakeTitle *title = FakeIfInstalled<FakeTitle>();
    // The screen is copied by value, or a default 80 x 25 screen is used when none is installed. A
    // prompt of 0 or an empty title stands in when those states are absent. The three vectors
    // share one index per arrival.
    keyboard.screens.push_back(screen ? *screen : FakeScreen());
    keyboard.prompts_at_waits.push_back(pager ? pager->prompt_showing : 0);
    keyboard.titles_at_waits.push_back(title ? title->text : "");
    // The hook sees the screens index, 0 at the first arrival, before the group's keys join the
    // queue.
    if (keyboard.at_arrival)
        keyboard.at_arrival(keyboard.screens.size() - 1);
    // The arriving keys queue behind any still waiting.
    for (int k : keyboard.typed_later.front())
        keyboard.keys.push_back(k);
    keyboard.typed_later.pop_front();
    return true;
}

int FakeNextKey()
{
    FakeKeyboard &keyboard = FakeInstalled<FakeKeyboard>();
    // blocking_reads counts every empty look, even one that a later group then answers.
    if (keyboard.keys.empty())
        keyboard.blocking_reads++;
    if (keyboard.keys.empty() && !FakeArriveNextKeys()) {
        keyboard.ran_out_of_keys = true;
        // The Esc code is not counted in key_reads. For example, after TypeLater({a}) two reads
        // give a's code and then Esc: blocking_reads becomes 2, key_reads becomes 1, and
        // ran_out_of_keys is true.
        return FakeCodesOf(kScreenEsc).front();
    }
    keyboard.key_reads++;
    const int k = keyboard.keys.front();
    keyboard.keys.pop_front();
    return k;
}
