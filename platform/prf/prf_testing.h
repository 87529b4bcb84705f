// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Test access to the save: the hook runs after the temporary file is written
// and synced and before it is renamed over the profile. Answering false
// abandons the save as a failed write would.

namespace numora::prf {

using BeforeRenameHook = bool (*)(const char* temporaryPath);
void SetBeforeRenameHook(BeforeRenameHook hook);

} // namespace numora::prf
