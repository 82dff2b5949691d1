#pragma once
// The object panel of the Design page: the project's 3D models on the Model
// tab and the layers of the current work coordinate system on the Layers
// tab, each in an object list, with a master visibility box per tab and a
// button that adds a layer. It turns the lists' messages into the requests
// below, which the page carries out on the project and the scene before it
// calls back; the only thing the panel writes into the project itself is
// the layer order after a drag. Main thread only; signals are direct.

#include "ui/objects/CustomListWidget.h"
#include "ui/objects/FloatingObjectDialog.h"

#include <QColor>
#include <QList>
#include <QString>

class Graphics;
class QButtonGroup;

namespace Ui {
class ObjectDlg;
}

class ObjectDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    enum Tab { ModelsTab = 0, LayersTab = 1 };

    explicit ObjectDlg(QWidget* parent);
    ~ObjectDlg() override;

    // Shows the Model tab and appends a row for the model.
    void add3DObjectModel(Graphics* model);
    // A row for the layer at `index` of the layers list (-1 appends).
    void add2DLayer(Graphics* layer, int index);
    void clearAllModel();
    void clear2DLayer();
    // Refills both lists, then shows the Model tab.
    void updateAllItemFromPrj();
    // Refills both lists from the project, reporting every object's shown
    // flag by sigObjectIsShow in list order.
    void updateCurrentItems();
    // 0 the Model tab, 1 the Layers tab; other values do nothing.
    void currentButtonClicked(int tab);
    // The tab that lists a file of this path: 1 drawings and images, 0 3D
    // models and board layers, -1 anything else (by lower-case suffix).
    static int getLastFileModel(const QString& path);
    // Marks the last active layer of the current coordinate system.
    void updateActiveState();
    int getItemCounts() const;
    // While an operation's objects are chosen: no drags, no new layers.
    void setPickMode(bool on);
    bool isPickMode() const;

    int currentTab() const;
    QList<int> layerIds() const;
    QList<int> layerItemIds() const { return layerIds(); }
    QList<int> modelIds() const;
    int activeLayerRowId() const;
    int modelClearCount() const { return m_modelClears; }
    CustomListWidget* modelList() const;
    CustomListWidget* layerList() const;

signals:
    void sigObjectIsShow(int nGraphicsId, bool bShow, bool b3DModel);
    void sigObjectColorChanged(int nGraphicsId, QColor color, bool b3DModel);
    void sigActiveLayer(int ngraphicId);
    void sigDeleteLayerOrModel(int ngraphicId, bool bModel);
    void sigSelectLayerOrModel(QList<int> graphicIds, bool bModel);
    void sigUnselectLayerOrModel(QList<int> graphicIds, bool bModel);
    void sigRenameLayerOrModel(int ngraphicId, QString newName, bool bModel);
    void sigCloneModel(int nmodelId);
    void sigTrace3DModelContour(int nmodelId);
    void sigAddNewLayer(int index);
    void sigUpdateLayersOrder();

public slots:
    void sltCloseWindow() override;
    void on_btnAddLayer_clicked();
    void onCheckBoxObjectLayersToggled(bool checked);
    void onLayerItemChecked(QListWidgetItem* item, bool checked, CustomListWidget::ItemType type);
    void onCheckBoxObjectMoelToggled(bool checked);
    void onModelItemChecked(QListWidgetItem* item, bool checked, CustomListWidget::ItemType type);
    void sltGetLayersMenuSeletMessage(MenuMessageType type, QListWidgetItem* item, QString msg);
    void sltGetModelMenuSeletMessage(MenuMessageType type, QListWidgetItem* item, QString msg);
    void sltItemColorChanged(QListWidgetItem* item, QColor color);
    void sltUpdate2DLayerGraphicsList(QList<Graphics*> graphicsList);

private:
    void __InitUi();
    void __switchTab(int tab);
    void __updateWindowHeight();
    CustomListWidget* __getCurrentListWidget() const;
    void updateModelVisibilityState();
    void updateLayerVisibilityState();
    // The actions the layer and model menus share (show, hide, rename,
    // delete, select, deselect) on the row's layer or model; false for an
    // action of one list only.
    bool applySharedRowAction(MenuMessageType type, QListWidgetItem* item, bool model);
    void __setAllShown(CustomListWidget* list, bool checked, bool models);
    QList<int> __selectedIds(const CustomListWidget* list) const;

    Ui::ObjectDlg* ui = nullptr;
    QButtonGroup* m_tabs = nullptr;
    int m_modelLeastHeight = 0;
    int m_layerLeastHeight = 0;
    int m_modelClears = 0;
};
