// A stand-in for the Windows SDK's windows.h, for compiling the plug-in in
// Visual C++ mode on a machine without the SDK. It declares only what
// loader.h and the module entry use, and declares it as the SDK does for
// Visual C++, because these types decide the loader's decorated names:
// DWORD is unsigned long (K), UINT64 unsigned __int64 (_K), HMODULE a
// pointer to struct HINSTANCE__ (PEAUHINSTANCE__@@).
#pragma once

struct HINSTANCE__ {
    int unused;
};
typedef struct HINSTANCE__* HINSTANCE;
typedef HINSTANCE HMODULE;
typedef int BOOL;
typedef unsigned long DWORD;
typedef unsigned __int64 UINT64;
typedef void* LPVOID;

#define WINAPI __stdcall
#define TRUE 1
#define DLL_PROCESS_DETACH 0
#define DLL_PROCESS_ATTACH 1
#define DLL_THREAD_ATTACH 2
#define DLL_THREAD_DETACH 3
