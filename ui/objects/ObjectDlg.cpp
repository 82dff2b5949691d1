/*
 * Keeps the two object lists, their master visibility boxes and the project in step. Rows are
 * filled from the project's Graphics objects, but later requests go by the id stored in the row,
 * mostly as signals carrying that id and a flag that tells model from layer. A row's box and the
 * tab's master box drive each other, so code that sets one from the other blocks signals first. A
 * refill adds the row, then reports its shown flag, then settles the master box without letting it
 * toggle the rows.
 */
#include "ui/objects/ObjectDlg.h"

#include "model/Coordinates.h"
#include "model/Graphics.h"
#include "project/ProjectManager.h"
#include "ui/objects/LayerOrder.h"

#include "ui_ObjectDlg.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFileInfo>
#include <QIcon>
#include <QSignalBlocker>

namespace {

// A row without a stored id yields 0, because toInt() on an empty QVariant gives 0.
int rowId(const QListWidgetItem* item)
{
    return item->data(CustomListWidget::kIdRole).toInt();
}

// The ids come from top to bottom; the reorder after a drag takes this sequence as the new layer
// order.
QList<int> idsOf(const CustomListWidget* list)
{
    QList<int> ids;
    for (int row = 0; row < list->count(); ++row)
        ids.append(rowId(list->item(row)));
    return ids;
}

// Finds the box by its object name inside the row's widget, so the name has to match the one the
// row widget uses. Null when the row has no widget or no such box; callers skip those rows.
QCheckBox* rowBox(const CustomListWidget* list, QListWidgetItem* item)
{
    QWidget* row = list->rowWidget(item);
    return row ? row->findChild<QCheckBox*>(QStringLiteral("checkBox_ObjectOpen")) : nullptr;
}

} // namespace

ObjectDlg::ObjectDlg(QWidget* parent)
    : FloatingObjectDialog(QStringLiteral("ObjectDlg"), parent), ui(new Ui::ObjectDlg)
{
    // setupUi also connects on_btnAddLayer_clicked by its name, and there is no explicit connect
    // for it: renaming the button or the slot would cut the link without a compile error.
    ui->setupUi(this);
    ui->titleWdg->setWindowTitle(tr("Object list"));
    __InitUi();
}

ObjectDlg::~ObjectDlg()
{
    // Frees only the struct of pointers; the widgets themselves are children of the dialog and go
    // with it.
    delete ui;
}

// The order matters: the tab group is connected and the least heights are taken before the first
// click, because that click runs __switchTab, which uses both.
void ObjectDlg::__InitUi()
{
    ui->titleWdg->setContentsMargins(16, 0, 16, 0);
    ui->btnAddLayer->setIcon(QIcon(QStringLiteral(":/images/Basic/btnAdd.svg")));
    ui->btnAddLayer->setToolTip(tr("Add Layer"));
    connect(ui->titleWdg, &MenuTitleWdg::sigCloseWindow, this, &ObjectDlg::sltCloseWindow);
    ui->widget_ContainersObjectModel->setAttribute(Qt::WA_Hover);
    ui->widget_ContainersObjectLayers->setAttribute(Qt::WA_Hover);
    // The button ids equal the page numbers of the stacked widget, so __switchTab can pass the
    // clicked id straight on as the page index.
    m_tabs = new QButtonGroup(this);
    m_tabs->addButton(ui->btn_ObjectModel, ModelsTab);
    m_tabs->addButton(ui->btn_ObjectLayer, LayersTab);
    connect(m_tabs, &QButtonGroup::idClicked, this, &ObjectDlg::__switchTab);
    // The lists' heights as the form laid them out become the floor for the window height. A model
    // list 200 high gives 211. Read after the click below, they would still be 0 when the height
    // is first computed.
    m_modelLeastHeight = ui->listWidget_model->height() + 11;
    m_layerLeastHeight = ui->listWidget_Layers->height() + 1;
    // A real click rather than setCurrentIndex, so that button, page, colours and height start out
    // agreeing.
    ui->btn_ObjectModel->click();

    CustomListWidget* models = ui->listWidget_model;
    CustomListWidget* layers = ui->listWidget_Layers;
    // Both lists lead to the same slot, which measures the list on the current page; a size change
    // in the hidden list therefore doesn't alter the outcome.
    connect(models, &CustomListWidget::sizeChanged, this, &ObjectDlg::__updateWindowHeight);
    connect(layers, &CustomListWidget::sizeChanged, this, &ObjectDlg::__updateWindowHeight);
    // A removal can take away the last shown row, so the master box has to be worked out again.
    connect(models, &CustomListWidget::itemsRemoved, this, &ObjectDlg::updateModelVisibilityState);
    connect(layers, &CustomListWidget::itemsRemoved, this, &ObjectDlg::updateLayerVisibilityState);
    connect(layers, &CustomListWidget::sigSendLayersMenuSeletMessage, this,
            &ObjectDlg::sltGetLayersMenuSeletMessage);
    connect(layers, &CustomListWidget::sig2DGraphicsListUpdated, this,
            &ObjectDlg::sltUpdate2DLayerGraphicsList);
    connect(models, &CustomListWidget::sigSend3DMenuSeletMessage, this,
            &ObjectDlg::sltGetModelMenuSeletMessage);
    // toggled also fires on setChecked, not just on a user's click. That is why code that merely
    // displays a state in a master box blocks its signals first.
    connect(ui->checkBox_ObjectLayers, &QCheckBox::toggled, this,
            &ObjectDlg::onCheckBoxObjectLayersToggled);
    connect(layers, &CustomListWidget::itemChecked, this, &ObjectDlg::onLayerItemChecked);
    connect(layers, &CustomListWidget::itemColorChanged, this, &ObjectDlg::sltItemColorChanged);
    connect(ui->checkBox_ObjectMoel, &QCheckBox::toggled, this,
            &ObjectDlg::onCheckBoxObjectMoelToggled);
    connect(models, &CustomListWidget::itemChecked, this, &ObjectDlg::onModelItemChecked);
    connect(models, &CustomListWidget::itemColorChanged, this, &ObjectDlg::sltItemColorChanged);
}

