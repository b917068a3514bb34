// The Ogg Vorbis library leaks the buffers of a header it reads twice in one stream (a few
// bytes per malformed file, inside the library, out of our reach); the leak checker passes
// over allocations made under that library function, so the fuzzer runs on past it.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:vorbis_synthesis_headerin\n";
}
