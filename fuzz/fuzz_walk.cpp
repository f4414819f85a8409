// Any argument vector through the command-line walk and the comparison, on
// the fake platform: no crash, no write outside a buffer, and no exit code
// but 0, 1, 2, 3 or 255.
//
// Input: one byte of settings, eight bytes of file attributes, then the
// arguments separated by NUL bytes.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "compare/compare.h"
#include "console/console.h"
#include "platform/fake/fake_platform.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 9)
        return 0;
    ResetConsoleState();
    Fake<FakeFiles> files;
    Fake<FakeConventions> conventions;
    Fake<FakeOutput> output;
    Fake<FakeScreen> screen;
    Fake<FakeKeyboard> keyboard;
    Fake<FakeTitle> title;
    Fake<FakeConsoleApi> console_api;
    Fake<FakeWindow> window;
    conventions.slash_names_are_files = data[0] & 1;
    screen.readable = (data[0] & 2) != 0;
    files.zone_west = (int8_t)data[1] * 900;
    files.entries["a"] = FakeEntry(1900 + data[2], 1 + data[3] % 12, 1 + data[4] % 28,
                                   data[5] % 24, 0, 0, (uint64_t)data[6] << (data[7] % 64));
    if (data[0] & 4)
        files.entries["a"].write_time = kPlatNoDate;  // unreadable
    files.entries["b"] = FakeEntry(2000, 1, 1, 0, 0, data[8] % 60, data[6]);
    files.entries["*"] = files.entries["a"];
    keyboard.TypeLater({kScreenEsc});  // the help, when shown, is left at once

    // Arguments, each in a block of its own size so overruns are seen.
    std::vector<std::vector<char>> args(1, std::vector<char>{'p', '\0'});
    std::vector<char> current;
    for (size_t i = 9; i < size; i++) {
        if (data[i] == 0) {
            current.push_back('\0');
            args.push_back(current);
            current.clear();
        } else {
            current.push_back((char)data[i]);
        }
    }
    current.push_back('\0');
    args.push_back(current);
    std::vector<char *> argv;
    for (auto &a : args)
        argv.push_back(a.data());
    argv.push_back(nullptr);

    const int code = PairvexMain((int)args.size(), argv.data());
    if (code != 0 && code != 1 && code != 2 && code != 3 && code != 255)
        __builtin_trap();
    return 0;
}
