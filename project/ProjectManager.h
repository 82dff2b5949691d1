#pragma once
// The process-wide owner of the open project: its record (which the
// operation model reaches through CurrentProject), the path of its project
// file, the changed, new and open flags, the recent list and the auto-save.
//
// A project file is a ZIP container: "tovrin.prj" (the project JSON),
// "tovrin.bin" (the binary scene), the empty marker "tovrin", "prjImg.png"
// (thumbnail) and "configure/" with the project's operation parameter files.
// Opening and saving go through the staging folder "<AppData>/temp/prj".

#include "project/ProjectInfo.h"
#include "project/ProjectServices.h"

#include <QObject>
#include <QString>

#include <functional>
#include <string>
#include <vector>

class Coordinates;
class Paths;
class QImage;
class QTimer;

class ProjectManager : public QObject
{
    Q_OBJECT

public:
    // The one instance, created on first use and destroyed at exit.
    static ProjectManager& getInstance();

    ProjectManager(const ProjectManager&) = delete;
    ProjectManager& operator=(const ProjectManager&) = delete;

    // The scene facade and the shell each set their own members when they
    // start; see ProjectServices.
    ProjectServices& services() { return serviceHooks; }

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
    // The operation with this id, the coordinate systems walked by ascending
    // key and their operations in list order: of several, the last one (so
    // the one under the highest key). Null when there is none.
    Paths* getPathFromID(const std::string& id);

    // The operation being edited; not owned. Cleared whenever the record is
    // replaced or re-read, since its operations are deleted then.
    Paths* getCurPath() const { return curPath; }
    void setCurPath(Paths* path) { curPath = path; }

    // --- State flags
    QString getProjectPath() const { return projectPath; }
    void setProjectPath(const QString& path) { projectPath = path; }
    bool getIsProjectChanged() const { return isProjectChanged; }
    // Sets the changed and the auto-save-pending marks together.
    void setIsProjectChanged(const bool& changed);
    bool getIsNewProject() const { return isNewProject; }
    void setIsNewProject(const bool& isNew) { isNewProject = isNew; }
    bool IsHaveProject() const { return haveProject; }
    void setIsHaveProject(const bool& have) { haveProject = have; }
    void notifyPathListChanged() { emit sigPathListChanged(); }

    // --- Project files
    // A new, never-saved project: empties the project's parameter folder
    // (creating it when missing); the record and the path stay.
    bool newProjectFile();
    // Unpacks and reads the container into the record and the scene. On
    // failure the record, the scene and the parameter folder are untouched.
    // `beforeReplace` runs once the new scene has loaded, just before the
    // record is replaced: the caller lets go of the open project there. A
    // damaged thumbnail alone does not refuse the project: it opens, and
    // openNotice() says so.
    bool openProject(const QString& path, QString& errorText,
                     const std::function<void()>& beforeReplace = {});
    // What the last successful open has to tell (a damaged thumbnail); empty
    // when nothing.
    QString openNotice() const { return lastOpenNotice; }
    // Writes the container at `path`; the old file there is replaced only
    // by a complete new one.
    bool saveProjectFile(const QString& path, QString& errorText);
    // Removes the file and its recent-list entry.
    bool deleteProjectFile(const QString& path, QString& errorText);

    // --- Recent list ("Project/STR_RECENT_JSON" in config.ini, oldest first,
    // at most 15)
    bool saveRecentProject(const QString& path);
    // Appends the entries to `paths`, newest first.
    bool getRecentProjectList(std::vector<QString>& paths);
    bool removeFromRecentProjectList(const QString& path, QString& errorText);
    bool clearRecentProjects();
    // The container's thumbnail "prjImg.png"; a container saved without one
    // gives a null image and no error.
    bool prjPathToPrjImg(const QString& path, QImage& image, QString& errorText);

    // --- Auto-save ("<AppData>/temp/autosave") and recovery
    // Pauses nest; the auto-save stays off until every pause is resumed.
    void pauseAutoSave() { ++autoSavePauseCount; }
    void resumeAutoSave();
    bool isAutoSavePaused() const { return autoSavePauseCount > 0; }
    // Marker, scene file and project JSON all present.
    bool getIsTempPrj() const;
    bool openTempProject(QString& errorText);

public slots:
    // Writes the auto-save when the project changed since the last one and
    // no pause or save is running.
    void sltAutoSaveProject();

signals:
    // Operations were added outside the toolpath list panel.
    void sigPathListChanged();

private:
    ProjectManager();
    ~ProjectManager() override;

    void __startAutoSaveTimer();
    void __showWarning(const QString& text);
    // Applies the material-category check after a record was read.
    void __checkStockMaterial();
    bool __writeAutoSaveFiles(const QString& folder);

    QString projectPath;
    ProjectInfo projectInfo;
    bool isProjectChanged = false;
    bool autoSavePending = false;
    bool isNewProject = true;
    bool haveProject = false;
    Paths* curPath = nullptr;
    QTimer* autoSaveTimer = nullptr;
    int autoSavePauseCount = 0;
    // A save is running (its thumbnail step runs a nested event loop).
    bool saving = false;
    QString lastOpenNotice;
    ProjectServices serviceHooks;
};
