#pragma once
// Chamfering the edges of a 3D model (kind 14): either its existing chamfer
// faces or the flat edges of chosen faces.

#include "model/OperationEnums.h"
#include "model/ReturnableToListPath.h"

#include <string>
#include <vector>

class Chamfer3DPath : public ReturnableToListPath
{
public:
    Chamfer3DPath() = default;
    Chamfer3DPath(const Chamfer3DPath& other) = default;
    explicit Chamfer3DPath(const Chamfer3DPath* other);
    Chamfer3DPath& operator=(const Chamfer3DPath& other) = default;
    ~Chamfer3DPath() override = default;

    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;
    void Func() override {}

    ContourPosition getContourPosition() const { return contourPosition; }
    void setContourPosition(const ContourPosition& value) { contourPosition = value; }
    WorkDirection getWorkDirection() const { return workDirection; }
    void setWorkDirection(const WorkDirection& value) { workDirection = value; }
    PathOrder getPathOrder() const { return pathOrder; }
    void setPathOrder(const PathOrder& value) { pathOrder = value; }
    bool getEnableStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }
    std::vector<std::string> getContourMeshList() const { return contourMeshList; }
    void setContourMeshList(const std::vector<std::string>& value) { contourMeshList = value; }
    std::vector<std::string> getModelMeshList() const { return modelMeshList; }
    void setModelMeshList(const std::vector<std::string>& value) { modelMeshList = value; }
    int32_t getModelObjCount() const { return modelObjCount; }
    void setModelObjCount(const int32_t& value) { modelObjCount = value; }
    int32_t getChooseType() const { return chooseType; }
    void setChooseType(const int32_t& value) { chooseType = value; }

    double chamferTipOffset = 0.0;
    // true: existing chamfer faces of whole solids; false: flat edges of faces.
    bool alreadyChamfer = true;
    double chamferClearance = 0.0;
    bool selectModel = false;
    // Meshes that belong to the operation: travel with copies, not stored.
    std::vector<std::string> ownedMeshes1;
    std::vector<std::string> ownedMeshes2;
    std::vector<std::string> ownedMeshes3;
    std::vector<std::string> ownedMeshes4;

private:
    ContourPosition contourPosition{};
    WorkDirection workDirection{};
    PathOrder pathOrder{};
    bool enableStartPosition = false;
    std::vector<std::string> contourMeshList;
    std::vector<std::string> modelMeshList;
    int32_t modelObjCount = 0;
    int32_t chooseType = 0; // 0 solids, 1 faces, 2 the outlines; not stored
};
