// One wrapper per game function the plug-in calls, each a single call by hash
// through the loader: nativeInit with the hash, one nativePush64 per argument
// in order, nativeCall, and the result read from the returned slot before
// anything else calls the game. Handles, counts and durations are signed
// 32-bit as the game gives and takes them.
//
// They are defined here, inline, because a frame is little else than these
// calls: as out-of-line functions they cost a frame twice what the loader's
// calls themselves cost, and inlined the wrappers cost next to nothing.
#pragma once

#include <cstdint>

#include "runtime/loader.h"

// The record playAmbientSpeech takes by address: eight 8-byte slots, the
// addresses of the line and voice names first, then six 32-bit integers, each
// in the low four bytes of its slot.
struct SpeechParams {
    std::uint64_t slot[8];
};

// How a value fills its 64-bit argument slot matters to the game: a 32-bit
// integer goes zero-extended (negative values too), a float as its IEEE bit
// pattern in the low half, a text or record as its address. Results are
// signed 32-bit values in the slot's low four bytes; whatever the upper four
// hold is not part of the answer.
namespace slot {
inline UINT64 zeroExtended(std::int32_t value) { return static_cast<std::uint32_t>(value); }
inline UINT64 zeroExtended(std::uint32_t value) { return value; }
inline UINT64 signExtended(std::int32_t value) { return static_cast<UINT64>(static_cast<std::int64_t>(value)); }
// The compiler's own bit cast, which std::bit_cast rests on: the libc++ of
// Debian's emscripten (the page's build) does not have std::bit_cast yet.
inline UINT64 floatBits(float value) { return __builtin_bit_cast(std::uint32_t, value); }
inline UINT64 address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }
inline std::int32_t low32(const UINT64* result) {
    return static_cast<std::int32_t>(static_cast<std::uint32_t>(*result));
}
}  // namespace slot

inline std::int32_t playerPed() {
    nativeInit(0x096275889B8E0EE0);
    return slot::low32(nativeCall());
}

inline std::uint32_t hashOfName(const char* name) {
    nativeInit(0xFD340785ADF8CFB7);
    nativePush64(slot::address(name));
    return static_cast<std::uint32_t>(slot::low32(nativeCall()));
}

inline std::int32_t randomIntInRange(std::int32_t lower, std::int32_t upper) {
    nativeInit(0xD53343AA4FB7DD28);
    nativePush64(slot::zeroExtended(lower));
    nativePush64(slot::zeroExtended(upper));
    return slot::low32(nativeCall());
}

inline void fadeOutScreen(std::int32_t ms) {
    nativeInit(0x40C719A5E410B9E4);
    nativePush64(slot::zeroExtended(ms));
    nativeCall();
}

inline void fadeInScreen(std::int32_t ms) {
    nativeInit(0x6A053CF596F67DF7);
    nativePush64(slot::zeroExtended(ms));
    nativeCall();
}

inline void playAmbientSpeech(std::int32_t ped, const SpeechParams* params) {
    nativeInit(0x8E04FEDD28D42462);
    nativePush64(slot::zeroExtended(ped));
    nativePush64(slot::address(params));
    nativeCall();
}

inline std::int32_t timerA() {
    nativeInit(0x83666F9FB8FEBD4B);
    return slot::low32(nativeCall());
}

inline void setTimerA(std::int32_t ms) {
    nativeInit(0xC1B1E9A034A63A62);
    nativePush64(slot::zeroExtended(ms));
    nativeCall();
}

inline bool isGlobalBusyA() {
    nativeInit(0xB15CD1CF58771DE1);
    return slot::low32(nativeCall()) != 0;
}

inline bool isGlobalBusyB() {
    nativeInit(0xF4D8BCD052E7EA1B);
    return slot::low32(nativeCall()) != 0;
}

inline bool isScreenEffectRunning(const char* effect) {
    nativeInit(0x4A123E85D7C4CA0B);
    nativePush64(slot::address(effect));
    return slot::low32(nativeCall()) != 0;
}

// The only call whose handle goes sign-extended into its 64-bit slot.
inline bool isPedBusyA(std::int32_t ped, std::int32_t option) {
    nativeInit(0xAA135F9482C82CC3);
    nativePush64(slot::signExtended(ped));
    nativePush64(slot::zeroExtended(option));
    return slot::low32(nativeCall()) != 0;
}

inline bool isPedBusyB(std::int32_t ped) {
    nativeInit(0x57AB4A3080F85143);
    nativePush64(slot::zeroExtended(ped));
    return slot::low32(nativeCall()) != 0;
}

