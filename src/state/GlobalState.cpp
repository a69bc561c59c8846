/*
 * Defines the one GLB and resets it from a fresh value.
 */
#include "state/GlobalState.h"

app::GlobalState GLB;

namespace app {

void resetState() { GLB = GlobalState{}; }

}  // namespace app
