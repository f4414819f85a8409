// The program's entry point on Linux: the arguments as the shell passed
// them.
#include "compare/compare.h"

int main(int argc, char **argv)
{
    return PairvexMain(argc, argv);
}
