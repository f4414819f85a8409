// The program's entry point on Windows: the run-time library's arguments,
// with wildcards left unexpanded (see output-win32.cpp).
#include "compare/compare.h"

int main(int argc, char **argv)
{
    return PairvexMain(argc, argv);
}
