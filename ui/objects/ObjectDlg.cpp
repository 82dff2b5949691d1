#include "ui/objects/ObjectDlg.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"

#include <QFileInfo>
#include <QFont>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include <algorithm>

namespace {

constexpr int kEntryIdRole = Qt::UserRole;
constexpr int kActiveRole = Qt::UserRole + 1;

QList<int> rowIds(const QListWidget* list)
{
    QList<int> ids;
    for (int row = 0; row < list->count(); ++row)
        ids.append(list->item(row)->data(kEntryIdRole).toInt());
    return ids;
}

} // namespace

ObjectDlg::ObjectDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("ObjectDlg"), parent)
{
    auto* layout = new QVBoxLayout(this);
    auto* tabs = new QHBoxLayout();
    modelsButton = new QPushButton(tr("3D Models"), this);
    modelsButton->setObjectName(QStringLiteral("btnModels"));
    modelsButton->setCheckable(true);
    layersButton = new QPushButton(tr("Layers"), this);
    layersButton->setObjectName(QStringLiteral("btnLayers"));
    layersButton->setCheckable(true);
    tabs->addWidget(modelsButton);
    tabs->addWidget(layersButton);
    layout->addLayout(tabs);
    models = new QListWidget(this);
    models->setObjectName(QStringLiteral("listModels"));
    layers = new QListWidget(this);
    layers->setObjectName(QStringLiteral("listLayers"));
    layout->addWidget(models);
    layout->addWidget(layers);
    connect(modelsButton, &QPushButton::clicked, this, [this] { currentButtonClicked(ModelsTab); });
    connect(layersButton, &QPushButton::clicked, this, [this] { currentButtonClicked(LayersTab); });
    currentButtonClicked(ModelsTab);
}

QListWidgetItem* ObjectDlg::itemFor(const Graphics& entry)
{
    auto* item = new QListWidgetItem(entry.getName());
    item->setData(kEntryIdRole, entry.getId());
    item->setData(kActiveRole, entry.getActiveState());
    item->setCheckState(entry.getShowState() ? Qt::Checked : Qt::Unchecked);
    if (entry.getColor().isValid())
        item->setForeground(entry.getColor());
    return item;
}

void ObjectDlg::add2DLayer(Graphics* layer, int index)
{
    if (!layer)
        return;
    QListWidgetItem* item = itemFor(*layer);
    if (index < 0 || index > layers->count())
        layers->addItem(item);
    else
        layers->insertItem(index, item);
}

void ObjectDlg::add3DObjectModel(Graphics* model)
{
    if (!model)
        return;
    currentButtonClicked(ModelsTab);
    models->addItem(itemFor(*model));
}

int ObjectDlg::getItemCounts() const
{
    return layers->count();
}

void ObjectDlg::updateActiveState()
{
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    int activeId = -1;
    bool hasActive = false;
    if (system) {
        for (const Graphics* layer : system->getGraphics()) {
            if (layer && layer->getActiveState()) {
                activeId = layer->getId();
                hasActive = true;
                break;
            }
        }
    }
    for (int row = 0; row < layers->count(); ++row) {
        QListWidgetItem* item = layers->item(row);
        const bool active = hasActive && item->data(kEntryIdRole).toInt() == activeId;
        item->setData(kActiveRole, active);
        QFont font = item->font();
        font.setBold(active);
        item->setFont(font);
    }
}

void ObjectDlg::fillFromProject(bool announceModels)
{
    ProjectInfo& project = ProjectManager::getInstance().getProjectInfo();
    models->clear();
    layers->clear();
    for (Graphics* model : project.lst3DModels)
        if (model)
            models->addItem(itemFor(*model));
    if (const Coordinates* system = ProjectManager::getInstance().getCurCoordinates())
        for (Graphics* layer : system->getGraphics())
            if (layer)
                layers->addItem(itemFor(*layer));
    updateActiveState();
    if (!announceModels)
        return;
    // A copy: a receiver may change the list.
    const QList<Graphics*> shown = project.lst3DModels;
    for (const Graphics* model : shown)
        if (model)
            emit sigObjectIsShow(model->getId(), model->getShowState(), true);
}

void ObjectDlg::updateCurrentItems()
{
    fillFromProject(true);
}

void ObjectDlg::updateAllItemFromPrj()
{
    fillFromProject(false);
}

void ObjectDlg::clear2DLayer()
{
    layers->clear();
}

void ObjectDlg::clearAllModel()
{
    models->clear();
    ++modelClears;
}

void ObjectDlg::currentButtonClicked(int tab)
{
    if (tab != ModelsTab && tab != LayersTab)
        return;
    shownTab = tab;
    modelsButton->setChecked(tab == ModelsTab);
    layersButton->setChecked(tab == LayersTab);
    models->setVisible(tab == ModelsTab);
    layers->setVisible(tab == LayersTab);
}

int ObjectDlg::getLastFileModel(const QString& path)
{
    static const QStringList flat = {"dxf", "svg", "png", "jpg", "jpeg", "bmp"};
    static const QStringList solid = {
        "stl", "step", "stp", "obj", "gbr", "gdl", "gtl", "pho", "gpt", "gpb", "gbl", "gbp",
        "grb", "top",  "bot", "gm2", "gbo", "gko", "art", "cmp", "sol", "gm3", "gbs", "gts",
        "gto", "gtp",  "gm1", "gm4", "xln", "drl", "pcb", "wt5", "txt", "rou"};
    if (path.isEmpty())
        return -1;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (flat.contains(suffix))
        return LayersTab;
    if (solid.contains(suffix))
        return ModelsTab;
    return -1;
}

QList<int> ObjectDlg::layerIds() const
{
    return rowIds(layers);
}

QList<int> ObjectDlg::modelIds() const
{
    return rowIds(models);
}

int ObjectDlg::activeLayerRowId() const
{
    for (int row = 0; row < layers->count(); ++row)
        if (layers->item(row)->data(kActiveRole).toBool())
            return layers->item(row)->data(kEntryIdRole).toInt();
    return -1;
}
