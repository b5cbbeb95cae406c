// What the stand-in loader DLL forwards to: the runner's functions.
#pragma once

#include <windows.h>

struct LoaderHost {
    void (*registerScript)(HMODULE module, void (*script)());
    void (*unregisterScript)(HMODULE module);
    void (*wait)(DWORD ms);
    void (*beginCall)(UINT64 hash);
    void (*pushArgument)(UINT64 argument);
    UINT64* (*call)();
};
