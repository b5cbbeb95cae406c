// The PE reader over any bytes, as a file in the game folder may hold them:
// it must answer without reading out of bounds (the sanitizers watch) or
// taking memory a header claims, and a version comes only from a module.
#include <cstddef>
#include <cstdint>
#include <string>

#include "host/windows_module.h"

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const sim::WindowsModule module = sim::readWindowsModule(std::string(reinterpret_cast<const char*>(data), size));
    if (module.hasVersion && !module.isModule)
        __builtin_trap();
    return 0;
}