// --- Tabs and height

void ObjectDlg::__switchTab(int tab)
{
    if (tab != ModelsTab && tab != LayersTab)
        return;
    // The page has to change before the height is computed, since the height follows the list of
    // the current page.
    ui->stackedWidget->setCurrentIndex(tab);
    __updateWindowHeight();
    const QString chosen = QStringLiteral("background-color: #FFFFFF;");
    const QString other = QStringLiteral("background-color: #F6F6F6;");
    // The selector names the container, so the background stays on it and isn't inherited by the
    // buttons and boxes inside.
    ui->widget_ContainersObjectModel->setStyleSheet(
        QStringLiteral("QWidget#widget_ContainersObjectModel{%1}")
            .arg(tab == ModelsTab ? chosen : other));
    ui->widget_ContainersObjectLayers->setStyleSheet(
        QStringLiteral("QWidget#widget_ContainersObjectLayers{%1}")
            .arg(tab == LayersTab ? chosen : other));
}

CustomListWidget* ObjectDlg::__getCurrentListWidget() const
{
    return ui->stackedWidget->currentIndex() == ModelsTab ? ui->listWidget_model
                                                          : ui->listWidget_Layers;
}

// Adds the two bars, the list and a fixed 50. The list counts with at least its floor: one 90 high
// with a floor of 211 counts as 211, one 300 high as 300.
void ObjectDlg::__updateWindowHeight()
{
    const CustomListWidget* list = __getCurrentListWidget();
    const int least = list == ui->listWidget_model ? m_modelLeastHeight : m_layerLeastHeight;
    const int counted = qMax(list->height(), least);
    // Both bars have a fixed height, so this holds before the panel is shown.
    setFixedHeight(ui->titleWdg->minimumHeight() + ui->wgtTabBar2->minimumHeight() + counted + 50);
    if (parentWidget())
        parentWidget()->updateGeometry();
}

void ObjectDlg::currentButtonClicked(int tab)
{
    // button() gives null for an id outside the group, which makes an unknown tab a no-op.
    if (QAbstractButton* button = m_tabs->button(tab))
        button->click();
}

int ObjectDlg::currentTab() const
{
    return ui->stackedWidget->currentIndex();
}

// Switches to the Layers tab first, then asks for a layer with -1, which names no row; LayerInsert
// sends the clicked row's position instead.
void ObjectDlg::on_btnAddLayer_clicked()
{
    ui->btn_ObjectLayer->click();
    emit sigAddNewLayer(-1);
}

void ObjectDlg::sltCloseWindow()
{
    FloatingObjectDialog::sltCloseWindow();
}

// --- Rows

