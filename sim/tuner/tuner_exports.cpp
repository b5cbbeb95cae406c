// The engine's entry points for the page's worker, as plain C functions over
// UTF-8 text: each answer stays valid until the next call. The files the
// engine reads live in the module's memory file system, under /tuner.
#include <emscripten/emscripten.h>

#include <sys/stat.h>

#include <string>

#include "tuner/tuner_api.h"

namespace {

const char* const FOLDER = "/tuner";
std::string answer;

void makeFolder() {
    static const bool made = mkdir(FOLDER, 0755) == 0;
    (void)made;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tunerOpen(const char* bytes, int length) {
    makeFolder();
    answer = sim::openedFileJson(FOLDER, std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0));
    return answer.c_str();
}

// `length` below 0: no file was opened, and the shipped layout is saved.
EMSCRIPTEN_KEEPALIVE const char* tunerSave(const char* bytes, int length, const char* values) {
    answer = sim::savedFileJson(length >= 0, std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0),
                                values);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const char* tunerEvaluate(const char* set, const char* values, int sessions, int hours, int seed) {
    makeFolder();
    sim::TunerPreviewOptions options;
    options.sessions = sessions < 1 ? 1 : sessions;
    options.hours = hours < 1 ? 1 : hours;
    options.seed = static_cast<std::uint32_t>(seed);
    answer = sim::evaluationJson(FOLDER, set, values, options);
    return answer.c_str();
}

}
