/*
 * Decides cutter questions for the tool panel from plain values. effectiveDiameter is the base of
 * both step-over conversions, which keep percentage and millimetres in step; the other functions
 * judge cutter types and list positions.
 */
#include "ui/operations/rules/ToolRules.h"

#include "model/Tool.h"

#include <QCoreApplication>

#include <cmath>

namespace {

// Codes compared with Tool::getToolType, so they must stay equal to the values it returns.
constexpr int kFlatEnd = 1;
constexpr int kVBit = 2;
constexpr int kEngraving = 3;
constexpr int kThread = 6;
constexpr int kTaperedBallNose = 7;

QString toolRuleTr(const char* text)
{
    return QCoreApplication::translate("PathToolWidget", text);
}

QString wrongType()
{
    return toolRuleTr("The selected tool type is incorrect, please select again.");
}

} // namespace

double effectiveDiameter(const Tool& tool)
{
    switch (tool.getToolType()) {
    case kVBit:
    case kEngraving:
        return tool.getTipDiameter();
    case kTaperedBallNose:
        return 2.0 * tool.getCornerRadius();
    default:
        return tool.getDiameter();
    }
}

void syncStepOverMM(Tool& tool)
{
    const double diameter = effectiveDiameter(tool);
    const double percent = tool.getStepOver();
    // Written as a negation so that NaN also ends here.
    if (!(diameter > 0.0 && percent > 0.0))
        return;
    const double mm = diameter * percent / 100.0;
    const double stored = tool.getStepOverMM();
    // Diameter 10 at 40 percent gives 4 mm: a stored 4.0005 stays, 4.002 is replaced.
    if (!std::isfinite(stored) || stored <= 0.0 || std::abs(stored - mm) > 0.001)
        tool.setStepOverMM(mm);
}

void setStepOverFromMM(Tool& tool, double mm, double shownDiameter)
{
    tool.setStepOverMM(mm);
    const double diameter =
        std::abs(shownDiameter) <= 1e-12 ? effectiveDiameter(tool) : shownDiameter;
    // 3 mm on a diameter of 6 gives 50 percent.
    if (diameter > 0.0)
        tool.setStepOver(mm * 100.0 / diameter);
}

QString toolTypeRefusal(PathType kind, const Tool& incoming, const QList<Tool>& held)
{
    const int type = incoming.getToolType();
    switch (kind) {
    case PathType::VTool: {
        // An engraving bit carves with its cone as a V-bit does.
        const auto cone = [](int code) { return code == kVBit || code == kEngraving; };
        if (type != kFlatEnd && !cone(type))
            return wrongType();
        // A single flat end mill can be held first, but the next cutter must then be a V-bit or
        // engraving bit. With none or several held this test does not apply.
        if (held.size() == 1 && !cone(held.first().getToolType()) && !cone(type))
            return toolRuleTr("VToolPath requires one VTool.");
        return QString();
    }
    case PathType::Chamfer2D:
    case PathType::Chamfer3D:
        return type == kVBit || type == kEngraving ? QString() : wrongType();
    case PathType::Thread2D:
    case PathType::Thread3D:
        return type == kThread ? QString() : wrongType();
    case PathType::VCarve:
        // Stricter than the chamfers: an engraving bit is refused here.
        return type == kVBit ? QString() : wrongType();
    default:
        return QString();
    }
}

bool isToolListKind(PathType kind)
{
    return kind == PathType::Pocket2D || kind == PathType::Rotation4D || kind == PathType::VTool;
}

MoveButtons moveButtonsFor(int rows, int current)
{
    MoveButtons buttons;
    // With 3 rows and row 2 current, up is enabled, down is not, and the keyboard order is
    // reversed; a single row enables neither.
    buttons.upEnabled = rows > 1 && current > 0;
    buttons.downEnabled = rows > 1 && current < rows - 1;
    buttons.tabDownFirst = rows > 1 && current == rows - 1;
    return buttons;
}
