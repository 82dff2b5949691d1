#include "ui/operations/KnifePathControl.h"

#include "model/PathFactory.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"

#include <QJsonObject>
#include <QPushButton>
#include <QVBoxLayout>
#include <QVariant>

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
    rows = new QWidget(this);
    rows->setObjectName(QStringLiteral("wgtPathRows"));
    auto* rowLayout = new QVBoxLayout(rows);
    rowLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(rows);
    btnAddPath = new QPushButton(tr("Add Toolpath"), this);
    btnAddPath->setObjectName(QStringLiteral("btnTxtAddPath"));
    layout->addWidget(btnAddPath);
    layout->addStretch();
    connect(btnAddPath, &QPushButton::clicked, this, &KnifePathControl::sigOpenKnifeTypeDlg);
    // Back to the scheme pages: the cards go and the project has changed.
    connect(btnBack, &QPushButton::clicked, this, [this] {
        clearProject();
        ProjectManager::getInstance().setIsProjectChanged(true);
        emit sigBackSchemeWgt();
    });
}

void KnifePathControl::openProject()
{
    ++opens;
    refreshRows();
}

void KnifePathControl::clearProject()
{
    ++clears;
    removeRows();
}

void KnifePathControl::removeRows()
{
    for (QPushButton* row : rows->findChildren<QPushButton*>(QString(), Qt::FindDirectChildrenOnly))
        delete row;
}

void KnifePathControl::refreshRows()
{
    removeRows();
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    for (Paths* path : system->getPath()) {
        if (!path)
            continue;
        const std::string id = path->getId();
        const QString name = path->getPathName();
        auto* row = new QPushButton(name.isEmpty() ? tr("Toolpath") : name, rows);
        row->setObjectName(QStringLiteral("pathRow_") + QString::fromStdString(id));
        row->setProperty("pathId", QString::fromStdString(id));
        rows->layout()->addWidget(row);
        row->show();
        // Looked up at the click: the row never holds an operation that is gone.
        connect(row, &QPushButton::clicked, this, [this, id] {
            if (Paths* shown = ProjectManager::getInstance().getPathFromID(id))
                emit sigShowPathInfoWgt(shown);
        });
    }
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
    refreshRows();
    emit sigShowPathInfoWgt(added);
}
