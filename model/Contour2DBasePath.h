#pragma once
// The fields and JSON form shared by the 2D contour and the tangential cut.
// Each keeps a class of its own (its own kind and default file); only the
// data and its keys live here.

#include "model/ContourSettings.h"
#include "model/OperationEnums.h"
#include "model/Paths.h"
#include "model/Ramping.h"
#include "model/Support.h"
#include "model/Tab.h"

#include <QList>

#include <string>
#include <vector>

class Contour2DBasePath : public Paths
{
public:
    QJsonObject toJson() const override;
    void fromJson(QJsonObject object) override;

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
    bool getEnableStartPosition() const { return enableStartPosition; }
    void setEnableStartPosition(bool value) { enableStartPosition = value; }
    QList<support> getSupportList() const { return supportList; }
    void setSupportList(const QList<support>& value) { supportList = value; }

    ContourSettings contourSettings;

protected:
    Contour2DBasePath() = default;
    Contour2DBasePath(const Contour2DBasePath& other) = default;

private:
    Ramping ramping;
    Tab tab;
    std::vector<std::string> supportMeshesUuid; // meshes that show the tabs
    int32_t supportGroupId = -1;                // -1: no group
    bool enableStartPosition = false;
    QList<support> supportList; // the placed tabs
};
