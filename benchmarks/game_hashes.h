// The hashes of the game functions that the measured frames call, written out
// a second time, apart from the plug-in's wrappers: the hand-written baseline
// issues its calls with them and the trivial host answers by them, so the
// call-log check compares the wrappers against an independent copy.
#pragma once

#include <cstdint>

inline constexpr std::uint64_t HASH_PLAYER_PED = 0x096275889B8E0EE0;
inline constexpr std::uint64_t HASH_HASH_OF_NAME = 0xFD340785ADF8CFB7;
inline constexpr std::uint64_t HASH_RANDOM_INT_IN_RANGE = 0xD53343AA4FB7DD28;
inline constexpr std::uint64_t HASH_TIMER_A = 0x83666F9FB8FEBD4B;
inline constexpr std::uint64_t HASH_SET_TIMER_A = 0xC1B1E9A034A63A62;
inline constexpr std::uint64_t HASH_IS_GLOBAL_BUSY_A = 0xB15CD1CF58771DE1;
inline constexpr std::uint64_t HASH_IS_GLOBAL_BUSY_B = 0xF4D8BCD052E7EA1B;
inline constexpr std::uint64_t HASH_IS_SCREEN_EFFECT_RUNNING = 0x4A123E85D7C4CA0B;
inline constexpr std::uint64_t HASH_IS_PED_BUSY_A = 0xAA135F9482C82CC3;
inline constexpr std::uint64_t HASH_IS_PED_BUSY_B = 0x57AB4A3080F85143;
inline constexpr std::uint64_t HASH_PED_STATE_CONTEXT = 0x717E4D1F2048376D;
inline constexpr std::uint64_t HASH_HAS_NAMED_STATE = 0xD3852F22AB713A1F;
inline constexpr std::uint64_t HASH_IS_PED_IN_COMBAT = 0x4859F1FC66A6278E;
inline constexpr std::uint64_t HASH_IS_PED_IN_MELEE_COMBAT = 0x4E209B2C1EAD5159;
inline constexpr std::uint64_t HASH_GET_CORE_VALUE = 0x36731AC041289BB1;
inline constexpr std::uint64_t HASH_SET_CORE_VALUE = 0xC6258F41D86676E0;
inline constexpr std::uint64_t HASH_IS_PED_USING_SCENARIO = 0x34D6AC1157C8226C;
// The rest, for the lean host, which answers every call of a session.
inline constexpr std::uint64_t HASH_FADE_OUT_SCREEN = 0x40C719A5E410B9E4;
inline constexpr std::uint64_t HASH_FADE_IN_SCREEN = 0x6A053CF596F67DF7;
inline constexpr std::uint64_t HASH_PLAY_AMBIENT_SPEECH = 0x8E04FEDD28D42462;
inline constexpr std::uint64_t HASH_RAGDOLL_PED = 0xAE99FB955581844A;
inline constexpr std::uint64_t HASH_START_SCENARIO_IN_PLACE = 0x524B54361229154F;
inline constexpr std::uint64_t HASH_PED_POST_SCENARIO = 0xA3A9299C4F2ADB98;
inline constexpr std::uint64_t HASH_CLOCK_HOURS = 0xC82CF208C2B19199;
inline constexpr std::uint64_t HASH_CLOCK_MINUTES = 0x4E162231B823DBBF;
inline constexpr std::uint64_t HASH_CLOCK_SECONDS = 0xB6101ABE62B5F080;
inline constexpr std::uint64_t HASH_SET_CLOCK_TIME = 0x3A52C59FFB2DEED8;
inline constexpr std::uint64_t HASH_PED_SCENARIO_STATE = 0xDF7993356F52359A;
