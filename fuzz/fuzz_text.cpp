// The text routines on any bytes: results stay within the text, copies
// within their limits.
//
// Input: a limit byte, a character byte, then the text.
#include <stddef.h>
#include <stdint.h>
#include <string.h>

#include <vector>

#include "console/text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    if (size < 2)
        return 0;
    const int32_t limit = (int32_t)data[0] * 2 - 20;  // -20 .. 490
    const char c = (char)data[1];
    std::vector<char> text(data + 2, data + size);
    text.push_back('\0');
    const size_t length = strlen(text.data());

    const int32_t first = FindFirstChar(text.data(), c);
    if (first < 0 || (size_t)first > length || (first > 0 && text[(size_t)first - 1] != c))
        __builtin_trap();

    std::vector<char> dest((size_t)(limit > 0 ? limit : 0) + 1);
    CopyBounded(dest.data(), text.data(), limit);
    if (strlen(dest.data()) > (size_t)(limit > 0 ? limit : 0))
        __builtin_trap();

    // The text's first half trimmed by its second half as the set.
    std::vector<char> trimmed(text.begin(), text.begin() + (long)(length / 2));
    trimmed.push_back('\0');
    const size_t before = strlen(trimmed.data());
    TrimRight(trimmed.data(), text.data() + length / 2);
    if (strlen(trimmed.data()) > before)
        __builtin_trap();
    return 0;
}
