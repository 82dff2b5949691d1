#pragma once
// Cutting along or inside the outlines of 3D models (kind 8).

#include "model/ContourSettings.h"
#include "model/OperationEnums.h"
#include "model/Ramping.h"
#include "model/ReturnableToListPath.h"
#include "model/Support.h"
#include "model/Tab.h"

#include <QList>

#include <string>
#include <vector>

class Contour3DPath : public ReturnableToListPath
{
public:
    Contour3DPath() = default;
    Contour3DPath(const Contour3DPath& other) = default;
    explicit Contour3DPath(const Contour3DPath* other);
    Contour3DPath& operator=(const Contour3DPath& other) = default;
    ~Contour3DPath() override = default;

    QJsonObject toJson() const override;
    // The small-hole filter is also read from the older key
    // "fineHoleInnerContourOnly" when the current one is missing.
    void fromJson(QJsonObject object) override;
    void Func() override {}

    double getEndOffset() const { return endOffset; }
    void setEndOffset(double value) { endOffset = value; }
    PocketStrategy getPocketStrategy() const { return pocketStrategy; }
    void setPocketStrategy(const PocketStrategy& value) { pocketStrategy = value; }
    Direction getDirection() const { return direction; }
    void setDirection(const Direction& value) { direction = value; }
    double getParallelAngle() const { return parallelAngle; }
    void setParallelAngle(double value) { parallelAngle = value; }
    ContourPosition getContourPosition() const { return contourSettings.position; }
    void setContourPosition(const ContourPosition& value) { contourSettings.position = value; }
    double getPositionOffset() const { return contourSettings.positionOffset; }
    void setPositionOffset(double value) { contourSettings.positionOffset = value; }
    WorkDirection getWorkDirection() const { return contourSettings.workDirection; }
    void setWorkDirection(const WorkDirection& value) { contourSettings.workDirection = value; }
    PathOrder getPathOrder() const { return contourSettings.pathOrder; }
    void setPathOrder(const PathOrder& value) { contourSettings.pathOrder = value; }
    Ramping getRamping() const { return ramping; }
    void setRamping(const Ramping& value) { ramping = value; }
    Tab getTab() const { return tab; }
    void setTab(const Tab& value) { tab = value; }
    std::vector<std::string> getSupportMeshesuuid() const { return supportMeshesUuid; }
    void setSupportMeshesuuid(const std::vector<std::string>& value) { supportMeshesUuid = value; }
    int32_t getSupportGroupId() const { return supportGroupId; }
    void setSupportGroupId(int32_t value) { supportGroupId = value; }
    int32_t getChooseType() const { return chooseType; }
    void setChooseType(const int32_t& value) { chooseType = value; }
    int32_t getModelObjCount() const { return modelObjCount; }
    void setModelObjCount(const int32_t& value) { modelObjCount = value; }
    std::vector<std::string> getContourMeshList() const { return contourMeshList; }
    void setContourMeshList(const std::vector<std::string>& value) { contourMeshList = value; }
    std::vector<std::string> getModelMeshList() const { return modelMeshList; }
    void setModelMeshList(const std::vector<std::string>& value) { modelMeshList = value; }
    QList<support> getSupportList() const { return supportList; }
    void setSupportList(const QList<support>& value) { supportList = value; }
    // A contour along the outlines of whole bodies, not a clearing: around
    // them it frees the part, through a hole it opens the hole, so its depth
    // is measured at the bodies' lowest point inside its outlines, not at
    // the height of the outline their upward faces project to.
    bool cutsAroundWholeModels() const
    {
        return selectModel && !isShowStrategy2 && !modelMeshList.empty();
    }

    // true: the area inside the outlines is cleared with the pocket strategy.
    bool isShowStrategy2 = false;
    bool bEnableStartPosition = false;
    // true: whole bodies are selected; false: faces or outlines.
    bool selectModel = true;
    bool keepModelOpaque = false;
    // Outline filters of the guided 3D scheme.
    bool outerContourOnly = false;
    bool innerContourOnly = false;
    bool smallHoleInnerContourOnly = false;
    ContourSettings contourSettings;

private:
    double endOffset = 0.0; // added to the end depth
    PocketStrategy pocketStrategy{};
    Direction direction{};
    double parallelAngle = 0.0;
    Ramping ramping;
    Tab tab;
    std::vector<std::string> supportMeshesUuid;
    int32_t supportGroupId = -1;
    int32_t chooseType = 0; // 0 bodies, 1 faces, 2 the outlines themselves; not stored
    int32_t modelObjCount = 0;
    std::vector<std::string> contourMeshList; // outlines generated from the model
    std::vector<std::string> modelMeshList;   // the selected model meshes
    QList<support> supportList;
};
