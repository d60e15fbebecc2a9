// SPDX-License-Identifier: GPL-3.0-or-later
// The sanitizer build's leak check at exit, which every test process and
// every program the tests start goes through.
#include <gtest/gtest.h>

#if defined(__SANITIZE_ADDRESS__)
#include <sanitizer/lsan_interface.h>

#include <condition_variable>
#include <cstdint>
#include <dlfcn.h>
#include <mutex>
#include <thread>
#include <unistd.h>
#include <vector>
#endif

// A block of dynamic TLS that starts 16 bytes into a page, as one of the GL
// driver's does now and then by chance, leaves the leak check whole (the
// runtime once took such a block for an old glibc's and scanned the garbage
// before it, and the check's tracer died with signal 11). The child places
// the block on purpose: on a thread of its own it takes 32-byte blocks
// until the allocator's next one would start a page, then the block's
// thread-local is first used there, so that the thread's block is that next
// one; a thread that missed ends and another tries. With the block in place
// and its thread alive, the child runs the leak check and ends with 0 only
// if the check came back.
TEST(LeakCheck, ADynamicTlsBlockAtAPagesSixteenthByteLeavesTheCheckWhole)
{
#if !defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "only the sanitizer build checks for leaks";
#else
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    const auto placeAndCheck = []
    {
        void* const module = dlopen(VALDORAN_DYNAMIC_TLS_MODULE, RTLD_NOW);
        if (module == nullptr)
        {
            _exit(2);
        }
        const auto block = reinterpret_cast<char* (*)()>(dlsym(module, "valdoran_dynamic_tls_block"));
        constexpr uintptr_t Page = 4096;
        constexpr uintptr_t Header = 16; // before each block the allocator hands out
        constexpr uintptr_t Chunk = 48;  // a 32-byte block with its header
        std::mutex lock;
        std::condition_variable placed;
        bool found = false;
        std::vector<std::thread> holders;
        for (int attempt = 0; attempt < 50 && !found; ++attempt)
        {
            bool tried = false;
            holders.emplace_back(
                [&]
                {
                    std::vector<void*> taken;
                    for (int n = 0; n < 100000; ++n)
                    {
                        char* const taking = new char[32];
                        taken.push_back(taking);
                        if ((reinterpret_cast<uintptr_t>(taking) - Header + Chunk) % Page == 0)
                        {
                            break;
                        }
                    }
                    const bool here = reinterpret_cast<uintptr_t>(block()) % Page == Header;
                    for (void* taking : taken)
                    {
                        delete[] static_cast<char*>(taking);
                    }
                    std::unique_lock<std::mutex> held(lock);
                    found = here;
                    tried = true;
                    placed.notify_all();
                    // The block is scanned only while its thread lives: the
                    // thread that placed it waits until the process ends.
                    placed.wait(held, [&] { return !here; });
                });
            std::unique_lock<std::mutex> held(lock);
            placed.wait(held, [&] { return tried; });
        }
        if (!found)
        {
            _exit(3);
        }
        __lsan_do_recoverable_leak_check();
        _exit(0);
    };
    EXPECT_EXIT(placeAndCheck(), ::testing::ExitedWithCode(0), "")
        << "2: the library did not load; 3: no block could be placed at a page's 16th byte";
#endif
}
