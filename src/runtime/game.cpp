// The game-function wrappers. Each is the loader's three-step call: nativeInit
// with the hash, one nativePush64 per argument in order, nativeCall, and the
// result read from the returned slot before anything else calls the game.
//
// How a value fills its 64-bit argument slot matters to the game: a 32-bit
// integer goes zero-extended (negative values too), a float as its IEEE bit
// pattern in the low half, a text or record as its address.
#include "runtime/game.h"

#include <bit>

#include "runtime/loader.h"

namespace {

// The cast to unsigned comes first because it clears the upper half: -1 becomes
// 0x00000000FFFFFFFF. Converting the signed value straight to UINT64 would fill the upper half
// with ones.
UINT64 zeroExtended(std::int32_t value) { return static_cast<std::uint32_t>(value); }
UINT64 zeroExtended(std::uint32_t value) { return value; }
// Copies the sign into the upper half: -1 becomes 0xFFFFFFFFFFFFFFFF. For zero and positive values
// the slot is the same as zeroExtended gives.
UINT64 signExtended(std::int32_t value) { return static_cast<UINT64>(static_cast<std::int64_t>(value)); }
// Keeps the bits instead of converting the number: 1.0f goes out as 0x3F800000, where a plain
// conversion would push 1.
UINT64 floatBits(float value) { return std::bit_cast<std::uint32_t>(value); }
// Nothing is copied here, so what the pointer refers to must stay alive at least until nativeCall
// returns.
UINT64 address(const void* pointer) { return reinterpret_cast<std::uintptr_t>(pointer); }

// Results are signed 32-bit values in the slot's low four bytes; whatever the
// upper four hold is not part of the answer.
std::int32_t low32(const UINT64* slot) { return static_cast<std::int32_t>(static_cast<std::uint32_t>(*slot)); }

}  // namespace

std::int32_t playerPed() {
    nativeInit(0x096275889B8E0EE0);
    return low32(nativeCall());
}

// low32 may turn a hash with its top bit set into a negative number; the cast back restores the
// same 32 bits, so 0xF0000000 comes out as 0xF0000000.
std::uint32_t hashOfName(const char* name) {
    nativeInit(0xFD340785ADF8CFB7);
    nativePush64(address(name));
    return static_cast<std::uint32_t>(low32(nativeCall()));
}

std::int32_t randomIntInRange(std::int32_t lower, std::int32_t upper) {
    nativeInit(0xD53343AA4FB7DD28);
    nativePush64(zeroExtended(lower));
    nativePush64(zeroExtended(upper));
    return low32(nativeCall());
}

// Hands over the duration and returns; there is no wait in here, so a caller that needs the fade
// finished has to wait for it itself.
void fadeOutScreen(std::int32_t ms) {
    nativeInit(0x40C719A5E410B9E4);
    nativePush64(zeroExtended(ms));
    nativeCall();
}

void fadeInScreen(std::int32_t ms) {
    nativeInit(0x6A053CF596F67DF7);
    nativePush64(zeroExtended(ms));
    nativeCall();
}

void playAmbientSpeech(std::int32_t ped, const SpeechParams* params) {
    nativeInit(0x8E04FEDD28D42462);
    nativePush64(zeroExtended(ped));
    nativePush64(address(params));
    nativeCall();
}

std::int32_t timerA() {
    nativeInit(0x83666F9FB8FEBD4B);
    return low32(nativeCall());
}

void setTimerA(std::int32_t ms) {
    nativeInit(0xC1B1E9A034A63A62);
    nativePush64(zeroExtended(ms));
    nativeCall();
}

// Any non-zero low half counts as true: a slot of 2 is true, while 0x0000000100000000 is false
// because low32 drops the upper half. The other yes-or-no wrappers decide the same way.
bool isGlobalBusyA() {
    nativeInit(0xB15CD1CF58771DE1);
    return low32(nativeCall()) != 0;
}

bool isGlobalBusyB() {
    nativeInit(0xF4D8BCD052E7EA1B);
    return low32(nativeCall()) != 0;
}

bool isScreenEffectRunning(const char* effect) {
    nativeInit(0x4A123E85D7C4CA0B);
    nativePush64(address(effect));
    return low32(nativeCall()) != 0;
}

bool isPedBusyA(std::int32_t ped, std::int32_t option) {
    nativeInit(0xAA135F9482C82CC3);
    nativePush64(signExtended(ped));
    nativePush64(zeroExtended(option));
    return low32(nativeCall()) != 0;
}

bool isPedBusyB(std::int32_t ped) {
    nativeInit(0x57AB4A3080F85143);
    nativePush64(zeroExtended(ped));
    return low32(nativeCall()) != 0;
}

