/*
 * Keeps the single, program-wide set of replaceable service entries.
 */
#include "app/ShellServices.h"

namespace app {

ShellServices& shellServices() {
    // Built on first call with both entries unset; a replacement stays until reset.
    static ShellServices services;
    return services;
}

}  // namespace app
