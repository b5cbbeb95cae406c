// The check of an opened file as the tool's JSON document, for the lines it
// no longer reads: the worker's record of an opened file carries each
// finding but not what follows from it (the keys under a header that lacks
// its "]", say), which the page shows on the fields those lines concern. It
// is asked only of a file with a finding of that kind, so most files are checked once.
#include <emscripten/emscripten.h>

#include <string>
#include <string_view>

#include "tuner/tuner_api.h"

namespace {

std::string answer;

}  // namespace

extern "C" {

// {"settings": ..., "check": the check's report}: JSON text, valid until the next call.
EMSCRIPTEN_KEEPALIVE const char* tunerOpenedCheck(const char* bytes, int length) {
    answer = sim::openedFileJson("/tuner", std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0));
    return answer.c_str();
}
}
