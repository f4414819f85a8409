// Standard output and standard error on Windows.
//
// Text in plain ASCII (the digits, the trace lines, the help and the pager)
// goes through the run-time library's stream as it always has.  Other text
// is a sentence that holds a file name, in UTF-8 as the arguments were
// converted: on a console it is written as UTF-16 with WriteConsoleW, so the
// screen shows the name's own characters; anywhere else it goes through the
// stream in the ANSI code page, with "?" for each character the code page
// lacks, as the bytes of any Windows program's output would be.
#include "platform/output.h"
#include "platform/win32/utf16.h"
#include "rules/utf8.h"

#include <io.h>
#include <stdio.h>
#include <stdlib.h>
#include <windows.h>

namespace {

enum {
    // Two names as long as the longest command line, in UTF-8, and the
    // sentence around them.
    kTextBytes = 2 * 3 * 32768 + 1024,
    kChunkUnits = 4096,
};

// The formatted text and the pieces it is written in, on the stack of the
// write: nothing is kept between writes.
struct WideOutput {
    char text[kTextBytes];
    wchar_t units[kChunkUnits + 2];   // a step adds at most two units
    char bytes[2 * (kChunkUnits + 2)];  // a double-byte code page takes two a unit
};

// The console behind standard output, 0 when it goes elsewhere.
HANDLE OutputConsole()
{
    const intptr_t handle = _get_osfhandle(_fileno(stdout));
    DWORD mode;
    if (handle == -1 || !GetConsoleMode((HANDLE)handle, &mode))
        return nullptr;
    return (HANDLE)handle;
}

bool WriteUnits(HANDLE console, const wchar_t *units, int32_t count)
{
    while (count > 0) {
        DWORD written = 0;
        if (!WriteConsoleW(console, units, (DWORD)count, &written, nullptr) || written == 0)
            return false;
        units += written;
        count -= (int32_t)written;
    }
    return true;
}

// The formatted bytes into the stream; the count, or -1 when the stream
// took fewer.
int StreamBytes(const char *text, int count)
{
    return fwrite(text, 1, (size_t)count, stdout) == (size_t)count ? count : -1;
}

// Standard output is not a console: the units in the ANSI code page, into
// the stream, which turns each "\n" into "\r\n" as for any other text.
bool StreamUnits(WideOutput *out, int32_t count)
{
    if (count == 0)
        return true;
    const int n = WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, out->units, count, out->bytes,
                                      sizeof out->bytes, "?", nullptr);
    return n > 0 && StreamBytes(out->bytes, n) == n;
}

// Writes UTF-8 text through UTF-16 a piece at a time: to the console (every
// "\n" as "\r\n", as the stream would put it), or else into the stream.
bool WriteWide(HANDLE console, WideOutput *out, int32_t length)
{
    int32_t used = 0;
    for (int32_t i = 0; i < length;) {
        uint32_t code = 0;
        const int32_t n = DecodeUtf8(out->text + i, (size_t)(length - i), true, &code);
        if (console && code == '\n')
            out->units[used++] = L'\r';
        used += EncodeUtf16(code, out->units + used);
        i += n;
        if (used >= kChunkUnits || i == length) {
            if (console ? !WriteUnits(console, out->units, used) : !StreamUnits(out, used))
                return false;
            used = 0;
        }
    }
    return true;
}

}  // namespace

int OutVPrintf(const char *format, va_list args)
{
    WideOutput out;
    va_list copy;
    va_copy(copy, args);
    const int n = vsnprintf(out.text, sizeof out.text, format, copy);
    va_end(copy);
    // Too long to hold: formatted again, straight into the stream.
    if (n < 0 || n >= (int)sizeof out.text)
        return vfprintf(stdout, format, args);
    // ASCII, and anything that is not UTF-8: the bytes as they are, through
    // the stream.
    if (IsAscii(out.text, n) || !IsUtf8(out.text, n))
        return StreamBytes(out.text, n);
    HANDLE console = OutputConsole();
    if (console) {
        // After whatever the stream still holds.
        fflush(stdout);
        return WriteWide(console, &out, n) ? n : -1;
    }
    // Where the ANSI code page is UTF-8 the text is already in it, but for
    // a lone surrogate, which is U+FFFD there as in any other program's
    // output.
    if (GetACP() == CP_UTF8) {
        ReplaceSurrogates(out.text, n);
        return StreamBytes(out.text, n);
    }
    return WriteWide(nullptr, &out, n) ? n : -1;
}

void OutPutChar(char c)
{
    putchar((unsigned char)c);
}

void OutFlush()
{
    fflush(stdout);
}

// A batch file reads the exit code as a verdict (1: file1 is greater), so
// a failed write does not change it.
bool OutAllWritten(const char **)
{
    fflush(stdout);
    return true;
}

int ErrVPrintf(const char *format, va_list args)
{
    return vfprintf(stderr, format, args);
}
