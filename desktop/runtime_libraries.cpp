// Prints the table of libraries the program opens at run time, one
// "FILE PACKAGE" a line, for the package's test to compare with its Depends.
#include "common/RuntimeLibraries.h"

#include <cstdio>

int main()
{
    for (const kinoru::RuntimeLibrary& library : kinoru::kRuntimeLibraries)
        std::printf("%s %s\n", library.fileName, library.package);
    return 0;
}
