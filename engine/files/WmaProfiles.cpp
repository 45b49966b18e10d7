// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/files/WmaProfiles.h"

#include "engine/OperationError.h"

namespace WmaProfiles {

const WmaProfile& Get(int profile)
{
    // Profiles are numbered from 1: profile 1 is row 0, and both 0 and kCount + 1 throw.
    if (profile < 1 || profile > kCount)
        throw OperationError(
            QStringLiteral("Unknown WMA profile %1 (the profiles are 1 to %2)").arg(profile).arg(kCount));
    return kWmaProfiles[static_cast<size_t>(profile - 1)];
}

} // namespace WmaProfiles