void ObjectDlg::add3DObjectModel(Graphics* model)
{
    ui->stackedWidget->setCurrentIndex(ModelsTab);
    ui->listWidget_model->addModelItem(model);
}

void ObjectDlg::add2DLayer(Graphics* layer, int index)
{
    ui->listWidget_Layers->addLayerItem(layer, index);
}

void ObjectDlg::clearAllModel()
{
    ui->listWidget_model->clearAllItem();
    ui->listWidget_Layers->clearAllItem();
    // Counts full clears requested through this method. The refill in updateCurrentItems and
    // clear2DLayer empty lists without counting.
    ++m_modelClears;
}

void ObjectDlg::clear2DLayer()
{
    ui->listWidget_Layers->clearAllItem();
}

void ObjectDlg::updateAllItemFromPrj()
{
    updateCurrentItems();
    // The refill may have changed the page without going through the tab buttons; the click brings
    // button, colours and height back in line with it.
    ui->btn_ObjectModel->click();
}

// The signals go out while the lists are still being filled, each one after its own row exists, so
// a receiver can already find that row. Null entries in the project's lists get no row. Without a
// current coordinate system the layer list stays empty and its master box keeps its state.
void ObjectDlg::updateCurrentItems()
{
    ProjectManager& manager = ProjectManager::getInstance();
    ui->listWidget_model->clearAllItem();
    ui->listWidget_Layers->clearAllItem();
    // Copies: a receiver of sigObjectIsShow may change the project's lists.
    const QList<Graphics*> models = manager.getProjectInfo().lst3DModels;
    bool anyModelShown = false;
    for (Graphics* model : models) {
        if (!model)
            continue;
        ui->stackedWidget->setCurrentIndex(ModelsTab);
        ui->listWidget_model->addModelItem(model);
        emit sigObjectIsShow(model->getId(), model->getShowState(), true);
        anyModelShown = anyModelShown || model->getShowState();
    }
    {
        // Unblocked, setChecked would reach __setAllShown and force the rows alike: with one model
        // shown and one hidden, ticking the master box would show the hidden one too.
        const QSignalBlocker blocker(ui->checkBox_ObjectMoel);
        ui->checkBox_ObjectMoel->setChecked(anyModelShown || models.isEmpty());
    }
    // Receivers of the signals above have run by now; clearing again makes the layer rows start
    // from nothing, whatever those receivers added.
    ui->listWidget_Layers->clearAllItem();
    const Coordinates* system = manager.getCurCoordinates();
    if (!system)
        return;
    const QList<Graphics*> layers = system->getGraphics();
    bool anyLayerShown = false;
    for (Graphics* layer : layers) {
        if (!layer)
            continue;
        ui->listWidget_Layers->addLayerItem(layer, -1);
        emit sigObjectIsShow(layer->getId(), layer->getShowState(), false);
        anyLayerShown = anyLayerShown || layer->getShowState();
    }
    const QSignalBlocker blocker(ui->checkBox_ObjectLayers);
    ui->checkBox_ObjectLayers->setChecked(anyLayerShown);
}

// Counts layer rows only; models are not included.
int ObjectDlg::getItemCounts() const
{
    return ui->listWidget_Layers->count();
}

void ObjectDlg::setPickMode(bool on)
{
    // Both lists switch together, which is why isPickMode can ask just one of them.
    ui->listWidget_model->setPickMode(on);
    ui->listWidget_Layers->setPickMode(on);
    ui->btnAddLayer->setEnabled(!on);
}

bool ObjectDlg::isPickMode() const
{
    return ui->listWidget_Layers->isPickMode();
}

void ObjectDlg::updateActiveState()
{
    const Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    const Graphics* active = nullptr;
    for (const Graphics* layer : system->getGraphics())
        if (layer && layer->getActiveState())
            active = layer;
    // When no layer is active, the rows keep the mark they had.
    if (active)
        ui->listWidget_Layers->updateActiveState(active->getId());
}

// --- Visibility

void ObjectDlg::__setAllShown(CustomListWidget* list, bool checked, bool models)
{
    {
        // Holds back the list's own signals while the boxes change, so rows aren't also reported
        // one by one through onModelItemChecked or onLayerItemChecked, with the master box
        // recomputed halfway.
        const QSignalBlocker blocker(list);
        for (int row = 0; row < list->count(); ++row) {
            QListWidgetItem* item = list->item(row);
            QCheckBox* box = rowBox(list, item);
            if (box && box->isChecked() != checked) {
                box->setChecked(checked);
                // With the list's signals blocked, the row's stored flag and its style are brought
                // along by hand.
                item->setData(CustomListWidget::kVisibleRole, checked);
                list->updateItemSelectionStyle(item, checked);
            }
        }
    }
    // Reports after all boxes are set, and for unchanged rows too: with three rows of which one is
    // already shown, ticking the master changes two boxes and sends three signals.
    for (int row = 0; row < list->count(); ++row)
        emit sigObjectIsShow(rowId(list->item(row)), checked, models);
}

