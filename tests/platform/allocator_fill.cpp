// Under the address sanitizer a freed block waits in quarantine instead of going to the next caller, so what
// plantInFreedMemory() leaves never reaches a decoder. The sanitizer fills every block that it hands out with the same
// byte instead: here the whole block rather than its first 4 KiB, so that a picture shows each pixel that its reader
// left unwritten.
extern "C" const char* __asan_default_options()
{
    return "max_malloc_fill_size=2147483647";
}
