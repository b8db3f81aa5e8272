// dotfont: tools for fonts drawn for dotasm.
#include "subcommands.h"

#include <cstdio>
#include <cstring>

int main(int argc, char **argv)
{
    if (argc >= 2 && std::strcmp(argv[1], "import") == 0)
        return run_import(argc - 1, argv + 1);
    std::fputs("Usage: dotfont import [options] SOURCE\n", stderr);
    return 2;
}
