// SPDX-License-Identifier: GPL-3.0-or-later
#include "engine/skin/ReadingOrder.h"

#include "engine/skin/TSkinObject.h"

#include <algorithm>
#include <iterator>

std::vector<std::shared_ptr<TSkinObject>> InReadingOrder(std::vector<std::shared_ptr<TSkinObject>> objects)
{
    const auto bounds = [](const std::shared_ptr<TSkinObject>& object) { return object->Def().bounds; };
    // A stable sort keeps the skin's own order among objects with equal tops.
    std::stable_sort(objects.begin(), objects.end(),
                     [&](const auto& a, const auto& b) { return bounds(a).top() < bounds(b).top(); });
    auto rowStart = objects.begin();
    while (rowStart != objects.end()) {
        const QRect first = bounds(*rowStart);
        // The first object makes the row, also one of no height, whose
        // middle lies below its bottom edge.
        const auto rowEnd = std::find_if(std::next(rowStart), objects.end(), [&](const auto& object) {
            // Since objects are sorted by top, the first whose middle lies below the row's first
            // object ends the row. For a first object with top 10 and height 20, the bottom is 29,
            // and an object with top 20 and height 10 has its middle at 24, so it joins.
            return bounds(object).center().y() > first.bottom();
        });
        // Within a row a stable sort by left edge keeps the order by top for equal lefts.
        std::stable_sort(rowStart, rowEnd,
                         [&](const auto& a, const auto& b) { return bounds(a).left() < bounds(b).left(); });
        rowStart = rowEnd;
    }
    return objects;
}
