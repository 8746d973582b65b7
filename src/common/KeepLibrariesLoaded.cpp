// Linked into the program and the test programs of sanitizer builds only.
// Libraries that desktop code loads and unloads again (sound output plugins,
// GL drivers) stay loaded, so that a leak report can name the library it comes
// from and the reviewed suppressions can match it, and memory such a library
// keeps from its own data stays reachable.
extern "C" int dlclose(void*)
{
    return 0;
}
