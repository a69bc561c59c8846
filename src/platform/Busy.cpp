#include "platform/Busy.h"

namespace platform {

namespace {
WaitShow g_show = nullptr;
}  // namespace

void showWaitAs(WaitShow show) { g_show = show; }

WaitCursor::WaitCursor() {
    if (g_show) g_show(true);
}

WaitCursor::~WaitCursor() {
    if (g_show) g_show(false);
}

}  // namespace platform
