// The endless script loop. It keeps no state of its own: everything it does
// between two frames is onTick.
#include "runtime/script.h"

#include "runtime/loader.h"
#include "tiredness/tick.h"

void scriptMain() {
    for (;;) {
        onTick();
        scriptWait(0);
    }
}
