// SPDX-License-Identifier: GPL-3.0-or-later
// The main() of tests that need the program's own application object, so
// that errors escaping event handlers reach its hook as in the program.
#include "app/VorelApplication.h"

#include <gtest/gtest.h>

int main(int argc, char** argv)
{
    qputenv("QT_QPA_PLATFORM", "offscreen");
    VorelApplication app(argc, argv);
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
