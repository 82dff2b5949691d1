#pragma once
// The object list dialog of the Design page: the project's 3D models on one
// tab and the layers of the current work coordinate system on the other.
// Its rows are plain list items keyed by the entry id; what the user does
// with them reaches the page as the requests below, and the page changes the
// project and calls back to refresh the lists. It reads the project record
// (ProjectManager) and changes nothing in it.

#include "ui/objects/FloatingObjectDialog.h"

#include <QColor>
#include <QList>
#include <QString>

class Graphics;
class QListWidget;
class QListWidgetItem;
class QPushButton;

class ObjectDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    enum Tab { ModelsTab = 0, LayersTab = 1 };

    explicit ObjectDlg(QWidget* parent);

    // An item for the layer at `index` of the layer list (-1 or an index
    // past the end: appended).
    void add2DLayer(Graphics* layer, int index);
    // Shows the models tab and appends an item for the model.
    void add3DObjectModel(Graphics* model);
    // The number of items in the layer list.
    int getItemCounts() const;
    // Marks the active layer of the current coordinate system.
    void updateActiveState();
    // Rebuilds both lists from the project and sends sigObjectIsShow for
    // every model with its stored shown flag.
    void updateCurrentItems();
    // Rebuilds both lists from the project.
    void updateAllItemFromPrj();
    void clear2DLayer();
    void clearAllModel();
    // The lists pick for a choosing session (true) or act normally.
    void setPickMode(bool on) { pickMode = on; }
    bool isPickMode() const { return pickMode; }
    // 0 shows the models tab, 1 the layers tab; other values do nothing.
    void currentButtonClicked(int tab);
    int currentTab() const { return shownTab; }
    // The tab that lists a file of this path: 1 drawings and images, 0 3D
    // models and board layers, -1 anything else (by lower-case suffix).
    static int getLastFileModel(const QString& path);

    // The ids listed, in row order, and the active layer's row marking.
    QList<int> layerIds() const;
    QList<int> layerItemIds() const { return layerIds(); }
    // How often the page emptied the models list.
    int modelClearCount() const { return modelClears; }
    QList<int> modelIds() const;
    int activeLayerRowId() const;
    QListWidget* layerList() const { return layers; }
    QListWidget* modelList() const { return models; }

signals:
    void sigAddNewLayer(int index);
    void sigActiveLayer(int id);
    void sigObjectIsShow(int id, bool show, bool model);
    void sigObjectColorChanged(int id, QColor colour, bool model);
    void sigDeleteLayerOrModel(int id, bool model);
    void sigSelectLayerOrModel(QList<int> ids, bool model);
    void sigUnselectLayerOrModel(QList<int> ids, bool model);
    void sigCloneModel(int id);
    void sigTrace3DModelContour(int id);
    void sigRenameLayerOrModel(int id, QString name, bool model);
    void sigUpdateLayersOrder();

private:
    static QListWidgetItem* itemFor(const Graphics& entry);
    void fillFromProject(bool announceModels);

    QPushButton* modelsButton = nullptr;
    QPushButton* layersButton = nullptr;
    QListWidget* models = nullptr;
    QListWidget* layers = nullptr;
    bool pickMode = false;
    int shownTab = ModelsTab;
    int modelClears = 0;
};
