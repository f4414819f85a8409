// Waits, as Explorer does, for a program to tell every window that a
// setting changed (WM_SETTINGCHANGE sent to HWND_BROADCAST): Explorer then
// reads the environment again, and the consoles it opens get the new Path.
// The window is a top-level one, hidden (a message-only window gets no
// broadcast).  Writes "ready" once the window is there, then the text of
// each message ("Environment"), and ends with 0 at the first message whose
// text is NAME, or with 1 after SECONDS.
//
//   setting_change.exe NAME SECONDS
#include <windows.h>

#include <stdio.h>
#include <wchar.h>

namespace {

const wchar_t* g_name = L"";
bool g_seen = false;

LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wparam, LPARAM lparam)
{
    if (message == WM_SETTINGCHANGE) {
        const wchar_t* text = lparam ? reinterpret_cast<const wchar_t*>(lparam) : L"";
        printf("%ls\n", text);
        fflush(stdout);
        if (wcscmp(text, g_name) == 0) {
            g_seen = true;
            PostQuitMessage(0);
        }
        return 0;
    }
    if (message == WM_TIMER) {
        PostQuitMessage(1);
        return 0;
    }
    return DefWindowProcW(window, message, wparam, lparam);
}

}  // namespace

int wmain(int argc, wchar_t** argv)
{
    if (argc != 3) {
        fprintf(stderr, "usage: setting_change.exe NAME SECONDS\n");
        return 2;
    }
    g_name = argv[1];
    UINT seconds = static_cast<UINT>(_wtoi(argv[2]));
    WNDCLASSW window_class = {};
    window_class.lpfnWndProc = WindowProc;
    window_class.hInstance = GetModuleHandleW(nullptr);
    window_class.lpszClassName = L"PairvexSettingChange";
    if (!RegisterClassW(&window_class))
        return 2;
    HWND window = CreateWindowExW(0, window_class.lpszClassName, L"", WS_OVERLAPPED, 0, 0, 0, 0, nullptr,
                                  nullptr, window_class.hInstance, nullptr);
    if (!window || !SetTimer(window, 1, seconds * 1000, nullptr))
        return 2;
    printf("ready\n");
    fflush(stdout);
    MSG message;
    while (GetMessageW(&message, nullptr, 0, 0) > 0)
        DispatchMessageW(&message);
    return g_seen ? 0 : 1;
}
