/*
 * Generates the four-axis program through an installed calculator and keeps it with a JSON
 * description of the tools it was made for. A calculator has to be installed before calculate can
 * succeed. Later, program compares the current tools with that description and withholds the text
 * once they differ. Both are saved, so the check still works after a reload.
 */
#include "model/RotationV4DPath.h"

#include "model/JsonFields.h"
#include "model/NewUuid.h"

namespace {

// A function-local static is built on first use, so a calculator can be installed even during
// static initialisation.
RotationV4DPath::Calculator& installedCalculator()
{
    static RotationV4DPath::Calculator calculator;
    return calculator;
}

struct StageTool
{
    const char* name;
    int32_t toolType;
    double tipDiameter;
    double angle;
    double halfAngle;
};

// Only what differs between stages; the shared figures are set in initializeStageTools.
const StageTool kStages[] = {
    {"Rough", 1, 3.175, 0.0, 0.0},
    {"Middle", 1, 3.175, 0.0, 0.0},
    {"Finish", 7, 0.2, 30.0, 15.0},
};

} // namespace

RotationV4DPath::RotationV4DPath()
{
    setType(PathType::Rotation4D);
    // Reading an empty object gives depth and safe position the values a load with missing keys
    // would give.
    Depth depth;
    depth.fromJson(QJsonObject());
    setDepth(depth);
    SafePosition safe;
    safe.fromJson(QJsonObject());
    setSafePosition(safe);
}

// Only the Paths part is copied; program, tool description and error start empty.
RotationV4DPath::RotationV4DPath(const RotationV4DPath& other) : Paths(other)
{
    setPathState(PathState::None);
}

// Null entries are skipped, but order counts: swapping two different tools alters the array and
// outdates the program.
QJsonArray RotationV4DPath::currentToolsJson() const
{
    QJsonArray array;
    for (const Tool* tool : getTools())
        if (tool)
            array.append(tool->toJson());
    return array;
}

QJsonObject RotationV4DPath::toJson() const
{
    QJsonObject o = Paths::toJson();
    o.insert(QStringLiteral("rotationV4D"), true);
    o.insert(QStringLiteral("rotationV4DProgram"), JsonFields::utf8Text(programText));
    o.insert(QStringLiteral("rotationV4DTools"), toolsSnapshot);
    return o;
}

void RotationV4DPath::fromJson(QJsonObject o)
{
    Paths::fromJson(o);
    setType(PathType::Rotation4D);
    programText = JsonFields::toUtf8(o[QStringLiteral("rotationV4DProgram")]);
    toolsSnapshot = JsonFields::toArray(o[QStringLiteral("rotationV4DTools")]);
}

QString RotationV4DPath::program() const
{
    if (currentToolsJson() != toolsSnapshot)
        return QString();
    return JsonFields::utf8Text(programText);
}

void RotationV4DPath::initializeStageTools()
{
    const QList<Tool*> current = getTools();
    if (current.size() == 3)
        return;
    // Copied by value before the list is cleared; settings not overwritten below carry over from
    // this tool into all three stages.
    const Tool model = (!current.isEmpty() && current.first()) ? Tool(*current.first()) : Tool();

    clearTools();
    int32_t number = 1;
    for (const StageTool& stage : kStages) {
        auto* tool = new Tool(model);
        tool->setId(QString::fromStdString(newBracedUuid()));
        tool->setToolName(QString::fromLatin1(stage.name));
        tool->setToolNumber(number++);
        tool->setToolType(stage.toolType);
        tool->setDiameter(3.175);
        tool->setHandleDiameter(3.175);
        tool->setTipDiameter(stage.tipDiameter);
        tool->setAngle(stage.angle);
        tool->setHalfAngle(stage.halfAngle);
        tool->setCornerRadius(0.0);
        tool->setStickoutLength(200.0);
        tool->setShoulderLength(200.0);
        tool->setFluteLength(200.0);
        tool->setFeedrate(800);
        tool->setPlungeFeedrate(200);
        tool->setSpindleSpeed(12000);
        tool->setCoolant(0);
        tool->setStepDown(0.5);
        tool->setStepOver(10.0);
        tool->setStepOverMM(0.2);
        appendTool(tool);
    }
    programText.clear();
}

void RotationV4DPath::setCalculator(Calculator calculator)
{
    installedCalculator() = std::move(calculator);
}

int RotationV4DPath::calculate()
{
    // Cleared first, so a failed run leaves no earlier program behind.
    programText.clear();
    errorText.clear();
    const Calculator& calculator = installedCalculator();
    if (!calculator) {
        errorText = QStringLiteral("Four-axis generation is not available.");
        return -1;
    }
    std::string program;
    QString error;
    if (!calculator(*this, program, error)) {
        errorText = error;
        return -1;
    }
    // Taken after the run, because the calculator may change the operation it is given.
    toolsSnapshot = currentToolsJson();
    programText = program;
    return 0;
}
