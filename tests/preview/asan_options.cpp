// The browser engine inside Qt WebEngine frees some of its own objects through a base of
// another size; that is the engine's, not ours, so this test program does not check it
// when built with AddressSanitizer (every other check stays).
extern "C" const char* __asan_default_options() { return "new_delete_type_mismatch=0"; }
