#pragma once
// The list view of the object panel: one row per model or layer (a
// `Graphics` of the project, not owned), drawn by a row widget with a state
// icon, an inline rename field, a visibility box and a colour button. It
// offers a context menu per row kind, reordering by drag and drop inside the
// list, inline renaming, colour picking and a pick mode for choosing an
// operation's objects. It never changes the project or the scene: every user
// action leaves as a menu message or one of the signals below, and the list
// keeps only its own rows and their copies of the object data in step.
// Main thread only; every signal is delivered directly.

#include <QColor>
#include <QList>
#include <QListWidget>
#include <QString>

#include <functional>

class Graphics;
class QMenu;

enum MenuMessageType {
    LayerActivate = 100,
    LayerShow = 101,
    LayerHide = 102,
    LayerRename = 103,
    LayerDelete = 104,
    LayerInsert = 105,
    LayerSelect = 106,
    LayerDeselect = 107,
    ModelShow = 200,
    ModelHide = 201,
    ModelRename = 202,
    ModelDelete = 203,
    ModelSelect = 204,
    ModelDeselect = 205,
    ModelClone = 206,
    ModelTraceContour = 207,
};

class CustomListWidget : public QListWidget
{
    Q_OBJECT

public:
    enum ItemType { RootModelRow = 0, RootLayerRow = 1, ModelRow = 2, LayerRow = 3 };

    // The data of every row.
    static constexpr int kTypeRole = Qt::UserRole;
    static constexpr int kIdRole = Qt::UserRole + 1;
    static constexpr int kNameRole = Qt::UserRole + 2;
    static constexpr int kGraphicsTypeRole = Qt::UserRole + 3;
    static constexpr int kColorRole = Qt::UserRole + 4;
    static constexpr int kActiveRole = Qt::UserRole + 5;
    static constexpr int kVisibleRole = Qt::UserRole + 6;
    static constexpr int kGraphicsRole = Qt::UserRole + 10;

    static constexpr int kRowPitch = 36;
    static constexpr int kMaxListHeight = 700;

    // Picks a colour: the initial colour, the dialog's parent and title; an
    // invalid colour is a cancelled choice.
    using ColorChooser =
        std::function<QColor(const QColor& initial, QWidget* parent, const QString& title)>;

    explicit CustomListWidget(QWidget* parent = nullptr);

    void addModelItem(Graphics* graphics);
    void addLayerItem(Graphics* graphics, int row);
    // The new row at `row` (below 0 or past the end: appended); null for a
    // null object.
    QListWidgetItem* createCustomItem(ItemType type, Graphics* graphics, int row);
    void clearAllItem();
    void updateActiveState(const int& id);
    void setPickMode(bool on);
    bool isPickMode() const { return m_pickMode; }
    int currentItemRow(QListWidgetItem* item) const { return row(item); }

    void updateListHeight();
    void updateItemSelectionStyle(QListWidgetItem* item, bool visible);
    void setCurrentItemCheckState(bool visible, QListWidgetItem* item);
    void updateGraphicsList();
    void renameItem(bool unused);

    // The menu of the row's kind with its entries enabled for the current
    // selection and mode; null for a row of no menu.
    QMenu* prepareMenu(QListWidgetItem* item);
    void setColorChooser(ColorChooser chooser) { m_chooseColor = std::move(chooser); }
    // The row widget's parts, for the panel and for users of the list.
    QWidget* rowWidget(QListWidgetItem* item) const { return itemWidget(item); }

signals:
    void itemChecked(QListWidgetItem* item, bool checked, CustomListWidget::ItemType type);
    void itemColorChanged(QListWidgetItem* item, QColor color);
    void sigSendLayersMenuSeletMessage(MenuMessageType type, QListWidgetItem* item, QString msg);
    void sigSend3DMenuSeletMessage(MenuMessageType type, QListWidgetItem* item, QString msg);
    void sizeChanged();
    void itemsRemoved();
    void sig2DGraphicsListUpdated(QList<Graphics*> graphicsList);

public slots:
    void onItemDoubleClicked(QListWidgetItem* item);
    void onCheckedChanged(bool checked);
    void onColorButtonClicked();
    void sltActivate2DItem();
    void sltShow2DItem();
    void sltHide2DItem();
    void sltRename2DItem();
    void sltDelete2DItem();
    void sltInsertNewLayer2DItem();
    void sltChooseLayer2DItem();
    void sltDeselectLayer2DItem();
    void sltShow3DItem();
    void sltHide3DItem();
    void sltRename3DItem();
    void sltDelete3DItem();
    void sltChoose3DItem();
    void sltDeselect3DItem();
    void slClonModel3DItem();
    void sltTrackOutline3DItem();

protected:
    void contextMenuEvent(QContextMenuEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;
    QStringList mimeTypes() const override;
    Qt::DropActions supportedDropActions() const override;

private:
    void createMenus();
    QWidget* __createRowWidget(QListWidgetItem* item, Graphics* graphics);
    QListWidgetItem* __rowOf(const QWidget* rowWidget) const;
    void __send(MenuMessageType type, QListWidgetItem* item);
    void __showSelected(bool visible);
    void __removeSelected(MenuMessageType type);
    void __nameEdited(QWidget* rowWidget, const QString& oldName, const QString& newName);

    QMenu* m_layerMenu = nullptr;
    QMenu* m_modelMenu = nullptr;
    int m_minHeight = 0;
    int m_maxHeight = kMaxListHeight;
    int m_rowPitch = kRowPitch;
    bool m_pickMode = false;
    ColorChooser m_chooseColor;
};
