// The preview's own build of the plug-in's frame step and the loader it
// calls. The preview plays millions of minute steps, and on the world's call
// path every step pays for what a played session needs and the preview does
// not: the trace's test, the call counter the jump over idle frames keeps
// exact, the call's state reset for the next. So the plug-in's stages (the
// same sources, src/tiredness) are compiled a second time, their loader and
// game functions renamed with the prefix preview_, against a loader whose
// every call is answered by the same World, with the same answers and the
// same checks, but whose bookkeeping the compiler sees whole: the loader's
// functions are inline, so each call's hash and argument count are known
// where it is made, the checks cost nothing on a sound call and still catch a
// faulty one.
//
// Only where the loader's names are plain (not Windows, whose loader
// functions carry the Visual C++ names as assembler labels) is the second
// build made; there the preview plays the one build of the plug-in, on the
// world's usual call path.
#pragma once

#if defined(TORPORLINE_PREVIEW_BUILD)
// The preview build's frame step: onTick, the same code. Its loader is
// host/preview_calls.h.
void preview_onTick();
#endif
