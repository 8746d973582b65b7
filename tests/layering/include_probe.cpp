// Compiled with one core library's flags and one header of the layering table
// (tests/layering/CMakeLists.txt); a forbidden header must stop the compiler here.
#include KINORU_PROBED_HEADER

int layeringProbe()
{
    return 0;
}
