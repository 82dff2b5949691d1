/*
 * Turns the findings of a job's replay into translated sentences, one operation at a time. The
 * small helpers word a length, a line of the job, the piece of the tool that touched, the reason a
 * region stands and where it stands; the public functions put these together. faults() and the two
 * region functions answer an empty string when they have nothing to tell, so a caller can test the
 * text itself. Regions held by tabs are kept apart from the others: regions() skips them and
 * heldByTabs() tells them.
 */
#include "workspace/VerdictText.h"

#include "workspace/PartCollisionCheck.h"

#include <QCoreApplication>
#include <QStringList>

#include <algorithm>
#include <cmath>

namespace verdicttext {

namespace {

// Fixed notation with a point as the decimal sign, whatever the system's locale: 1.5 gives "1.50".
QString mm(double value, int decimals = 2)
{
    return QString::number(value, 'f', decimals);
}

// Looked up at each call under the context "JobVerdict"; a changed source text no longer finds its
// translation.
QString tr(const char* text)
{
    return QCoreApplication::translate("JobVerdict", text);
}

QString lineText(const std::string& job, std::uint64_t line)
{
    return QString::fromStdString(partcheck::jobLine(job, line)).trimmed();
}

QString pieceText(verdict::Piece piece)
{
    // There is no default label, so a compiler's switch warning can point at a piece added later;
    // until then it reads as the cutting edge, as Flute does.
    switch (piece) {
    case verdict::Piece::ConeBody:
        return tr("the cutter's body above its cone");
    case verdict::Piece::Shank:
        return tr("the shank above the flute");
    case verdict::Piece::Core:
        return tr("the thread mill's core");
    case verdict::Piece::Rapid:
        return tr("a rapid move");
    case verdict::Piece::Flute:
        break;
    }
    return tr("the cutting edge");
}

QString reasonText(const verdict::Region& region)
{
    switch (region.reason) {
    case verdict::Reason::Web:
        return tr("the part is still joined to the stock by a web %1 mm thick")
            .arg(mm(region.thickness));
    case verdict::Reason::Tab:
    case verdict::Reason::BeyondFlute:
        return tr("beyond the flute: it lies deeper below the stock's top than the %1 mm flute "
                  "of the \u00d8%2 cutter that would reach it")
            .arg(mm(region.fluteLength, 1), mm(region.cutterDiameter, 1));
    case verdict::Reason::NoCutterFits:
        return tr("no chosen cutter fits: it needs at most \u00d8%1; the \u00d8%2 cutter that "
                  "reaches it leaves its %3 mm allowance")
            .arg(mm(region.neededDiameter), mm(region.cutterDiameter, 1), mm(region.leftAllowance));
    case verdict::Reason::NotCut:
        break;
    }
    return tr("no toolpath goes there, though the job's \u00d8%1 cutter fits")
        .arg(mm(region.cutterDiameter, 1));
}

// Where it stands and how big: over a block by X and Y; on a bar by X and
// the turn, its height radial.
QString placeText(const verdict::Region& region)
{
    // From low (10, 20) to high (30, 50) the centre is (20, 35) and the size 20 x 30.
    const glm::dvec2 centre = (region.low + region.high) / 2.0;
    const glm::dvec2 size = region.high - region.low;
    if (!region.aroundAxis)
        return tr("at X%1 Y%2, %3 x %4 mm, %5 mm high")
            .arg(mm(centre.x, 1), mm(centre.y, 1), mm(size.x, 1), mm(size.y, 1), mm(region.height));
    // fmod keeps the sign of its input, so a turn is added and taken off again: -30 becomes 330,
    // and 350 goes through 710 back to 350.
    const double turn = std::fmod(std::fmod(centre.y, 360.0) + 360.0, 360.0);
    return tr("at X%1 A%2\u00b0, %3 mm along X and %4\u00b0 round, %5 mm high")
        .arg(mm(centre.x, 1), mm(turn, 0), mm(size.x, 1), mm(std::min(size.y, 360.0), 0),
             mm(region.height));
}

} // namespace

QString faults(const verdict::OperationFaults& faults, const std::string& job)
{
    QStringList said;
    // The job's line goes in by the last arg call: a percent sign in it, followed by a digit,
    // would otherwise be taken for a place marker by a later one.
    if (const auto& into = faults.intoPart)
        said << tr("The tool meets the part: %1 goes %2 mm into it, first at line %3 (\"%4\").")
                    .arg(pieceText(into->piece), mm(into->depth))
                    .arg(into->line)
                    .arg(lineText(job, into->line));
    if (const auto& met = faults.cannotCut)
        said << tr("Cutting what it cannot cut: %1 meets %2 mm of material, first at line %3 "
                   "(\"%4\").")
                    .arg(pieceText(met->piece), mm(met->depth))
                    .arg(met->line)
                    .arg(lineText(job, met->line));
    return said.join(QLatin1Char('\n'));
}

QString regions(const std::vector<verdict::Region>& all, std::size_t operation)
{
    QStringList told;
    int count = 0;
    for (const verdict::Region& region : all) {
        // Tabs are counted neither here nor in the "more" at the end.
        if (region.operation != operation || region.reason == verdict::Reason::Tab)
            continue;
        ++count;
        // Counting goes on after three are told, so five regions read "5 regions left: a; b; c;
        // and 2 more." Nothing is sorted here: the three told are the first three in `all`.
        if (told.size() >= 3)
            continue;
        told << placeText(region) + QStringLiteral(": ") + reasonText(region);
    }
    if (count == 0)
        return QString();
    QString text = count == 1 ? tr("1 region left: ") : tr("%1 regions left: ").arg(count);
    text += told.join(QStringLiteral("; "));
    if (count > told.size())
        text += tr("; and %1 more").arg(count - told.size());
    return text + QLatin1Char('.');
}

QString heldByTabs(const std::vector<verdict::Region>& all, std::size_t operation)
{
    double thickest = 0.0;
    // A flag of its own, because a tab of zero thickness still counts as holding the part.
    bool held = false;
    for (const verdict::Region& region : all)
        if (region.operation == operation && region.reason == verdict::Reason::Tab) {
            held = true;
            thickest = std::max(thickest, region.thickness);
        }
    if (!held)
        return QString();
    return tr("The part stays held to the stock by its tabs, up to %1 mm thick, as the card "
              "sets them.")
        .arg(mm(thickest));
}

QString noPart()
{
    return tr("Replayed on the stock: no tool meets material it cannot cut. No operation of "
              "the job machines a 3D part to compare the result with.");
}

// The tolerance only fills the sentence; the caller must already know that the replay found
// nothing.
QString madeWithin(double tolerance)
{
    return tr("Made within %1 mm: the job's replay leaves nothing standing that its cutters "
              "reach, and no tool goes into the part.")
        .arg(mm(tolerance, 1));
}

} // namespace verdicttext
