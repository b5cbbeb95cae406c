// The per-frame tiredness step and the stages it runs.
#pragma once

// Once per frame: the minute clock on script timer A, one minute step when a
// minute has passed, and the sleep check last.
void onTick();
