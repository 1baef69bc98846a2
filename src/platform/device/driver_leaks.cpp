// Tells the leak checker what belongs to the graphics driver, the font catalogue and the desktop's message bus, and not
// to this program.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)

// NOLINTBEGIN(bugprone-reserved-identifier, readability-identifier-naming)

// The catalogue refers to its memory by offsets, which the checker cannot follow. Where a display is set, the video
// system also talks to the desktop's message bus, and the bus library drops one of its read buffers.
extern "C" const char* __lsan_default_suppressions() {
    return "leak:libfontconfig.so\nleak:libEGL_mesa.so\nleak:_dri.so\nleak:libdbus-1.so\n";
}

extern "C" const char* __lsan_default_options() {
    return "print_suppressions=0";
}

// The software driver compiles shaders on the main thread, and its compiler's thread-local block is allocated there.
// The checker guesses that block's bounds from the word before it, which is heap bookkeeping, and its scan of the
// guessed range can crash the process after every test has passed. Not tracking such blocks avoids it; what they
// point to is the driver's.
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

// Once a driver is unloaded, its caches look leaked and its frames have no name to be suppressed by.
extern "C" int dlclose(void*) {
    return 0;
}

// NOLINTEND(bugprone-reserved-identifier, readability-identifier-naming)

#endif
#endif
