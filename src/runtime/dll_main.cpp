// The module entry. By the time Windows calls it for the process attach, the
// module's global initialisers have already read the settings, so the script
// registered here sees its final settings on its first frame.
//
// It runs under the Windows loader lock: it makes at most one call to the
// loader and does nothing else, no game call, no file, no thread.
#include "runtime/loader.h"
#include "runtime/script.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID /*reserved*/) {
    // Thread notifications are left on; they arrive here and are ignored.
    switch (reason) {
    case DLL_PROCESS_ATTACH:
        scriptRegister(instance, scriptMain);
        break;
    case DLL_PROCESS_DETACH:
        // Process exit and FreeLibrary alike: the loader must drop our script
        // before the module's code goes away.
        scriptUnregister(instance);
        break;
    default:
        break;
    }
    return TRUE;
}
