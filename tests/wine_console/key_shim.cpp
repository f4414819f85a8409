// The Windows run-time's _kbhit and _getch for a program under Wine.
//
// The console driver loads this library into the program before it runs;
// on loading, it points the program's imports of _kbhit and _getch at the
// versions below.  Wine's own _kbhit reports only keys that carry a
// character, so a program that polls it never sees PgUp, PgDn, Home, End,
// the arrows or the function keys, and Wine's _getch drops F1..F12.  On
// Windows such a key reads as two codes: a lead byte (224 for the grey
// keys and F11/F12, 0 for the others) and then the key's own code.
#include <windows.h>

#include <string.h>

namespace {

enum { kPeekEvents = 256 };     // input events _kbhit looks at

// The second code of a key without a character, by the key's scan code
// and the modifier held (none, Shift, Ctrl, Alt), as Windows gives them.
struct ExtendedKey {
    WORD scan_code;
    BYTE code[4];
    bool lead_224;              // 224 even from outside the grey block
};

const ExtendedKey kExtendedKeys[] = {
    {0x47, {71, 71, 119, 151}, false},   // Home
    {0x48, {72, 72, 141, 152}, false},   // Up
    {0x49, {73, 73, 132, 153}, false},   // PgUp
    {0x4B, {75, 75, 115, 155}, false},   // Left
    {0x4D, {77, 77, 116, 157}, false},   // Right
    {0x4F, {79, 79, 117, 159}, false},   // End
    {0x50, {80, 80, 145, 160}, false},   // Down
    {0x51, {81, 81, 118, 161}, false},   // PgDn
    {0x52, {82, 82, 146, 162}, false},   // Ins
    {0x53, {83, 83, 147, 163}, false},   // Del
    {0x3B, {59, 84, 94, 104}, false},    // F1
    {0x3C, {60, 85, 95, 105}, false},
    {0x3D, {61, 86, 96, 106}, false},
    {0x3E, {62, 87, 97, 107}, false},
    {0x3F, {63, 88, 98, 108}, false},
    {0x40, {64, 89, 99, 109}, false},
    {0x41, {65, 90, 100, 110}, false},
    {0x42, {66, 91, 101, 111}, false},
    {0x43, {67, 92, 102, 112}, false},
    {0x44, {68, 93, 103, 113}, false},   // F10
    {0x57, {133, 135, 137, 139}, true},  // F11
    {0x58, {134, 136, 138, 140}, true},  // F12
};

HANDLE g_input = INVALID_HANDLE_VALUE;  // CONIN$, opened on first use
int g_second_code = -1;                 // of a two-code key, not yet read

// The console's input even when standard input is redirected, as the
// run-time's key functions read it.
HANDLE ConsoleInput()
{
    if (g_input == INVALID_HANDLE_VALUE)
        g_input = CreateFileW(L"CONIN$", GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE,
                              nullptr, OPEN_EXISTING, 0, nullptr);
    return g_input;
}

// The lead byte of a key-down without a character, its second code in
// *second; -1 for a key that _getch passes over (Shift, Ctrl, ...).
int ExtendedCode(const KEY_EVENT_RECORD &key, int *second)
{
    const DWORD state = key.dwControlKeyState;
    const bool alt = state & (LEFT_ALT_PRESSED | RIGHT_ALT_PRESSED);
    const int modifier = alt                                                 ? 3
                         : state & (LEFT_CTRL_PRESSED | RIGHT_CTRL_PRESSED) ? 2
                         : state & SHIFT_PRESSED                             ? 1
                                                                             : 0;
    for (const ExtendedKey &k : kExtendedKeys) {
        if (k.scan_code == key.wVirtualScanCode) {
            *second = k.code[modifier];
            return k.lead_224 || ((state & ENHANCED_KEY) && !alt) ? 224 : 0;
        }
    }
    return -1;
}

bool IsKey(const INPUT_RECORD &event, int *second)
{
    if (event.EventType != KEY_EVENT || !event.Event.KeyEvent.bKeyDown)
        return false;
    return event.Event.KeyEvent.uChar.AsciiChar != 0 || ExtendedCode(event.Event.KeyEvent, second) >= 0;
}

int __cdecl KeyWaiting()
{
    if (g_second_code >= 0)
        return 1;
    INPUT_RECORD events[kPeekEvents];
    DWORD count = 0;
    if (!PeekConsoleInputA(ConsoleInput(), events, kPeekEvents, &count))
        return 0;
    int second;
    for (DWORD i = 0; i < count; i++)
        if (IsKey(events[i], &second))
            return 1;
    return 0;
}

int __cdecl ReadKey()
{
    if (g_second_code >= 0) {
        const int c = g_second_code;
        g_second_code = -1;
        return c;
    }
    // No line editing and no echo while waiting; Ctrl+C is a key.
    HANDLE input = ConsoleInput();
    DWORD mode = 0;
    GetConsoleMode(input, &mode);
    SetConsoleMode(input, 0);
    int c = -1;                 // EOF when the console cannot be read
    INPUT_RECORD event;
    DWORD count = 0;
    int second = -1;
    while (ReadConsoleInputA(input, &event, 1, &count) && count == 1) {
        if (!IsKey(event, &second))
            continue;
        const KEY_EVENT_RECORD &key = event.Event.KeyEvent;
        if (key.uChar.AsciiChar != 0) {
            c = (unsigned char)key.uChar.AsciiChar;
        } else {
            c = ExtendedCode(key, &second);
            g_second_code = second;
        }
        break;
    }
    SetConsoleMode(input, mode);
    return c;
}

struct Replacement {
    const char *name;
    int(__cdecl *function)();
};

const Replacement kReplacements[] = {{"_kbhit", KeyWaiting}, {"_getch", ReadKey}};

// Points the program's imports named in kReplacements at ours, whichever
// library they come from; returns how many it changed.
int ReplaceImports()
{
    BYTE *base = reinterpret_cast<BYTE *>(GetModuleHandleW(nullptr));
    const auto *dos = reinterpret_cast<IMAGE_DOS_HEADER *>(base);
    const auto *nt = reinterpret_cast<IMAGE_NT_HEADERS *>(base + dos->e_lfanew);
    const IMAGE_DATA_DIRECTORY &imports = nt->OptionalHeader.DataDirectory[IMAGE_DIRECTORY_ENTRY_IMPORT];
    if (imports.VirtualAddress == 0)
        return 0;
    int replaced = 0;
    for (auto *library = reinterpret_cast<IMAGE_IMPORT_DESCRIPTOR *>(base + imports.VirtualAddress);
         library->Name != 0; library++) {
        // The names are in the lookup table; the address table beside it
        // holds what the loader resolved them to.
        if (library->OriginalFirstThunk == 0)
            continue;
        auto *name = reinterpret_cast<IMAGE_THUNK_DATA *>(base + library->OriginalFirstThunk);
        auto *address = reinterpret_cast<IMAGE_THUNK_DATA *>(base + library->FirstThunk);
        for (; name->u1.AddressOfData != 0; name++, address++) {
            if (IMAGE_SNAP_BY_ORDINAL(name->u1.Ordinal))
                continue;
            const auto *by_name = reinterpret_cast<IMAGE_IMPORT_BY_NAME *>(base + name->u1.AddressOfData);
            for (const Replacement &r : kReplacements) {
                if (strcmp(reinterpret_cast<const char *>(by_name->Name), r.name) != 0)
                    continue;
                DWORD protection;
                VirtualProtect(&address->u1.Function, sizeof address->u1.Function, PAGE_READWRITE, &protection);
                address->u1.Function = reinterpret_cast<ULONG_PTR>(r.function);
                VirtualProtect(&address->u1.Function, sizeof address->u1.Function, protection, &protection);
                replaced++;
            }
        }
    }
    return replaced;
}

}  // namespace

// Refuses to load when the program imports neither function: the driver
// then reports that the shim did nothing.
extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID)
{
    if (reason != DLL_PROCESS_ATTACH)
        return TRUE;
    DisableThreadLibraryCalls(instance);
    return ReplaceImports() > 0;
}
