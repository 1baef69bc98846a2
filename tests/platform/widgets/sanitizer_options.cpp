// Keeps the leak checker from crashing at the end of a test run that drew widgets.
//
// The software graphics driver compiles shaders on the main thread, and its compiler's thread-local block is then
// allocated there. The checker guesses that block's bounds from the word before it, which is heap bookkeeping, and
// its scan of the guessed range crashes the process after every test has passed. Not tracking such blocks avoids it;
// what they point to is the driver's.
#if defined(__has_feature)
#if __has_feature(address_sanitizer)

// NOLINTNEXTLINE(bugprone-reserved-identifier, readability-identifier-naming)
extern "C" const char* __asan_default_options() {
    return "intercept_tls_get_addr=0";
}

#endif
#endif
