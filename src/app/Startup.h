#pragma once

namespace app {

// The load sequence of the main window: installation settings, the company
// record (created on the first run), data version, schema patches and rule
// version. False when the data is refused and the program must end.
bool loadCompanyAtStart();

// Re-reads the current period and the legal form from the company record,
// recomputes the data version and applies the pending schema patches.
void RefreshCompanyState();

}  // namespace app
