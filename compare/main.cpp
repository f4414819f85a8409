// Pairvex: compares two files by date, time, date and time, or size, and
// reports which is greater as text and as the exit code.
#include "compare/compare.h"
#include "platform/platform.h"

int main(int argc, char **argv)
{
    Options options;
    const char *file1;
    const char *file2;
    ParseCommandLine(argc, argv, &options, &file1, &file2);
    return CompareFiles(&options, file1, file2);
}