void ObjectDlg::onCheckBoxObjectMoelToggled(bool checked)
{
    __setAllShown(ui->listWidget_model, checked, true);
}

void ObjectDlg::onCheckBoxObjectLayersToggled(bool checked)
{
    __setAllShown(ui->listWidget_Layers, checked, false);
}

// The master box is ticked when at least one row is, so one shown model out of three is enough. An
// empty model list counts as shown, the same rule as in updateCurrentItems.
void ObjectDlg::updateModelVisibilityState()
{
    const CustomListWidget* list = ui->listWidget_model;
    bool anyShown = list->count() == 0;
    for (int row = 0; row < list->count(); ++row)
        if (QCheckBox* box = rowBox(list, list->item(row)))
            anyShown = anyShown || box->isChecked();
    const QSignalBlocker blocker(ui->checkBox_ObjectMoel);
    ui->checkBox_ObjectMoel->setChecked(anyShown);
}

// Same rule as for models, except that an empty layer list leaves the master box unticked.
void ObjectDlg::updateLayerVisibilityState()
{
    const CustomListWidget* list = ui->listWidget_Layers;
    bool anyShown = false;
    for (int row = 0; row < list->count(); ++row)
        if (QCheckBox* box = rowBox(list, list->item(row)))
            anyShown = anyShown || box->isChecked();
    const QSignalBlocker blocker(ui->checkBox_ObjectLayers);
    ui->checkBox_ObjectLayers->setChecked(anyShown);
}

void ObjectDlg::onModelItemChecked(QListWidgetItem* item, bool checked,
                                   CustomListWidget::ItemType type)
{
    Q_UNUSED(type);
    // The request goes out before the master box is updated. The type isn't needed, as the
    // connection already tells which list spoke.
    emit sigObjectIsShow(rowId(item), checked, true);
    updateModelVisibilityState();
}

void ObjectDlg::onLayerItemChecked(QListWidgetItem* item, bool checked,
                                   CustomListWidget::ItemType type)
{
    Q_UNUSED(type);
    emit sigObjectIsShow(rowId(item), checked, false);
    updateLayerVisibilityState();
}

void ObjectDlg::sltItemColorChanged(QListWidgetItem* item, QColor color)
{
    // One slot serves both lists, and sender() tells them apart. Called directly rather than
    // through a signal, it finds neither list and returns.
    QObject* from = sender();
    if (!item || (from != ui->listWidget_model && from != ui->listWidget_Layers))
        return;
    emit sigObjectColorChanged(rowId(item), color, from != ui->listWidget_Layers);
}

// --- Menu messages

QList<int> ObjectDlg::__selectedIds(const CustomListWidget* list) const
{
    QList<int> ids;
    for (const QListWidgetItem* item : list->selectedItems())
        ids.append(rowId(item));
    return ids;
}

// Depends on the order of MenuMessageType: values from ModelShow on belong to the model menu,
// those before it to the layer menu, so a new action must be added on its own side. True means the
// action was dealt with, even if no signal was sent.
bool ObjectDlg::applySharedRowAction(MenuMessageType type, QListWidgetItem* item, bool model)
{
    // Each list acts only on its own menu's actions.
    if ((type >= ModelShow) != model)
        return false;
    const int id = rowId(item);
    switch (type) {
    case LayerShow:
    case LayerHide:
    case ModelShow:
    case ModelHide:
        // The master box is then derived from the row boxes, not from the flag sent here, so the
        // row's box must already have its new state when this signal returns.
        emit sigObjectIsShow(id, type == LayerShow || type == ModelShow, model);
        if (model)
            updateModelVisibilityState();
        else
            updateLayerVisibilityState();
        return true;
    case LayerRename:
    case ModelRename:
        // The new name is read from the row's data, not from the message text, so the row has to
        // hold it by now.
        emit sigRenameLayerOrModel(id, item->data(CustomListWidget::kNameRole).toString(), model);
        return true;
    case LayerDelete:
    case ModelDelete:
        emit sigDeleteLayerOrModel(id, model);
        return true;
    case LayerSelect:
    case LayerDeselect:
    case ModelSelect:
    case ModelDeselect: {
        // Select and deselect act on the whole selection, not just on the row the menu was opened
        // for; an empty selection ends the action without a signal.
        const QList<int> ids = __selectedIds(model ? ui->listWidget_model : ui->listWidget_Layers);
        if (ids.isEmpty())
            return true;
        if (type == LayerSelect || type == ModelSelect)
            emit sigSelectLayerOrModel(ids, model);
        else
            emit sigUnselectLayerOrModel(ids, model);
        return true;
    }
    default:
        return false;
    }
}

