// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include "engine/WmaProfileTable.h"

namespace WmaProfiles {

constexpr int kCount = static_cast<int>(kWmaProfiles.size());
// profile 1..47 (row + 1 of kWmaProfiles); throws OperationError for any
// other number.
const WmaProfile& Get(int profile);

} // namespace WmaProfiles
