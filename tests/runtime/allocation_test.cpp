// Nothing is allocated on the heap per frame. The plug-in runs inside the
// game's frame, where a trip to the allocator can stall on a lock the game
// holds, so idle frames and minute steps must not allocate at all, with
// persistence off and on. This program replaces the global operator new
// family and, outside AddressSanitizer (which owns malloc itself), the C
// library's malloc family, so an allocation made anywhere while frames play
// on the trivial host is counted: by our code, the standard library or libc.
#include <gtest/gtest.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <new>
#include <ostream>
#include <string>

#include "frame_cases.h"
#include "settings/settings.h"
#include "tiredness/rules.h"
#include "tiredness/tick.h"
#include "tiredness/wake_state.h"

namespace {

// Counting is on only while the measured frames play: the test framework and
// the set-up allocate freely around them.
bool counting = false;
std::size_t newCount = 0;     // operator new, every form
std::size_t mallocCount = 0;  // malloc, calloc, realloc and the aligned forms

}  // namespace

#if defined(__SANITIZE_ADDRESS__)

namespace {
void* rawAllocate(std::size_t size) { return std::malloc(size); }
void* rawAlignedAllocate(std::size_t alignment, std::size_t size) {
    // aligned_alloc wants a size that is a multiple of the alignment.
    return std::aligned_alloc(alignment, (size + alignment - 1) / alignment * alignment);
}
void rawFree(void* pointer) { std::free(pointer); }
}  // namespace

#else

// glibc's own allocator under its internal names, so the replacements below
// can hand on to it (glibc supports replacing malloc this way).
extern "C" {
// NOLINTBEGIN(bugprone-reserved-identifier): glibc's own names for them
void* __libc_malloc(std::size_t size) noexcept;
void* __libc_calloc(std::size_t count, std::size_t size) noexcept;
void* __libc_realloc(void* pointer, std::size_t size) noexcept;
void* __libc_memalign(std::size_t alignment, std::size_t size) noexcept;
void __libc_free(void* pointer) noexcept;
// NOLINTEND(bugprone-reserved-identifier)
}

namespace {
void* rawAllocate(std::size_t size) { return __libc_malloc(size); }
void* rawAlignedAllocate(std::size_t alignment, std::size_t size) { return __libc_memalign(alignment, size); }
void rawFree(void* pointer) { __libc_free(pointer); }
void countMalloc() {
    if (counting)
        ++mallocCount;
}
}  // namespace

extern "C" {
void* malloc(std::size_t size) noexcept {
    countMalloc();
    return __libc_malloc(size);
}
void* calloc(std::size_t count, std::size_t size) noexcept {
    countMalloc();
    return __libc_calloc(count, size);
}
void* realloc(void* pointer, std::size_t size) noexcept {
    countMalloc();
    return __libc_realloc(pointer, size);
}
void free(void* pointer) noexcept { __libc_free(pointer); }
void* aligned_alloc(std::size_t alignment, std::size_t size) noexcept {
    countMalloc();
    return __libc_memalign(alignment, size);
}
void* memalign(std::size_t alignment, std::size_t size) noexcept {
    countMalloc();
    return __libc_memalign(alignment, size);
}
int posix_memalign(void** result, std::size_t alignment, std::size_t size) noexcept {
    countMalloc();
    if (alignment % sizeof(void*) != 0 || (alignment & (alignment - 1)) != 0)
        return EINVAL;
    void* pointer = __libc_memalign(alignment, size);
    if (pointer == nullptr)
        return ENOMEM;
    *result = pointer;
    return 0;
}
}

#endif

