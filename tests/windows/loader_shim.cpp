// Our stand-in for ScriptHookRDR2.dll in the Wine tests. Its .def file exports
// these six functions under the loader's decorated names, as the real one
// does, and each hands the call on to the test runner, which keeps the
// simulated world. No C++ object crosses between the modules: only plain calls.
#include "loader_host.h"

namespace {
LoaderHost host;
}

extern "C" {
__declspec(dllexport) void connectLoaderHost(const LoaderHost* runner) { host = *runner; }

void shimScriptRegister(HMODULE module, void (*script)()) { host.registerScript(module, script); }
void shimScriptUnregister(HMODULE module) { host.unregisterScript(module); }
void shimScriptWait(DWORD ms) { host.wait(ms); }
void shimNativeInit(UINT64 hash) { host.beginCall(hash); }
void shimNativePush64(UINT64 argument) { host.pushArgument(argument); }
UINT64* shimNativeCall() { return host.call(); }
}
