#include "ui/operations/KnifePathControl.h"

#include "model/PathFactory.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"

#include <QJsonObject>
#include <QPushButton>
#include <QVBoxLayout>

#include <memory>

KnifePathControl::KnifePathControl(QWidget* parent) : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    labels = new ProjectBasicInfoLabelsWgt(this);
    labels->setObjectName(QStringLiteral("wgtProjectBasicInfoLabels"));
    layout->addWidget(labels);
    btnBack = new QPushButton(tr("Back"), this);
    btnBack->setObjectName(QStringLiteral("btnBackScheme"));
    layout->addWidget(btnBack);
    // Back to the scheme pages: the cards go and the project has changed.
    connect(btnBack, &QPushButton::clicked, this, [this] {
        clearProject();
        ProjectManager::getInstance().setIsProjectChanged(true);
        emit sigBackSchemeWgt();
    });
}

void KnifePathControl::setBackBtnVisible(const bool& visible)
{
    btnBack->setVisible(visible);
}

bool KnifePathControl::isBackBtnVisible() const
{
    return !btnBack->isHidden();
}

void KnifePathControl::updatePathState(const std::string& id, PathState state)
{
    if (Paths* path = ProjectManager::getInstance().getPathFromID(id))
        path->setPathState(state);
}

void KnifePathControl::setChooseObjList(const std::vector<std::string>& ids, int count, bool end)
{
    chosen = ids;
    chosenCount = count;
    chosenEnd = end;
    ++results;
}

void KnifePathControl::sltEditCoordinateFinshed(bool top, bool bottom, bool front, bool back)
{
    coordinateEdit = {top, bottom, front, back};
}

void KnifePathControl::sltAddCutterPath(PathType type, std::vector<std::string> meshIds)
{
    ProjectManager& projects = ProjectManager::getInstance();
    Coordinates* system = projects.getCurCoordinates();
    if (!system)
        return;
    std::unique_ptr<Paths> path =
        createPathForJson(QJsonObject{{QStringLiteral("type"), static_cast<int>(type)}});
    if (!path)
        return;
    // Without a default file the kind's construction values stand; a file
    // never gives the new operation another identity or kind.
    const std::string id = path->getId();
    path->loadJsonFile(QString());
    path->setId(id);
    path->setType(type);
    path->setSelectedMeshesUuid(meshIds);
    path->setSelectObjCount(static_cast<int>(meshIds.size()));
    Paths* added = path.release();
    QList<Paths*> paths = system->getPath();
    paths.append(added);
    system->setPath(paths);
    projects.setIsProjectChanged(true);
    emit sigShowPathInfoWgt(added);
}