// Returns the whole slot, unlike the low32 wrappers: cut to 32 bits, the simulated world's
// 0x00007FF6A0B1C2D3 would become 0xA0B1C2D3, and hasNamedState would ask about a different
// context.
std::uint64_t pedStateContext(std::int32_t ped) {
    nativeInit(0x717E4D1F2048376D);
    nativePush64(zeroExtended(ped));
    return *nativeCall();
}

bool hasNamedState(std::uint64_t context, const char* state) {
    nativeInit(0xD3852F22AB713A1F);
    // Already a full 64-bit value from pedStateContext, so it goes in without any widening.
    nativePush64(context);
    nativePush64(address(state));
    return low32(nativeCall()) != 0;
}

bool isPedInCombat(std::int32_t ped, std::int32_t option) {
    nativeInit(0x4859F1FC66A6278E);
    nativePush64(zeroExtended(ped));
    nativePush64(zeroExtended(option));
    return low32(nativeCall()) != 0;
}

bool isPedInMeleeCombat(std::int32_t ped) {
    nativeInit(0x4E209B2C1EAD5159);
    nativePush64(zeroExtended(ped));
    return low32(nativeCall()) != 0;
}

std::int32_t getCoreValue(std::int32_t ped, std::int32_t core) {
    nativeInit(0x36731AC041289BB1);
    nativePush64(zeroExtended(ped));
    nativePush64(zeroExtended(core));
    return low32(nativeCall());
}

// The value is not clamped here; keeping it in a core's range is up to the caller.
void setCoreValue(std::int32_t ped, std::int32_t core, std::int32_t value) {
    nativeInit(0xC6258F41D86676E0);
    nativePush64(zeroExtended(ped));
    nativePush64(zeroExtended(core));
    nativePush64(zeroExtended(value));
    nativeCall();
}

// Slots carry no type or name, so only the push order tells the game which number is which;
// swapping two of these would still compile.
void ragdollPed(std::int32_t ped, std::int32_t minMs, std::int32_t maxMs, std::int32_t kind,
                std::int32_t option1, std::int32_t option2, std::int32_t option3) {
    nativeInit(0xAE99FB955581844A);
    nativePush64(zeroExtended(ped));
    nativePush64(zeroExtended(minMs));
    nativePush64(zeroExtended(maxMs));
    nativePush64(zeroExtended(kind));
    nativePush64(zeroExtended(option1));
    nativePush64(zeroExtended(option2));
    nativePush64(zeroExtended(option3));
    nativeCall();
}

// The scenario goes in as a 32-bit name hash, not as text, and the rate is the one argument that
// needs floatBits.
void startScenarioInPlace(std::int32_t ped, std::uint32_t scenario, std::int32_t durationMs,
                          std::int32_t option1, std::int32_t option2, float rate, std::int32_t option3) {
    nativeInit(0x524B54361229154F);
    nativePush64(zeroExtended(ped));
    nativePush64(zeroExtended(scenario));
    nativePush64(zeroExtended(durationMs));
    nativePush64(zeroExtended(option1));
    nativePush64(zeroExtended(option2));
    nativePush64(floatBits(rate));
    nativePush64(zeroExtended(option3));
    nativeCall();
}

void pedPostScenario(std::int32_t ped) {
    nativeInit(0xA3A9299C4F2ADB98);
    nativePush64(zeroExtended(ped));
    nativeCall();
}

// Hours, minutes and seconds are three separate calls. Read them without a wait in between, or the
// clock may move on: 8 read at 8:59 and 0 read at 9:00 would combine to 8:00.
std::int32_t clockHours() {
    nativeInit(0xC82CF208C2B19199);
    return low32(nativeCall());
}

std::int32_t clockMinutes() {
    nativeInit(0x4E162231B823DBBF);
    return low32(nativeCall());
}

std::int32_t clockSeconds() {
    nativeInit(0xB6101ABE62B5F080);
    return low32(nativeCall());
}

// The parts are passed on as they are, with no carry: 75 minutes is not turned into an hour and
// 15, so the caller works out the rollover first.
void setClockTime(std::int32_t hours, std::int32_t minutes, std::int32_t seconds) {
    nativeInit(0x3A52C59FFB2DEED8);
    nativePush64(zeroExtended(hours));
    nativePush64(zeroExtended(minutes));
    nativePush64(zeroExtended(seconds));
    nativeCall();
}

bool isPedUsingScenario(std::int32_t ped, std::uint32_t scenario) {
    nativeInit(0x34D6AC1157C8226C);
    nativePush64(zeroExtended(ped));
    nativePush64(zeroExtended(scenario));
    return low32(nativeCall()) != 0;
}

// The answer is signed: a low half of 0xFFFFFFFF reads as -1, which is the simulated world's
// starting state.
std::int32_t pedScenarioState(std::int32_t ped, std::int32_t option) {
    nativeInit(0xDF7993356F52359A);
    nativePush64(zeroExtended(ped));
    nativePush64(zeroExtended(option));
    return low32(nativeCall());
}
