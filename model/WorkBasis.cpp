/*
 * Compares the basis a toolpath was made on with the present one and words the result for the
 * user. The between function returns the differences as bits and text turns the same bits into
 * phrases, so a new bit needs a branch in both.
 */
#include "model/WorkBasis.h"

#include <QCoreApplication>
#include <QStringList>

#include <cmath>

namespace {

// Sizes and places are typed and shown to the micrometre; a float matrix
// read back from the scene differs from itself by far less.
constexpr double kPlaceTolerance = 1e-4;

template <std::size_t N>
bool sameValues(const std::array<double, N>& a, const std::array<double, N>& b)
{
    // The negated test makes NaN count as a difference, even against NaN. A shift of 0.00005
    // passes as equal, one of 0.001 does not.
    for (std::size_t i = 0; i < N; ++i)
        if (!(std::abs(a[i] - b[i]) <= kPlaceTolerance))
            return false;
    return true;
}

} // namespace

namespace WorkBasisChange {

unsigned between(const WorkBasis& made, const WorkBasis& now)
{
    unsigned changes = None;
    if (made.origin != now.origin || !sameValues(made.originAt, now.originAt))
        changes |= Origin;
    if (!sameValues(made.stock, now.stock))
        changes |= Stock;
    // Matched by id, so the order of the lists does not matter. An id missing from now leaves same
    // false, and one difference is enough to set the bit.
    for (const auto& [id, matrix] : made.placements) {
        bool same = false;
        for (const auto& [nowId, nowMatrix] : now.placements)
            if (nowId == id) {
                same = sameValues(matrix, nowMatrix);
                break;
            }
        if (!same) {
            changes |= Placement;
            break;
        }
    }
    return changes;
}

QString text(unsigned changes)
{
    // Origin and Stock together (3) put "the work origin moved, the stock's size changed" in place
    // of %1.
    QStringList what;
    if (changes & Origin)
        what << QCoreApplication::translate("WorkBasis", "the work origin moved");
    if (changes & Stock)
        what << QCoreApplication::translate("WorkBasis", "the stock's size changed");
    if (changes & Placement)
        what << QCoreApplication::translate("WorkBasis",
                                            "a drawing or model it machines was moved");
    return QCoreApplication::translate("WorkBasis",
                                       "Stale: %1 since this toolpath was made. Generate it "
                                       "again; until then it is left out of the export and of "
                                       "Send to Machine.")
        .arg(what.join(QStringLiteral(", ")));
}

} // namespace WorkBasisChange
