// The one WakeState of the process.
#include "tiredness/wake_state.h"

WakeStateRecord WakeState;
