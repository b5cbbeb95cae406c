// The six functions that the script loader, ScriptHookRDR2.dll, offers a plug-in:
// register and unregister the script, wait, and the three-step call of a game
// function by its 64-bit hash. Everything the plug-in does in the game goes
// through these declarations.
//
// On Windows they are imports from ScriptHookRDR2.dll under the names a Visual
// C++ plug-in imports. Visual C++ decorates these plain C++ declarations to
// exactly those names by itself; GCC (MinGW) is given them as assembler labels.
// Elsewhere the simulated host defines them, with stand-ins for the Windows types.
#pragma once

#include <cstdint>

#ifdef _WIN32
#include <windows.h>
#else
// NOLINTNEXTLINE(bugprone-reserved-identifier): Windows' own name for the type, so the two agree
struct HINSTANCE__;
using HINSTANCE = HINSTANCE__*;
using HMODULE = HINSTANCE;
using BOOL = int;
using DWORD = std::uint32_t;
using UINT64 = std::uint64_t;
using LPVOID = void*;
#define WINAPI
#define TRUE 1
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
#endif

// Visual C++ imports through the import table directly. GCC is given the
// decorated names as assembler labels, quoted because of their '?' and '@',
// and reaches them through the import library's stubs.
#if defined(_WIN32) && defined(_MSC_VER)
#define LOADER_API __declspec(dllimport)
#else
#define LOADER_API
#endif

#if defined(_WIN32) && defined(__GNUC__)
#define LOADER_NAME(decorated) __asm__("\"" decorated "\"")
#else
#define LOADER_NAME(decorated)
#endif

LOADER_API void scriptRegister(HMODULE module, void (*script)())
    LOADER_NAME("?scriptRegister@@YAXPEAUHINSTANCE__@@P6AXXZ@Z");
LOADER_API void scriptUnregister(HMODULE module) LOADER_NAME("?scriptUnregister@@YAXPEAUHINSTANCE__@@@Z");
// Suspends the script fiber for at least `ms` milliseconds; 0 means until the next frame.
LOADER_API void scriptWait(DWORD ms) LOADER_NAME("?scriptWait@@YAXK@Z");
LOADER_API void nativeInit(UINT64 hash) LOADER_NAME("?nativeInit@@YAX_K@Z");
LOADER_API void nativePush64(UINT64 argument) LOADER_NAME("?nativePush64@@YAX_K@Z");
// Runs the game function at once; the result slot stays readable until the next nativeInit.
LOADER_API UINT64* nativeCall() LOADER_NAME("?nativeCall@@YAPEA_KXZ");
