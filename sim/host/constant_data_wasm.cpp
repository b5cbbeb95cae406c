// The bounds of the page's constant data, for the name-hash cache. In
// WebAssembly the module's one memory is writable throughout, so no page
// protection proves a text; but a constant object is never written (the
// language forbids it), and the linker lays the memory out as all constant
// data (sections named .rodata...), then the writable data after it. This
// file is compiled without link-time optimisation and linked first: its
// .rodata begins the merged constant data, and its own section after it is
// placed by the linker right behind all of it, before any writable data. A
// marker that lands anywhere else only proves less (platform_posix.cpp
// checks the two are in order); it can never take in writable data, which
// the linker always places after every .rodata section.
extern "C" {
extern const unsigned char torporlineConstantDataBegin[1];
[[gnu::used]] const unsigned char torporlineConstantDataBegin[1] = {1};
[[gnu::section(".rodata_end")]] extern const unsigned char torporlineConstantDataEnd[1];
[[gnu::used, gnu::section(".rodata_end")]] const unsigned char torporlineConstantDataEnd[1] = {1};
}
