// Console acquisition, direct output, error reports and the title.
#include "console/console.h"

#include <stdio.h>
#include <string.h>

#include "console/console_state.h"
#include "console/text.h"
#include "platform/output.h"

ConsoleState g_console;

static const char kProgramTitle[] = "Pairvex";

PlatHandle OpenConsole(int32_t force)
{
    if (g_console.opened && !force)
        return g_console.output_handle;
    int32_t created = PlatAllocConsole();
    if (!created && force) {
        PlatFreeConsole();
        created = PlatAllocConsole();
    }
    if (created)
        g_console.allocated = 1;
    g_console.console_window = GetConsoleHwnd();
    g_console.input_handle = PlatGetStdHandle(kPlatStdInput);
    g_console.output_handle = PlatGetStdHandle(kPlatStdOutput);
    g_console.error_handle = PlatGetStdHandle(kPlatStdError);
    if (g_console.output_handle == kPlatInvalidHandle) {
        g_console.opened = 0;
        return 0;
    }
    g_console.opened = 1;
    return g_console.output_handle;
}

PlatWindow GetConsoleHwnd()
{
    const PlatModule kernel = PlatLoadLibrary("kernel32.dll");
    if (!kernel)
        return 0;
    const PlatProc get_window = PlatGetProcAddress(kernel, "GetConsoleWindow");
    const PlatWindow window = get_window ? PlatCallWindowProc(get_window) : FindConsoleWindowByTitle();
    PlatFreeLibrary(kernel);
    return window;
}

// The class of the window a pseudo-console gives its programs: a terminal
// (or an editor's, or a remote session) shows the console's text, while
// the window itself is never shown.
static const char kPseudoConsoleClass[] = "PseudoConsoleWindow";

bool ConsoleSeen()
{
    // Windows 10 1809 answers in a console without a window with a value
    // that is no window: only a window the system knows counts.
    const PlatWindow window = GetConsoleHwnd();
    if (!PlatIsWindow(window))
        return false;
    if (PlatIsWindowVisible(window))
        return true;
    char window_class[sizeof kPseudoConsoleClass + 1];
    PlatWindowClassName(window, window_class, sizeof window_class);
    return strcmp(window_class, kPseudoConsoleClass) == 0;
}

PlatWindow FindConsoleWindowByTitle()
{
    char saved[kSavedTitleSize] = "";
    char unique[kSavedTitleSize];
    // A title that cannot be read is set again as the empty title, which at
    // least takes the temporary one away.
    PlatGetConsoleTitle(saved, kSavedTitleSize);
    snprintf(unique, sizeof unique, "%d-%d", (int)PlatTickCount(), (int)PlatProcessId());
    PlatSetConsoleTitle(unique);
    PlatSleep(40);
    const PlatWindow window = PlatFindWindow(0, unique);
    PlatSetConsoleTitle(saved);
    return window;
}

// The output handle, acquiring the console when none is stored; 0 after
// reporting that there is none.
static PlatHandle AcquiredOutput()
{
    if (!g_console.output_handle)
        OpenConsole(0);
    if (!g_console.output_handle)
        ShowLastError("Failed to open the console", 1);
    return g_console.output_handle;
}

uint8_t SafeWriteFile(const char *text)
{
    const PlatHandle out = AcquiredOutput();
    if (!out || !text)
        return 0;
    uint32_t left = (uint32_t)strlen(text);
    do {
        const uint32_t chunk = left < (uint32_t)kWriteChunk ? left : (uint32_t)kWriteChunk;
        if (!PlatWriteFile(out, text, chunk)) {
            ShowLastError("SafeWriteFile: Console not open", 1);
            return 0;
        }
        text += chunk;
        left -= chunk;
    } while (left > 0);
    return 1;
}

int32_t ConsolePrintf(const char *format, ...)
{
    char buf[kPrintfLimit + 1];
    memset(buf, 0, sizeof buf);
    if (!AcquiredOutput() || !format)
        return 0;
    va_list args;
    va_start(args, format);
    const int n = vsnprintf(buf, sizeof buf, format, args);
    va_end(args);
    SafeWriteFile(buf);
    return n > kPrintfLimit ? -1 : n;
}

void ShowLastError(const char *message, int16_t message_box)
{
    const uint32_t code = PlatGetLastError();
    char *system_text = PlatSystemMessage(code);
    // Without a system text for the code both forms show an empty one.
    char empty[1] = "";
    char *text = system_text ? system_text : empty;
    if (message_box) {
        char box[kMessageLimit + 1];
        memset(box, 0, sizeof box);
        snprintf(box, sizeof box, "%s: (GetLastError: %lu)", message, (unsigned long)code);
        PlatMessageBox(box, text);
    } else {
        TrimRight(text, "\n.");
        OutPrintf("GetLastError(%li) [%s]\n", (long)(int32_t)PlatGetLastError(), text);
    }
    if (system_text)
        PlatFreeSystemMessage(system_text);
}

void ResetConsoleTitle()
{
    if (PlatGetStdHandle(kPlatStdOutput) == kPlatInvalidHandle)
        return;
    char title[kTitleLimit + 1];
    memset(title, 0, sizeof title);
    CopyBounded(title, kProgramTitle, kTitleLimit);
    PlatSetConsoleTitle(title);
    PlatSleep(20);
    const PlatWindow window = PlatFindWindow("ConsoleWindowClass", title);
    if (window) {
        PlatRemoveWindowIcon(window, false);
        PlatRemoveWindowIcon(window, true);
    }
}

void PromptWrite(const char *text)
{
    if (!g_console.opened) {
        OutPrintf("%s", text);
        return;
    }
    for (const char *end; (end = strchr(text, '\n')) != nullptr; text = end + 1)
        ConsolePrintf("%.*s\r\n", (int)(end - text), text);
    if (*text)
        ConsolePrintf("%s", text);
}

void ResetConsoleState()
{
    g_console = ConsoleState();
}
