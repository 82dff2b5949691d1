/*
 * Holds the one live project record and gives model code access to it through two callbacks,
 * registered at construction and withdrawn at destruction. Replacing the record clears the
 * edited-operation pointer first, because the old coordinate systems are deleted with the old
 * contents. The rest looks up coordinate systems and operations, keeps the change flags in step
 * and starts the repeating auto-save timer.
 */
#include "project/ProjectManager.h"

#include "library/MaterialDataCtrl.h"
#include "model/Coordinates.h"
#include "model/CurrentProject.h"
#include "model/Paths.h"
#include "model/StockMaterial.h"

#include <QAbstractEventDispatcher>
#include <QDebug>
#include <QTimer>

namespace {
constexpr int kAutoSaveIntervalMs = 90000;
}

ProjectManager& ProjectManager::getInstance()
{
    static ProjectManager instance;
    return instance;
}

ProjectManager::ProjectManager()
{
    // The lambda returns a reference, so readers see the live map, not a snapshot.
    CurrentProject::setSource(
        [this]() -> const CurrentProject::CoordinateSystems& { return projectInfo.lstCoordinate; });
    StockMaterial::setSource([this] { return projectInfo.stStockInfo.materialobj.materialId; });
    autoSaveTimer = new QTimer(this);
    autoSaveTimer->setInterval(kAutoSaveIntervalMs);
    connect(autoSaveTimer, &QTimer::timeout, this, &ProjectManager::sltAutoSaveProject);
    __startAutoSaveTimer();
}

ProjectManager::~ProjectManager()
{
    // The callbacks capture this, so they must not outlive the manager.
    CurrentProject::setSource({});
    StockMaterial::setSource({});
}

bool ProjectManager::resetProjectInfo()
{
    curPath = nullptr;
    projectInfo = ProjectInfo();
    return true;
}

void ProjectManager::setProjectInfo(const ProjectInfo& info)
{
    // Passing the live record back in replaces nothing, so curPath stays valid.
    if (&info == &projectInfo)
        return;
    curPath = nullptr;
    projectInfo = info;
}

Coordinates* ProjectManager::getCurCoordinates()
{
    // Unlike operator[], value() inserts no null entry for an unknown key.
    return projectInfo.lstCoordinate.value(projectInfo.emCurMachiningAngle, nullptr);
}

Paths* ProjectManager::getPathFromID(const std::string& id)
{
    // Every match replaces the one before, so the last in walk order wins.
    Paths* found = nullptr;
    for (const Coordinates* system : projectInfo.lstCoordinate) {
        if (!system)
            continue;
        for (Paths* path : system->getPath())
            if (path && path->getId() == id)
                found = path;
    }
    return found;
}

void ProjectManager::setIsProjectChanged(const bool& changed)
{
    isProjectChanged = changed;
    // Marking the project unchanged therefore also cancels a pending auto-save.
    autoSavePending = changed;
}

void ProjectManager::__startAutoSaveTimer()
{
    // A thread without an event loop (a plain test process) cannot run
    // timers; starting one there only warns.
    if (QAbstractEventDispatcher::instance(thread()))
        autoSaveTimer->start();
}

void ProjectManager::__showWarning(const QString& text)
{
    if (serviceHooks.showWarning)
        serviceHooks.showWarning(tr("error"), text);
    else
        qWarning() << "ProjectManager:" << text;
}

void ProjectManager::__checkStockMaterial()
{
    MaterialInfo& category = projectInfo.stStockInfo.material;
    for (const MaterialInfo& known : MaterialDataCtrl::getInstance()->getLstMaterial())
        if (known.id == category.id)
            return;
    // A category id not in the library list falls back to a default-constructed category;
    // materialobj is left alone.
    category = MaterialInfo();
}
