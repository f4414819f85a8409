/* The floor for a comparison: process start, one stat call a file and one
   digit. */
#include <sys/stat.h>
#include <unistd.h>

int main(int argc, char **argv)
{
    struct stat a, b;
    if (argc < 3)
        return 3;
    if (stat(argv[1], &a) != 0 || stat(argv[2], &b) != 0)
        return 3;
    const char digit = a.st_size == b.st_size ? '0' : a.st_size > b.st_size ? '1' : '2';
    write(1, &digit, 1);
    return digit - '0';
}
