// The engine's entry points for the page's worker, as plain C functions. The
// figures of an evaluation come back as records in the module's memory (see
// tuner_api.h), which the worker reads in place: tunerEvaluate answers with
// the address of four words, the numbers' address and count and the text's
// address and length, valid until the next call. The values go in through
// tunerValues(), SETTING_COUNT words the worker fills first. The opened
// file's answer, the layout and a saved file are JSON text, asked once each.
#include <emscripten/emscripten.h>

#include <cstdint>
#include <string>
#include <string_view>

#include "tuner/tuner_api.h"

namespace {

std::string answer;
sim::TunerRecords records;
std::int32_t values[SETTING_COUNT];
std::uint32_t where[4];

std::uint32_t address(const void* pointer) {
    return static_cast<std::uint32_t>(reinterpret_cast<std::uintptr_t>(pointer));
}

// Where the records lie, for the worker to read them in place.
const std::uint32_t* placed() {
    where[0] = address(records.numbers.data());
    where[1] = static_cast<std::uint32_t>(records.numbers.size());
    where[2] = address(records.text.data());
    where[3] = static_cast<std::uint32_t>(records.text.size());
    return where;
}

}  // namespace

extern "C" {

EMSCRIPTEN_KEEPALIVE const char* tunerLayout() {
    answer = sim::tunerLayoutJson();
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* tunerOpen(const char* bytes, int length) {
    sim::openedFileRecords(std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0), records);
    return placed();
}

// The check of an opened file as the tool's JSON document, {"settings": ...,
// "check": the check's report}, for the lines it no longer reads: the
// records of tunerOpen carry each finding but not what follows from it (the
// keys under a header that lacks its "]", say), which the page shows on the
// fields those lines concern. Asked only of a file with a finding of that
// kind, so most files are checked once.
EMSCRIPTEN_KEEPALIVE const char* tunerOpenedCheck(const char* bytes, int length) {
    answer = sim::openedFileJson("/tuner", std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0));
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE std::int32_t* tunerValues() { return values; }

// The file a Save writes for the values in tunerValues(): the opened file's
// `bytes` edited, or with `length` below 0 (no file opened) the shipped layout;
// JSON text, as tunerLayout's.
EMSCRIPTEN_KEEPALIVE const char* tunerSave(const char* bytes, int length) {
    answer = sim::savedFileJson(length >= 0, std::string_view(bytes, length > 0 ? static_cast<std::size_t>(length) : 0),
                                values);
    return answer.c_str();
}

EMSCRIPTEN_KEEPALIVE const std::uint32_t* tunerEvaluate(int set, int sessions, int hours, int seed) {
    sim::TunerPreviewOptions options;
    options.sessions = sessions < 1 ? 1 : sessions;
    options.hours = hours < 1 ? 1 : hours;
    options.seed = static_cast<std::uint32_t>(seed);
    sim::evaluationRecords(set, values, options, records);
    return placed();
}
}
