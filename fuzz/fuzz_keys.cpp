// The terminal's key decoder and cursor-report scanner on any bytes.
#include <stddef.h>
#include <stdint.h>

#include "platform/posix/key_decoder.h"
#include "platform/posix/terminal.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t *data, size_t size)
{
    int codes[2];
    const int length = size < kKeySequenceMax ? (int)size : kKeySequenceMax;
    const int n = DecodeKeySequence(data, length, codes);
    if (n < 1 || n > 2 || codes[0] < 0 || codes[0] > 255)
        __builtin_trap();
    if (n == 2 && codes[0] != 0 && codes[0] != 224)
        __builtin_trap();

    // Every byte fed to the scanner comes out as a key or in a report.
    ReportScanner s;
    ReportScannerReset(&s);
    size_t spilled = 0;
    int reports = 0;
    for (size_t i = 0; i < size; i++) {
        reports += ReportScannerFeed(&s, data[i]);
        if (s.spill_count > (int)sizeof s.spill || s.held_count > (int)sizeof s.held)
            __builtin_trap();
        spilled += (size_t)s.spill_count;
        s.spill_count = 0;
    }
    ReportScannerGiveUp(&s);
    spilled += (size_t)s.spill_count;
    if (spilled > size || (reports == 0 && spilled != size))
        __builtin_trap();
    return 0;
}
