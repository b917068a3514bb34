// The Ogg Vorbis library (Tremor) leaks a few bytes of a header it reads twice in one stream
// when it then refuses the stream inside ov_open_callbacks: the stream is cleared by the
// library itself, so nothing is left for us to free. The leak checker passes over allocations
// made inside that library, matched by its module (its functions carry no names the checker
// can read), so the fuzzer runs on past it. Our own allocations are never made inside it: the
// decoder's state and the byte source are allocated by our code, and the source's callbacks
// keep nothing beyond a call.
extern "C" const char* __lsan_default_suppressions()
{
    return "leak:libvorbisidec.so\n";
}
