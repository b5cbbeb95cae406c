// The bounds of the page's constant data, for the name-hash cache. In
// WebAssembly the module's one memory is writable throughout, so no page
// protection proves a text; but a constant object is never written (the
// language forbids it), and the linker lays the memory out as all constant
// data (sections named .rodata...) before any writable data. This file is
// compiled without link-time optimisation and linked first: its first
// marker opens the constant data, and the second, in a section of its own,
// comes out behind the rest of it (tests/sim/tuner/constant_data_test.cpp
// holds that the texts lie between them). Wherever the linker puts them,
// both stay among the constant data, so the range between them can hold no
// writable text: a marker out of place only proves less (platform_posix.cpp
// checks that they are in order).
extern "C" {
extern const unsigned char torporlineConstantDataBegin[1];
[[gnu::used]] const unsigned char torporlineConstantDataBegin[1] = {1};
[[gnu::section(".rodata_end")]] extern const unsigned char torporlineConstantDataEnd[1];
[[gnu::used, gnu::section(".rodata_end")]] const unsigned char torporlineConstantDataEnd[1] = {1};
}
