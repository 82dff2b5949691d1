#pragma once
// The process-wide owner of the open project's record. The operation model
// reaches the same record through CurrentProject.

#include "ProjectInfo.h"

#include <QObject>

#include <string>

class Coordinates;
class Paths;

class ProjectManager : public QObject {
    Q_OBJECT

public:
    // The one instance, created on first use and destroyed at exit.
    static ProjectManager& getInstance();

    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    // The record itself; callers change it in place.
    ProjectInfo& getProjectInfo() { return projectInfo; }
    // The record of a new project. The operation being edited goes with the
    // old record.
    bool resetProjectInfo();
    // A deep copy of the given record. The operation being edited goes with
    // the old record.
    void setProjectInfo(const ProjectInfo& info);

    StockInfo getPrjWorkblankInfo() const { return projectInfo.stStockInfo; }
    MaterialInfo getPrjMaterial() const { return projectInfo.stStockInfo.material; }

    // The coordinate system under the key emCurMachiningAngle, or null.
    Coordinates* getCurCoordinates();
    // The operation with this id; when several coordinate systems hold one,
    // the one under the highest key. Null when there is none.
    Paths* getPathFromID(const std::string& id);

    // The operation being edited; not owned. Cleared whenever the record is
    // replaced or re-read, since its operations are deleted then.
    Paths* getCurPath() const { return curPath; }
    void setCurPath(Paths* path) { curPath = path; }

private:
    ProjectManager();
    ~ProjectManager() override;

    ProjectInfo projectInfo;
    Paths* curPath = nullptr;
};