namespace {
void* countedNew(std::size_t size) {
    if (counting)
        ++newCount;
    if (void* pointer = rawAllocate(size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}
void* countedNew(std::size_t size, std::align_val_t alignment) {
    if (counting)
        ++newCount;
    if (void* pointer = rawAlignedAllocate(static_cast<std::size_t>(alignment), size == 0 ? 1 : size))
        return pointer;
    throw std::bad_alloc();
}
}  // namespace

void* operator new(std::size_t size) { return countedNew(size); }
void* operator new[](std::size_t size) { return countedNew(size); }
void* operator new(std::size_t size, std::align_val_t alignment) { return countedNew(size, alignment); }
void* operator new[](std::size_t size, std::align_val_t alignment) { return countedNew(size, alignment); }
void* operator new(std::size_t size, const std::nothrow_t&) noexcept {
    try {
        return countedNew(size);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, const std::nothrow_t& tag) noexcept { return operator new(size, tag); }
void* operator new(std::size_t size, std::align_val_t alignment, const std::nothrow_t&) noexcept {
    try {
        return countedNew(size, alignment);
    } catch (const std::bad_alloc&) {
        return nullptr;
    }
}
void* operator new[](std::size_t size, std::align_val_t alignment, const std::nothrow_t& tag) noexcept {
    return operator new(size, alignment, tag);
}

void operator delete(void* pointer) noexcept { rawFree(pointer); }
void operator delete[](void* pointer) noexcept { rawFree(pointer); }
void operator delete(void* pointer, std::size_t) noexcept { rawFree(pointer); }
void operator delete[](void* pointer, std::size_t) noexcept { rawFree(pointer); }
void operator delete(void* pointer, std::align_val_t) noexcept { rawFree(pointer); }
void operator delete[](void* pointer, std::align_val_t) noexcept { rawFree(pointer); }
void operator delete(void* pointer, std::size_t, std::align_val_t) noexcept { rawFree(pointer); }
void operator delete[](void* pointer, std::size_t, std::align_val_t) noexcept { rawFree(pointer); }
void operator delete(void* pointer, const std::nothrow_t&) noexcept { rawFree(pointer); }
void operator delete[](void* pointer, const std::nothrow_t&) noexcept { rawFree(pointer); }
void operator delete(void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { rawFree(pointer); }
void operator delete[](void* pointer, std::align_val_t, const std::nothrow_t&) noexcept { rawFree(pointer); }

namespace {

struct AllocationCase {
    const char* frame;  // a FRAME_CASES name
    int frames;
    bool persistence;
};

// Ten thousand idle frames, about five and a half minutes of play, and a
// thousand minute steps of each kind.
const AllocationCase CASES[] = {
    {"IdleFrame", 10000, false},      {"IdleFrame", 10000, true},      {"QuietMinute", 1000, false},
    {"QuietMinute", 1000, true},      {"DrainMinute", 1000, false},    {"DrainMinute", 1000, true},
    {"BlinkMissMinute", 1000, false}, {"BlinkMissMinute", 1000, true}, {"GatesMissMinute", 1000, false},
    {"GatesMissMinute", 1000, true},
};

std::string caseName(const AllocationCase& allocationCase) {
    return std::string(allocationCase.frame) + (allocationCase.persistence ? "_PersistenceOn" : "_PersistenceOff");
}

void PrintTo(const AllocationCase& allocationCase, std::ostream* out) { *out << caseName(allocationCase); }

const FrameCase* findFrame(const char* name) {
    for (const FrameCase& frame : FRAME_CASES)
        if (std::string(frame.name) == name)
            return &frame;
    return nullptr;
}

class FrameAllocations : public ::testing::TestWithParam<AllocationCase> {
  protected:
    void SetUp() override {
        previousDirectory_ = std::filesystem::current_path();
        directory_ = std::filesystem::temp_directory_path() /
                     ("torporline-allocations-" + caseName(GetParam()) + "-" + std::to_string(::getpid()));
        std::filesystem::remove_all(directory_);
        std::filesystem::create_directories(directory_);
        std::filesystem::current_path(directory_);
        newCount = 0;
        mallocCount = 0;
    }

    void TearDown() override {
        counting = false;
        std::filesystem::current_path(previousDirectory_);
        std::error_code ignored;
        std::filesystem::remove_all(directory_, ignored);
    }

  private:
    std::filesystem::path previousDirectory_;
    std::filesystem::path directory_;
};

TEST_P(FrameAllocations, NoFrameAllocates) {
    const AllocationCase& allocationCase = GetParam();
    const FrameCase* frame = findFrame(allocationCase.frame);
    ASSERT_NE(frame, nullptr);
    prepareFrames(*frame);
    Settings.ENABLE_PERSISTENCE = allocationCase.persistence;

    // The one-time load of the state file belongs to a session's first frame,
    // not to every frame, so that frame plays before the count starts.
    restoreCount(*frame);
    onTick();

    counting = true;
    for (int i = 0; i < allocationCase.frames; ++i) {
        restoreCount(*frame);
        onTick();
    }
    counting = false;

    const bool minuteStep = frame->timerA >= MINUTE_MS;
    const bool saves = allocationCase.persistence && minuteStep;
    EXPECT_EQ(newCount, 0u) << "operator new calls in " << allocationCase.frames << " frames";
    // A save opens a file through the C library, and glibc allocates a FILE
    // on every fopen: the C library's own, once a minute beside the system
    // calls of the save, and not the module's, which the game runs on the
    // Windows C runtime. A save opens one file, unbuffered, so that one FILE
    // is all it may cost (a buffered stream would allocate its buffer too);
    // the same frames without persistence hold everything else to zero.
    const std::size_t fileOpens = saves ? static_cast<std::size_t>(allocationCase.frames) : 0;
    EXPECT_LE(mallocCount, fileOpens) << "malloc family calls in " << allocationCase.frames << " frames";

    // The frames were what they claim: a minute step saves the count it ends
    // with, one more than it started from, and an idle frame saves nothing.
    std::ifstream saved("Torporline.dat");
    const std::string content{std::istreambuf_iterator<char>(saved), std::istreambuf_iterator<char>()};
    if (saves)
        EXPECT_EQ(content, std::to_string(frame->minutesAwake + 1));
    else
        EXPECT_EQ(content, "");
}

INSTANTIATE_TEST_SUITE_P(TrivialHost, FrameAllocations, ::testing::ValuesIn(CASES),
                         [](const ::testing::TestParamInfo<AllocationCase>& param) { return caseName(param.param); });

}  // namespace
