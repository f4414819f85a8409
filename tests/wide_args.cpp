// Runs a Windows program with arguments that may hold any UTF-16 unit, a
// lone surrogate included.  No command line typed on Linux can give one to
// a program under Wine, which reads it as UTF-8, where a surrogate is no
// character.  In the arguments "\uXXXX" (four hex digits) stands for the
// unit XXXX.  The program gets the launcher's standard handles; the exit
// code is the program's, 120 when it could not be run.
//
//   wide_args.exe PROGRAM.exe [ARGS...]      (PROGRAM.exe: a Windows path)
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

namespace {

enum {
    kCommandLineSize = 32768,  // CreateProcess's limit, in characters
    kExitNotRun = 120,
};

wchar_t g_command_line[kCommandLineSize];
size_t g_used;

bool Put(wchar_t unit)
{
    if (g_used + 1 >= kCommandLineSize)
        return false;
    g_command_line[g_used++] = unit;
    g_command_line[g_used] = 0;
    return true;
}

// The value of four hex digits at text, or -1.
long HexUnit(const wchar_t *text)
{
    long value = 0;
    for (int i = 0; i < 4; i++) {
        const wchar_t c = text[i];
        const int digit = c >= L'0' && c <= L'9'   ? c - L'0'
                          : c >= L'a' && c <= L'f' ? c - L'a' + 10
                          : c >= L'A' && c <= L'F' ? c - L'A' + 10
                                                   : -1;
        if (digit < 0)
            return -1;
        value = value * 16 + digit;
    }
    return value;
}

// Appends one argument, its escapes read, quoted so that the program's
// run-time splits it back unchanged: in quotes, with a backslash before
// each quote and the backslashes before a quote, or before the closing
// one, doubled.
bool AppendArgument(const wchar_t *arg)
{
    if (g_used > 0 && !Put(L' '))
        return false;
    if (!Put(L'"'))
        return false;
    int backslashes = 0;
    for (const wchar_t *p = arg;; p++) {
        wchar_t unit = *p;
        const long escaped = unit == L'\\' && p[1] == L'u' ? HexUnit(p + 2) : -1;
        if (escaped >= 0) {
            unit = (wchar_t)escaped;
            p += 5;
        } else if (unit == L'\\') {
            backslashes++;
            continue;
        }
        const int count = unit == L'"' || unit == 0 ? 2 * backslashes + (unit == L'"') : backslashes;
        for (int i = 0; i < count; i++) {
            if (!Put(L'\\'))
                return false;
        }
        backslashes = 0;
        if (unit == 0)
            break;
        if (!Put(unit))
            return false;
    }
    return Put(L'"');
}

}  // namespace

int wmain(int argc, wchar_t **argv)
{
    if (argc < 2) {
        fprintf(stderr, "usage: wide_args.exe PROGRAM.exe [ARGS...]\n");
        return kExitNotRun;
    }
    for (int i = 1; i < argc; i++) {
        if (!AppendArgument(argv[i])) {
            fprintf(stderr, "wide_args: the command line is too long\n");
            return kExitNotRun;
        }
    }
    STARTUPINFOW start = {};
    start.cb = sizeof start;
    start.dwFlags = STARTF_USESTDHANDLES;
    start.hStdInput = GetStdHandle(STD_INPUT_HANDLE);
    start.hStdOutput = GetStdHandle(STD_OUTPUT_HANDLE);
    start.hStdError = GetStdHandle(STD_ERROR_HANDLE);
    SetHandleInformation(start.hStdInput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(start.hStdOutput, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    SetHandleInformation(start.hStdError, HANDLE_FLAG_INHERIT, HANDLE_FLAG_INHERIT);
    PROCESS_INFORMATION process;
    if (!CreateProcessW(nullptr, g_command_line, nullptr, nullptr, TRUE, 0, nullptr, nullptr,
                        &start, &process)) {
        fprintf(stderr, "wide_args: cannot run %ls (error %lu)\n", argv[1], GetLastError());
        return kExitNotRun;
    }
    WaitForSingleObject(process.hProcess, INFINITE);
    DWORD code = kExitNotRun;
    GetExitCodeProcess(process.hProcess, &code);
    CloseHandle(process.hThread);
    CloseHandle(process.hProcess);
    return (int)code;
}
