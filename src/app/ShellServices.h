#pragma once

#include <cstdint>
#include <functional>

namespace app {

// What the command panel needs of subsystems that live in other folders:
// each entry stands in for a routine of another subsystem, so that a test
// can replace it and a subsystem still being built can fill it in.
struct ShellServices {
    // Computes the Y score of the period GLB_KiSelect selects, for the
    // scenario (1 = current state), and returns it (0 = no Y computed).
    // Unset: the score readers' CalcYScore and GLB_YScore.
    std::function<int(uint8_t scenario)> CalcYScore;
    // Brings the improvement balances of the current period in line with
    // the amounts (closing a statement sub-panel). Unset: the statements'
    // CalcKaizenZaihyo, a failure shown and rolled back.
    std::function<void()> CalcKaizenZaihyo;
};

ShellServices& shellServices();

}  // namespace app
