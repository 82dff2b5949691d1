#include "ui/operations/KnifePathControl.h"

#include "model/PathFactory.h"
#include "model/Paths.h"
#include "project/ProjectManager.h"
#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "ui/operations/list/KnifePathDragWdg.h"

#include <QJsonObject>
#include <QListWidget>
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
    rows = new QListWidget(this);
    rows->setObjectName(QStringLiteral("lwPathList"));
    rows->setSelectionMode(QAbstractItemView::NoSelection);
    layout->addWidget(rows, 1);
    btnAddPath = new QPushButton(tr("Add Toolpath"), this);
    btnAddPath->setObjectName(QStringLiteral("btnTxtAddPath"));
    layout->addWidget(btnAddPath);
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
    // Deleted later: the request that rebuilds the list may come from a card.
    while (rows->count() > 0) {
        QListWidgetItem* row = rows->item(0);
        if (QWidget* card = rows->itemWidget(row)) {
            rows->removeItemWidget(row);
            card->hide();
            card->setParent(nullptr);
            card->deleteLater();
        }
        delete rows->takeItem(0);
    }
}

void KnifePathControl::refreshRows()
{
    removeRows();
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    for (Paths* path : system->getPath())
        if (path)
            appendCard(path);
    renumber();
}

void KnifePathControl::appendCard(Paths* path)
{
    auto* card = new KnifePathDragWdg(rows);
    auto* row = new QListWidgetItem(rows);
    row->setSizeHint(card->size());
    connectCard(card, row);
    rows->setItemWidget(row, card);
    card->setPathInfo(path);
}

void KnifePathControl::connectCard(KnifePathDragWdg* card, QListWidgetItem* row)
{
    connect(card, &KnifePathDragWdg::sigHeightChanged, this,
            [row](QSize size) { row->setSizeHint(QSize(size.width(), size.height() + 4)); });
    connect(card, &KnifePathDragWdg::activationChanged, this, [this, card](bool active) {
        if (active)
            activate(card);
    });
    connect(card, &KnifePathDragWdg::sigDeleteWdg, this, [this, card] { removeCard(card); });
    connect(card, &KnifePathDragWdg::sigIsShowCutterPath, this,
            [this, card](std::string id, std::vector<int> tools, bool show) {
                if (Paths* path = card->getPathInfo())
                    path->setShowState(show);
                emit sigIsShowCutterPath(id, tools, show);
            });
    const auto choosing = [this, card] {
        chosenFor = card->getPathInfo();
        activate(card);
    };
    connect(card, &KnifePathDragWdg::sigStartChooseObj, this,
            [this, choosing](std::vector<std::string> ids, QWidget* widget, int type) {
                choosing();
                emit sigStartChooseObj(ids, widget, type);
            });
    connect(card, &KnifePathDragWdg::sigClearChooseObj, this, [this, choosing] {
        choosing();
        emit sigClearChooseObj();
    });
    connect(card, &KnifePathDragWdg::sigGenerateContour, this,
            [this, card] { emit sigGenerateContour(card->getPathInfo()); });
    connect(card, &KnifePathDragWdg::sigClearContour, this,
            [this, card] { emit sigClearContour(card->getPathInfo()); });
    connect(card, &KnifePathDragWdg::sigCloseChooseDlg, this,
            [this, card] { emit sigCloseChooseDlg(card->getPathInfo()); });
    connect(card, &KnifePathDragWdg::sigShowPathInfoWgt, this,
            &KnifePathControl::sigShowPathInfoWgt);
    connect(card, &KnifePathDragWdg::sigApplyPath, this, &KnifePathControl::sigApplyPath);
    connect(card, &KnifePathDragWdg::sigEndChooseObj, this, &KnifePathControl::sigEndChooseObj);
    connect(card, &KnifePathDragWdg::sigEnableMenuList, this, &KnifePathControl::sigEnableMenuList);
    connect(card, &KnifePathDragWdg::sigToolNumberChanged, this,
            &KnifePathControl::sltUpdatePathListName);
}

void KnifePathControl::activate(KnifePathDragWdg* card)
{
    for (KnifePathDragWdg* other : cards())
        if (other != card)
            other->setActive(false);
    card->setActive(true);
    ProjectManager::getInstance().setCurPath(card->getPathInfo());
    emit sigActivePathChanged(card->getPathInfo());
}

void KnifePathControl::removeCard(KnifePathDragWdg* card)
{
    Paths* path = card->getPathInfo();
    if (chosenFor == path)
        chosenFor = nullptr;
    if (path)
        emit sigDeletePath(path->getId());
    for (int index = 0; index < rows->count(); ++index) {
        QListWidgetItem* row = rows->item(index);
        if (rows->itemWidget(row) != card)
            continue;
        card->setActive(false);
        rows->removeItemWidget(row);
        card->hide();
        card->setParent(nullptr);
        card->deleteLater();
        delete rows->takeItem(index);
        break;
    }
    renumber();
    ProjectManager::getInstance().setIsProjectChanged(true);
}

void KnifePathControl::renumber()
{
    const QList<KnifePathDragWdg*> shown = cards();
    for (int index = 0; index < shown.size(); ++index)
        shown[index]->setSeqNumber(QStringLiteral("#") + QString::number(index + 1));
}

QList<KnifePathDragWdg*> KnifePathControl::cards() const
{
    QList<KnifePathDragWdg*> result;
    for (int index = 0; index < rows->count(); ++index)
        if (auto* card = qobject_cast<KnifePathDragWdg*>(rows->itemWidget(rows->item(index))))
            result.append(card);
    return result;
}

KnifePathDragWdg* KnifePathControl::cardOf(const std::string& id) const
{
    for (KnifePathDragWdg* card : cards())
        if (card->getPathInfo() && card->getPathInfo()->getId() == id)
            return card;
    return nullptr;
}

void KnifePathControl::sltUpdatePathInfo(const std::string& id)
{
    refreshed.push_back(id);
    if (KnifePathDragWdg* card = cardOf(id))
        card->setPathInfo(card->getPathInfo());
}

void KnifePathControl::sltUpdatePathListName()
{
    ++toolNumberUpdates;
    for (KnifePathDragWdg* card : cards())
        card->updatePathName();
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
    if (KnifePathDragWdg* card = cardOf(id))
        card->updatePathState(state);
    else if (Paths* path = ProjectManager::getInstance().getPathFromID(id))
        path->setPathState(state);
}

void KnifePathControl::setChooseObjList(const std::vector<std::string>& ids, int count, bool end)
{
    chosen = ids;
    chosenCount = count;
    chosenEnd = end;
    ++results;
    if (chosenFor)
        for (KnifePathDragWdg* card : cards())
            if (card->getPathInfo() == chosenFor)
                card->setChooseObjList(ids, count, end);
    if (end)
        chosenFor = nullptr;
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
