// One wrapper per game function the plug-in calls, each a single call by hash
// through the loader. Handles, counts and durations are signed 32-bit as the
// game gives and takes them.
#pragma once

#include <cstdint>

// The record playAmbientSpeech takes by address: eight 8-byte slots, the
// addresses of the line and voice names first, then six 32-bit integers, each
// in the low four bytes of its slot.
struct SpeechParams {
    std::uint64_t slot[8];
};

std::int32_t playerPed();
std::uint32_t hashOfName(const char* name);
std::int32_t randomIntInRange(std::int32_t lower, std::int32_t upper);
void fadeOutScreen(std::int32_t ms);
void fadeInScreen(std::int32_t ms);
void playAmbientSpeech(std::int32_t ped, const SpeechParams* params);
std::int32_t timerA();
void setTimerA(std::int32_t ms);
bool isGlobalBusyA();
bool isGlobalBusyB();
bool isScreenEffectRunning(const char* effect);
// The only call whose handle goes sign-extended into its 64-bit slot.
bool isPedBusyA(std::int32_t ped, std::int32_t option);
bool isPedBusyB(std::int32_t ped);
// The one result read whole: all 64 bits go on to hasNamedState.
std::uint64_t pedStateContext(std::int32_t ped);
bool hasNamedState(std::uint64_t context, const char* state);
bool isPedInCombat(std::int32_t ped, std::int32_t option);
bool isPedInMeleeCombat(std::int32_t ped);
std::int32_t getCoreValue(std::int32_t ped, std::int32_t core);
void setCoreValue(std::int32_t ped, std::int32_t core, std::int32_t value);
void ragdollPed(std::int32_t ped, std::int32_t minMs, std::int32_t maxMs, std::int32_t kind,
                std::int32_t option1, std::int32_t option2, std::int32_t option3);
void startScenarioInPlace(std::int32_t ped, std::uint32_t scenario, std::int32_t durationMs,
                          std::int32_t option1, std::int32_t option2, float rate, std::int32_t option3);
void pedPostScenario(std::int32_t ped);
std::int32_t clockHours();
std::int32_t clockMinutes();
std::int32_t clockSeconds();
void setClockTime(std::int32_t hours, std::int32_t minutes, std::int32_t seconds);
bool isPedUsingScenario(std::int32_t ped, std::uint32_t scenario);
std::int32_t pedScenarioState(std::int32_t ped, std::int32_t option);