// The one result read whole: all 64 bits go on to hasNamedState.
inline std::uint64_t pedStateContext(std::int32_t ped) {
    nativeInit(0x717E4D1F2048376D);
    nativePush64(slot::zeroExtended(ped));
    return *nativeCall();
}

inline bool hasNamedState(std::uint64_t context, const char* state) {
    nativeInit(0xD3852F22AB713A1F);
    nativePush64(context);
    nativePush64(slot::address(state));
    return slot::low32(nativeCall()) != 0;
}

inline bool isPedInCombat(std::int32_t ped, std::int32_t option) {
    nativeInit(0x4859F1FC66A6278E);
    nativePush64(slot::zeroExtended(ped));
    nativePush64(slot::zeroExtended(option));
    return slot::low32(nativeCall()) != 0;
}

inline bool isPedInMeleeCombat(std::int32_t ped) {
    nativeInit(0x4E209B2C1EAD5159);
    nativePush64(slot::zeroExtended(ped));
    return slot::low32(nativeCall()) != 0;
}

inline std::int32_t getCoreValue(std::int32_t ped, std::int32_t core) {
    nativeInit(0x36731AC041289BB1);
    nativePush64(slot::zeroExtended(ped));
    nativePush64(slot::zeroExtended(core));
    return slot::low32(nativeCall());
}

inline void setCoreValue(std::int32_t ped, std::int32_t core, std::int32_t value) {
    nativeInit(0xC6258F41D86676E0);
    nativePush64(slot::zeroExtended(ped));
    nativePush64(slot::zeroExtended(core));
    nativePush64(slot::zeroExtended(value));
    nativeCall();
}

inline void ragdollPed(std::int32_t ped, std::int32_t minMs, std::int32_t maxMs, std::int32_t kind,
                       std::int32_t option1, std::int32_t option2, std::int32_t option3) {
    nativeInit(0xAE99FB955581844A);
    nativePush64(slot::zeroExtended(ped));
    nativePush64(slot::zeroExtended(minMs));
    nativePush64(slot::zeroExtended(maxMs));
    nativePush64(slot::zeroExtended(kind));
    nativePush64(slot::zeroExtended(option1));
    nativePush64(slot::zeroExtended(option2));
    nativePush64(slot::zeroExtended(option3));
    nativeCall();
}

inline void startScenarioInPlace(std::int32_t ped, std::uint32_t scenario, std::int32_t durationMs,
                                 std::int32_t option1, std::int32_t option2, float rate, std::int32_t option3) {
    nativeInit(0x524B54361229154F);
    nativePush64(slot::zeroExtended(ped));
    nativePush64(slot::zeroExtended(scenario));
    nativePush64(slot::zeroExtended(durationMs));
    nativePush64(slot::zeroExtended(option1));
    nativePush64(slot::zeroExtended(option2));
    nativePush64(slot::floatBits(rate));
    nativePush64(slot::zeroExtended(option3));
    nativeCall();
}

inline void pedPostScenario(std::int32_t ped) {
    nativeInit(0xA3A9299C4F2ADB98);
    nativePush64(slot::zeroExtended(ped));
    nativeCall();
}

inline std::int32_t clockHours() {
    nativeInit(0xC82CF208C2B19199);
    return slot::low32(nativeCall());
}

inline std::int32_t clockMinutes() {
    nativeInit(0x4E162231B823DBBF);
    return slot::low32(nativeCall());
}

inline std::int32_t clockSeconds() {
    nativeInit(0xB6101ABE62B5F080);
    return slot::low32(nativeCall());
}

inline void setClockTime(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    nativeInit(0x3A52C59FFB2DEED8);
    nativePush64(slot::zeroExtended(hours));
    nativePush64(slot::zeroExtended(minutes));
    nativePush64(slot::zeroExtended(seconds));
    nativeCall();
}

inline bool isPedUsingScenario(std::int32_t ped, std::uint32_t scenario) {
    nativeInit(0x34D6AC1157C8226C);
    nativePush64(slot::zeroExtended(ped));
    nativePush64(slot::zeroExtended(scenario));
    return slot::low32(nativeCall()) != 0;
}

inline std::int32_t pedScenarioState(std::int32_t ped, std::int32_t option) {
    nativeInit(0xDF7993356F52359A);
    nativePush64(slot::zeroExtended(ped));
    nativePush64(slot::zeroExtended(option));
    return slot::low32(nativeCall());
}
