#pragma once
// The four-axis operation (kind 15): besides the base parameters it keeps
// the generated program of all stages, the tools that program was made for
// and the last generation error. The program counts as current only while
// the tools still serialise to the recorded description.

#include "model/Paths.h"

#include <QJsonArray>
#include <QString>

#include <functional>
#include <string>

class RotationV4DPath : public Paths
{
public:
    // Runs the four-axis pipeline for the operation: true with the program,
    // or false with an English message. Installed by the four-axis engine.
    // It may change the operation (a success stores the new stage previews
    // in its toolpath map).
    using Calculator =
        std::function<bool(RotationV4DPath& path, std::string& program, QString& error)>;

    RotationV4DPath();
    // A copy has to be generated again: no program, no tool description,
    // no error and generation state 0.
    RotationV4DPath(const RotationV4DPath& other);
    RotationV4DPath& operator=(const RotationV4DPath& other) = delete;
    ~RotationV4DPath() override = default;

    QJsonObject toJson() const override;
    // The kind becomes 15 whatever the object says.
    void fromJson(QJsonObject object) override;

    // The stored program when the tools still match the recorded
    // description, else an empty text.
    QString program() const;
    // With anything but three tools, replaces them by "Rough", "Middle" and
    // "Finish" stage tools made from the first tool, and drops the program.
    void initializeStageTools();
    // 0 on success, -1 on failure (message in getErrorText()).
    int calculate();
    static void setCalculator(Calculator calculator);

    std::string getProgramText() const { return programText; }
    void setProgramText(std::string value) { programText = std::move(value); }
    QJsonArray getToolsSnapshot() const { return toolsSnapshot; }
    void setToolsSnapshot(const QJsonArray& value) { toolsSnapshot = value; }
    QString getErrorText() const { return errorText; }

private:
    QJsonArray currentToolsJson() const;

    std::string programText;  // UTF-8 G-code of all stages
    QJsonArray toolsSnapshot; // Tool::toJson of each tool when generated
    QString errorText;        // not stored
};
