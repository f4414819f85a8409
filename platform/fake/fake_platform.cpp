// The recording fakes: files, zone, output, conventions, and what both
// sides of the screen share.
#include "platform/fake/fake_platform.h"

#include "platform/output.h"
#include "platform/system.h"
#include "rules/calendar.h"
#include "rules/paths.h"

#include <stdio.h>
#include <string.h>

static FakeState state;

FakeState &FakePlatform()
{
    return state;
}

void FakeReset()
{
    state = FakeState();
    state.console.wrap_deferred = kFakeTerminal;
    FakeResetScreenSide();
}

PlatFindData FakeEntry(int year, int month, int day, int hour, int minute, int second,
                       uint64_t size)
{
    return {UtcSeconds(year, month, day, hour, minute, second), size, false, nullptr};
}

// ---- virtual console ------------------------------------------------------

void FakeConsole::Resize(int w, int h)
{
    width = w;
    height = h;
    left = top = 0;
    right = w - 1;
    bottom = h - 1;
    x = y = 0;
    cells.assign((size_t)(w * h), FakeCell());
}

void FakeConsole::NewRow()
{
    x = 0;
    y++;
    if (y == height) {  // scroll the buffer up a row
        history.push_back(Row(0));
        cells.erase(cells.begin(), cells.begin() + width);
        cells.resize((size_t)(width * height));
        y = height - 1;
    }
}

void FakeConsole::Put(char c)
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

void FakeConsole::BlankFrom(int col, int row, int count)
{
    for (size_t i = (size_t)(row * width + col); count > 0 && i < cells.size(); i++, count--)
        cells[i] = {' ', attr};
}

std::string FakeConsole::Row(int row) const
{
    std::string s;
    for (int i = 0; i < width; i++)
        s += cells[row * width + i].c;
    return s.substr(0, s.find_last_not_of(' ') + 1);
}

// ---- files ----------------------------------------------------------------

PlatLookup PlatFindFirst(const char *path, PlatFindData *data)
{
    state.lookups.push_back(path);
    data->last_component_wild = LastComponentWild(path, "/\\");
    auto failed = state.lookup_failures.find(path);
    if (failed != state.lookup_failures.end()) {
        data->failure = failed->second.c_str();
        return kPlatLookupFailed;
    }
    auto it = state.files.find(path);
    if (it == state.files.end())
        return kPlatNotFound;
    data->write_time = it->second.write_time;
    data->size = it->second.size;
    return kPlatFound;
}

int32_t PlatStandardOffsetWest()
{
    state.zone_reads++;
    return state.zone_west;
}

bool PlatSlashNamesAreFiles()
{
    return state.slash_names_are_files;
}

bool PlatLongOptions()
{
    return state.long_options;
}

bool PlatUnixHelp()
{
    return state.unix_help;
}

// ---- standard output ------------------------------------------------------

void FakeStdoutText(const char *text, size_t n)
{
    state.out.append(text, n);
    if (state.prompt_showing)
        state.writes_under_prompt++;
    if (state.stdout_is_console && state.console.readable) {
        for (size_t i = 0; i < n; i++)
            state.console.Put(text[i]);
    }
}

int OutVPrintf(const char *format, va_list args)
{
    char buf[65536];
    const int n = vsnprintf(buf, sizeof buf, format, args);
    FakeStdoutText(buf, strlen(buf));
    return n;
}

void OutPutChar(char c)
{
    FakeStdoutText(&c, 1);
}

void OutFlush()
{
    state.flushes++;
}

bool OutAllWritten(const char **)
{
    state.flushes++;
    return true;
}

int ErrVPrintf(const char *format, va_list args)
{
    char buf[4096];
    const int n = vsnprintf(buf, sizeof buf, format, args);
    state.err += buf;
    return n;
}

// ---- keyboard -------------------------------------------------------------

bool FakeArriveNextKeys()
{
    if (state.typed_later.empty())
        return false;
    state.screens.push_back(state.console);
    state.prompts_at_waits.push_back(state.prompt_showing);
    state.title_at_waits.push_back(state.title);
    for (int k : state.typed_later.front())
        state.keys.push_back(k);
    state.typed_later.pop_front();
    return true;
}

int FakeNextKey()
{
    if (state.keys.empty())
        state.blocking_reads++;
    if (state.keys.empty() && !FakeArriveNextKeys()) {
        state.ran_out_of_keys = true;
        return 27;
    }
    state.key_reads++;
    const int k = state.keys.front();
    state.keys.pop_front();
    return k;
}
