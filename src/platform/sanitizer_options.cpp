// SPDX-License-Identifier: GPL-3.0-or-later
// The sanitizer build's own defaults, compiled into every program and test
// binary of that build (and only of that build); ASAN_OPTIONS still adds to
// them and overrides them.
//
// intercept_tls_get_addr=0: the runtime of GCC 12 (as of GCC 13 and LLVM 16)
// follows each new block of a thread's dynamic TLS through __tls_get_addr,
// and takes a block that starts 16 bytes into a page for glibc 2.19's
// layout, reading the two words before it as the block's start and size.
// Since glibc 2.25 no such header is there: for a block that lands at that
// offset by chance the two words are whatever lay before it, and the leak
// check at exit scans that "range", so that LeakSanitizer's tracer dies
// with "Tracer caught signal 11" after every test of the process passed.
// Where a block lands depends on everything allocated before it, so it
// showed in whole shuffled runs of the tests and in programs they started,
// not in a test run alone. Without the interception the dynamic TLS blocks
// (those of shared libraries loaded at run time: the GL driver, the
// toolkits, the sound server's client) are not scanned for pointers; the
// program's own thread-locals are static TLS, which the leak check still
// reads.
extern "C" const char* __asan_default_options()
{
    return "intercept_tls_get_addr=0";
}
