#pragma once
// The one-step collet remedy as a road asks it: among the boxes a road
// recorded, the first question naming the collet and the cutter it would
// hold, with Yes among its buttons.

#include "widgets/ModalSeam.h"

#include <QRegularExpression>
#include <QString>

#include <cstddef>
#include <vector>

namespace auditroad {

struct ColletQuestion
{
    int box = -1; // its index among the boxes; -1 when none asked
    QString collet;
    QString cutter;
    bool offersYes = false;
};

// The first box from `from` on that `asked` matches, its first capture
// the collet's size and its second the cutter's name.
inline ColletQuestion colletQuestion(const std::vector<ModalSeam::BoxRecord>& boxes,
                                     std::size_t from, const QRegularExpression& asked)
{
    ColletQuestion found;
    for (std::size_t i = from; i < boxes.size(); ++i) {
        const QRegularExpressionMatch match = asked.match(boxes[i].text);
        if (!match.hasMatch())
            continue;
        found.box = static_cast<int>(i);
        found.collet = match.captured(1);
        found.cutter = match.captured(2);
        found.offersYes = boxes[i].buttons.contains(QStringLiteral("Yes"));
        return found;
    }
    return found;
}

} // namespace auditroad
