// The terminal's key decoder on any bytes: every sequence is some key.
#include <stddef.h>
#include <stdint.h>

#include "platform/posix/keys.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    const int length = size < kKeySequenceMax ? (int)size : kKeySequenceMax;
    const ScreenKey key = DecodeKey(data, length);
    if (key < kScreenOther || key > kScreenPgDn)
        __builtin_trap();
    // Only a lone ESC is Esc, or one followed by the ESC of the next key.
    if (key == kScreenEsc && !(data[0] == 0x1b && (length == 1 || data[1] == 0x1b)))
        __builtin_trap();
    return 0;
}
