// Run under node: in the page's build, the name-hash cache takes a text's
// address as proof of the text only for constant data. The page's figures
// arrive in time only while the plug-in's literals are proven; a writable
// text never may be, wherever it lives.
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>

#include "host/platform.h"

namespace {

char writableText[] = "WORLD_PLAYER_SLEEP_BEDROLL";
char zeroedText[32];
const char* const LITERAL = "WORLD_PLAYER_SLEEP_GROUND";
const char CONSTANT_ARRAY[] = "PROP_PLAYER_SLEEP_BED";

int failures = 0;

void expect(bool proven, bool wanted, const char* what) {
    if (proven != wanted) {
        std::printf("FAILED: %s is %s\n", what, proven ? "proven fixed" : "not proven fixed");
        ++failures;
    }
}

}  // namespace

int main() {
    char onStack[32];
    std::strcpy(onStack, LITERAL);
    std::strcpy(zeroedText, LITERAL);
    const std::unique_ptr<char[]> onHeap(new char[32]);
    std::strcpy(onHeap.get(), LITERAL);

    expect(sim::isReadOnlyModuleMemory(LITERAL, std::strlen(LITERAL) + 1), true, "a string literal");
    expect(sim::isReadOnlyModuleMemory(CONSTANT_ARRAY, sizeof CONSTANT_ARRAY), true, "a constant array");
    expect(sim::isReadOnlyModuleMemory(writableText, sizeof writableText), false, "a writable array");
    expect(sim::isReadOnlyModuleMemory(zeroedText, sizeof zeroedText), false, "a zeroed writable array");
    expect(sim::isReadOnlyModuleMemory(onStack, sizeof onStack), false, "a text on the stack");
    expect(sim::isReadOnlyModuleMemory(onHeap.get(), 32), false, "a text on the heap");
    expect(sim::isReadOnlyModuleMemory(LITERAL, 1 << 30), false, "a range running past the constant data");
    expect(sim::isReadOnlyModuleMemory(nullptr, 1), false, "the null address");
    std::printf("%s\n", failures == 0 ? "constant data proven, writable data not" : "the constant data check failed");
    return failures == 0 ? EXIT_SUCCESS : EXIT_FAILURE;
}