void ObjectDlg::sltGetLayersMenuSeletMessage(MenuMessageType type, QListWidgetItem* item,
                                             QString msg)
{
    Q_UNUSED(msg);
    // The null test comes first because the shared action reads the row's id. What gets past this
    // line belongs to the layer menu alone.
    if (!item || applySharedRowAction(type, item, false))
        return;
    switch (type) {
    case LayerActivate:
        emit sigActiveLayer(rowId(item));
        break;
    case LayerInsert:
        // Sends the row's position in the list, not its id, as the place for the new layer.
        emit sigAddNewLayer(ui->listWidget_Layers->currentItemRow(item));
        break;
    default:
        break;
    }
}

void ObjectDlg::sltGetModelMenuSeletMessage(MenuMessageType type, QListWidgetItem* item,
                                            QString msg)
{
    Q_UNUSED(msg);
    // Like the layer slot: shared actions are finished here, and only cloning and contour tracing
    // are left for the switch.
    if (!item || applySharedRowAction(type, item, true))
        return;
    switch (type) {
    case ModelClone:
        emit sigCloneModel(rowId(item));
        break;
    case ModelTraceContour:
        emit sigTrace3DModelContour(rowId(item));
        break;
    default:
        break;
    }
}

// --- Layer order

void ObjectDlg::sltUpdate2DLayerGraphicsList(QList<Graphics*> graphicsList)
{
    // The rows' object pointers may be stale when rows and project drifted
    // apart; the system's own layers are reordered by the rows' ids instead.
    Q_UNUSED(graphicsList);
    Coordinates* system = ProjectManager::getInstance().getCurCoordinates();
    if (!system)
        return;
    system->setGraphics(layersInRowOrder(system->getGraphics(), idsOf(ui->listWidget_Layers)));
    // Sent after the project holds the new order, so that a receiver reading the layers finds them
    // rearranged.
    emit sigUpdateLayersOrder();
}

// --- Tab of a file

int ObjectDlg::getLastFileModel(const QString& path)
{
    static const QStringList flat = {"dxf", "svg", "png", "jpg", "jpeg", "bmp"};
    static const QStringList solid = {
        "stl", "step", "stp", "obj", "gbr", "gdl", "gtl", "pho", "gpt", "gpb", "gbl", "gbp",
        "grb", "top",  "bot", "gm2", "gbo", "gko", "art", "cmp", "sol", "gm3", "gbs", "gts",
        "gto", "gtp",  "gm1", "gm4", "xln", "drl", "pcb", "wt5", "txt", "rou"};
    if (path.isEmpty())
        return -1;
    // suffix() is the part after the last dot: "plate.v2.STL" gives "stl" and the Model tab, while
    // "plate.dxf.bak" gives "bak" and -1.
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (flat.contains(suffix))
        return LayersTab;
    if (solid.contains(suffix))
        return ModelsTab;
    return -1;
}

// --- What the lists show

QList<int> ObjectDlg::layerIds() const
{
    return idsOf(ui->listWidget_Layers);
}

QList<int> ObjectDlg::modelIds() const
{
    return idsOf(ui->listWidget_model);
}

// Reads the mark on the rows, not the project's active layer; the first marked row wins, and -1
// means none is marked.
int ObjectDlg::activeLayerRowId() const
{
    const CustomListWidget* list = ui->listWidget_Layers;
    for (int row = 0; row < list->count(); ++row)
        if (list->item(row)->data(CustomListWidget::kActiveRole).toBool())
            return rowId(list->item(row));
    return -1;
}

CustomListWidget* ObjectDlg::modelList() const
{
    return ui->listWidget_model;
}

CustomListWidget* ObjectDlg::layerList() const
{
    return ui->listWidget_Layers;
}
