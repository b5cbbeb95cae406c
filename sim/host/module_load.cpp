// Loading and unloading the plug-in in-process, in the order Windows does it
// for the real module: module state at zero, global initialisers (the
// settings read), then DllMain.
#include <algorithm>
#include <fstream>

#include "runtime/loader.h"
#include "settings/settings.h"
#include "settings/windows_ini_rules.h"
#include "game/name_hashes.h"
#include "host/host.h"
#include "host/platform.h"
#include "tiredness/wake_state.h"

extern "C" BOOL WINAPI DllMain(HINSTANCE instance, DWORD reason, LPVOID reserved);

namespace sim {
namespace {
// Where a 64-bit Windows DLL is usually based; any non-null value would do,
// and where pointers are 32 bits wide (WebAssembly) a 32-bit DLL's base serves.
// NOLINTBEGIN(performance-no-int-to-ptr): a handle the loader gives, never dereferenced
HMODULE const MODULE_HANDLE =
    reinterpret_cast<HMODULE>(static_cast<std::uintptr_t>(sizeof(std::uintptr_t) >= 8 ? 0x180000000u : 0x10000000u));
// NOLINTEND(performance-no-int-to-ptr)

// The plug-in is linked into this program, so its literals lie in the
// program's read-only data, where no one can change them under the game's
// name-hash cache.
bool textIsFixed(const char* text, std::size_t length) { return isReadOnlyModuleMemory(text, length + 1); }
}  // namespace

bool fileFound(const std::string& path) {
    // Every system the simulator runs on takes '/' as well as the Windows '\\'.
    std::string portable = path;
    std::replace(portable.begin(), portable.end(), '\\', '/');
    return std::ifstream(portable).is_open();
}

namespace {
std::string asThePlugInNamesIt(const std::string& settingsFile) {
    const bool bareName = settingsFile.find_first_of("\\/") == std::string::npos;
    return bareName ? ".\\" + settingsFile : settingsFile;
}
}  // namespace

void loadSettingsNamed(const std::string& settingsFile) { loadSettingsFrom(asThePlugInNamesIt(settingsFile).c_str()); }

bool readSettingsNamed(const std::string& settingsFile, SettingsRecord& settings) {
    return readIniSettings(asThePlugInNamesIt(settingsFile).c_str(), settings);
}

namespace {
// As every load begins: the module's state at zero, and its literals, this
// program's, known to the game as fixed.
void beginLoad() {
    WakeState = {};
    nameHashes.textIsFixed = textIsFixed;
}
}  // namespace

void loadModule(const std::string& settingsFile) {
    beginLoad();
    loadSettingsNamed(settingsFile);
    DllMain(MODULE_HANDLE, DLL_PROCESS_ATTACH, nullptr);
}

void loadModuleWith(const SettingsRecord& settings) {
    beginLoad();
    Settings = settings;
    DllMain(MODULE_HANDLE, DLL_PROCESS_ATTACH, nullptr);
}

void unloadModule() { DllMain(MODULE_HANDLE, DLL_PROCESS_DETACH, nullptr); }

void runScript() {
    if (world.registeredScript == nullptr)
        return;
    try {
        world.registeredScript();
    } catch (const SessionEnd&) {
    }
}

}  // namespace sim
