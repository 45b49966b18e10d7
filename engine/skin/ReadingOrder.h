// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once

#include <memory>
#include <vector>

class TSkinObject;

// The order a person reads a skinned window in: rows from the top, each from
// the left. An object whose middle lies within the first object of a row
// joins that row, so a taller key beside smaller ones reads in its line. The
// skin's own bounds decide, so the order stays while the program moves
// things. Screen readers and the keyboard both follow it.
std::vector<std::shared_ptr<TSkinObject>> InReadingOrder(std::vector<std::shared_ptr<TSkinObject>> objects);
