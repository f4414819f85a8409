#include "platform/output.h"

#include <gtest/gtest.h>

#include <fcntl.h>
#include <io.h>
#include <stdio.h>
#include <windows.h>

#include <functional>
#include <string>

namespace {

// The bytes the calls write to standard output, here a file in text mode,
// as a batch file's redirection gives it.
std::string BytesOf(const std::function<void()> &calls)
{
    fflush(stdout);
    FILE *file = tmpfile();
    const int saved = _dup(_fileno(stdout));
    _dup2(_fileno(file), _fileno(stdout));
    _setmode(_fileno(stdout), _O_TEXT);
    calls();
    fflush(stdout);
    _dup2(saved, _fileno(stdout));
    _close(saved);
    std::string bytes;
    rewind(file);
    for (int c; (c = fgetc(file)) != EOF;)
        bytes += (char)c;
    fclose(file);
    return bytes;
}

// Text that is no sentence with a name goes out as its bytes, each "\n" as
// "\r\n"; a name goes out in the ANSI code page, "?" for what it lacks.
TEST(RedirectedOutput, Bytes)
{
    const UINT code_page = GetACP();
    if (code_page != 1252 && code_page != CP_UTF8)
        GTEST_SKIP() << "rows for the code pages 1252 and UTF-8; this one is " << code_page;
    const bool utf8 = code_page == CP_UTF8;
    const std::string long_text(300000, 'a');
    const struct {
        const char *name;
        std::function<void()> calls;
        std::string bytes;
    } cases[] = {
        {"ASCII", [] { OutPrintf("Debug: Compare t1:%d  t2:%d\n", 1, 2); },
         "Debug: Compare t1:1  t2:2\r\n"},
        {"bytes that are no UTF-8", [] { OutPrintf("File %s not found\n", "\xe9t\xe9"); },
         "File \xe9t\xe9 not found\r\n"},
        {"a name in the code page", [] { OutPrintf("File %s not found\n", "\xc3\xa9t\xc3\xa9"); },
         utf8 ? "File \xc3\xa9t\xc3\xa9 not found\r\n" : "File \xe9t\xe9 not found\r\n"},
        {"a name outside it", [] { OutPrintf("File %s not found\n", "\xd0\xbd\xf0\x9f\x98\x80"); },
         utf8 ? "File \xd0\xbd\xf0\x9f\x98\x80 not found\r\n" : "File ??? not found\r\n"},
        {"a lone surrogate", [] { OutPrintf("File %s not found\n", "a\xed\xa0\x80"); },
         utf8 ? "File a\xef\xbf\xbd not found\r\n" : "File a? not found\r\n"},
        {"longer than the buffer", [&] { OutPrintf("%s\n", long_text.c_str()); },
         long_text + "\r\n"},
        {"one character", [] { OutPutChar('\n'); }, "\r\n"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(BytesOf(c.calls), c.bytes) << c.name;
}

}  // namespace
