// The cutter-list helpers of FuncYK.
#include "workspace/FuncYK.h"

#include "model/Tool.h"

#include <QStringList>

#include <algorithm>

// Copies a cutter to the heap, thins a cutter list to one entry per name and turns a tool type
// into fixed text. The functions share no state and take their arguments by value. The heap copy
// is the caller's to delete; it carries just the fields set here, so a new Tool field needs its
// own line.
Tool* FuncYK::CopyToolYK(Tool tool)
{
    auto* copy = new Tool();
    copy->setToolName(tool.getToolName());
    copy->setToolNumber(tool.getToolNumber());
    copy->setToolType(tool.getToolType());
    copy->setDiameter(tool.getDiameter());
    copy->setAngle(tool.getAngle());
    copy->setTipDiameter(tool.getTipDiameter());
    copy->setHalfAngle(tool.getHalfAngle());
    copy->setCornerRadius(tool.getCornerRadius());
    copy->setThreadSpecification(tool.getThreadSpecification());
    copy->setPitch(tool.getPitch());
    copy->setDrillDiameter(tool.getDrillDiameter());
    copy->setToolProperties(tool.getToolProperties());
    return copy;
}

// The first cutter of a name wins and order is kept: names A, B, A give A, B, even if the third
// entry differs otherwise.
std::vector<Tool> FuncYK::ReBianHao(std::vector<Tool> tools)
{
    std::vector<Tool> kept;
    std::vector<bool> skipped(tools.size(), false);
    for (std::size_t j = 0; j < tools.size(); ++j) {
        if (skipped[j])
            continue;
        for (std::size_t k = j + 1; k < tools.size(); ++k)
            if (tools[k].getToolName() == tools[j].getToolName())
                skipped[k] = true;
        kept.push_back(tools[j]);
    }
    return kept;
}

QString FuncYK::ToolTypeToString(ToolType type)
{
    // Built once, on first use; a function-local static is initialised
    // thread-safely and freed at exit.
    static const QStringList names = {"Ball_Nose", "FlatEnd", "V_bit", "Engraving",
                                      "Bull_Nose", "Drill",   "Thread"};
    const int value = static_cast<int>(type);
    // Seven names allow 0 to 6; 7 or a negative value returns a null string rather than reaching
    // at().
    if (value < 0 || value >= names.size())
        return QString();
    return names.at(value);
}
