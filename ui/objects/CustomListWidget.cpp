/*
 * Shows models and layers as list rows, each a QListWidgetItem with a copy of the object's
 * properties in its data roles and a row widget with icon, name editor, check box and colour
 * button. The list itself leaves the objects alone: menu choices, renames, checks and colour
 * changes go out as signals, and row state is updated beside them. Row widgets are found by object
 * name and traced back to their item by a search, as rows move. Adding, removing and clearing rows
 * ends in a height update, because the list sizes itself to its content.
 */
#include "ui/objects/CustomListWidget.h"

#include "model/Graphics.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"
#include "widgets/SimpleRenameEdit.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QContextMenuEvent>
#include <QDrag>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QScrollBar>

// Lets a Graphics pointer be stored in a QVariant; the kGraphicsRole data depends on it, so it has
// to precede the code that reads or writes that role.
Q_DECLARE_METATYPE(Graphics*)

namespace {

const char* const kItemTypeMime = "application/x-item-type";
const char* const kSourceRowMime = "application/x-source-row";

// Green marks the active row and black the others; updateActiveState switches between the two.
const QString kActiveName = QStringLiteral("border:none; color: #008800;");
const QString kPlainName = QStringLiteral("border:none; color: #000000;");
const QString kColorButton =
    QStringLiteral("border-radius: 7px; border: 1px solid #EAEBEE; background-color: %1;");

// The name's last path part: models are named by the file they came from.
QString shownName(const QString& name)
{
    return QFileInfo(name).fileName();
}

// Finds a part of a row by its object name. The names are given in __createRowWidget, so a name
// changed there has to change at each call; a mismatch shows up just as a null result, which the
// callers pass over quietly.
template <class W> W* rowPart(QWidget* row, const char* name)
{
    return row ? row->findChild<W*>(QLatin1String(name)) : nullptr;
}

} // namespace

CustomListWidget::CustomListWidget(QWidget* parent) : QListWidget(parent)
{
    qRegisterMetaType<Graphics*>("Graphics*");
    setDragEnabled(true);
    setAcceptDrops(true);
    setDropIndicatorShown(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSpacing(6);
    // Held as a callable so the colour question can be replaced. The dialog returns an invalid
    // colour when cancelled, and onColorButtonClicked takes that as "no change".
    m_chooseColor = [](const QColor& initial, QWidget* owner, const QString& title) {
        return QColorDialog::getColor(initial, owner, title);
    };
    createMenus();
    connect(this, &QListWidget::itemDoubleClicked, this, &CustomListWidget::onItemDoubleClicked);
    updateListHeight();
}

// Builds both menus once; prepareMenu later picks one and sets what is enabled. It recognises
// actions by their translated text, so a text changed here has to change in its lists too, or the
// action is greyed out in pick mode.
void CustomListWidget::createMenus()
{
    m_layerMenu = new QMenu(this);
    m_modelMenu = new QMenu(this);
    const auto add = [this](QMenu* menu, const char* text, void (CustomListWidget::*slot)()) {
        QAction* action = menu->addAction(tr(text));
        action->setShortcut(QKeySequence());
        connect(action, &QAction::triggered, this, slot);
    };
    add(m_layerMenu, "Select", &CustomListWidget::sltChooseLayer2DItem);
    add(m_layerMenu, "Deselect", &CustomListWidget::sltDeselectLayer2DItem);
    add(m_layerMenu, "Active", &CustomListWidget::sltActivate2DItem);
    add(m_layerMenu, "Show", &CustomListWidget::sltShow2DItem);
    add(m_layerMenu, "Hide", &CustomListWidget::sltHide2DItem);
    add(m_layerMenu, "Rename", &CustomListWidget::sltRename2DItem);
    add(m_layerMenu, "Delete", &CustomListWidget::sltDelete2DItem);
    add(m_layerMenu, "Insert", &CustomListWidget::sltInsertNewLayer2DItem);
    add(m_modelMenu, "Select", &CustomListWidget::sltChoose3DItem);
    add(m_modelMenu, "Deselect", &CustomListWidget::sltDeselect3DItem);
    add(m_modelMenu, "Show", &CustomListWidget::sltShow3DItem);
    add(m_modelMenu, "Hide", &CustomListWidget::sltHide3DItem);
    add(m_modelMenu, "Rename", &CustomListWidget::sltRename3DItem);
    add(m_modelMenu, "Delete", &CustomListWidget::sltDelete3DItem);
    add(m_modelMenu, "Clone Model", &CustomListWidget::slClonModel3DItem);
    add(m_modelMenu, "Trace 3D Contour", &CustomListWidget::sltTrackOutline3DItem);
}

// --- Rows

void CustomListWidget::addModelItem(Graphics* graphics)
{
    createCustomItem(ModelRow, graphics, -1);
    updateListHeight();
}

void CustomListWidget::addLayerItem(Graphics* graphics, int at)
{
    createCustomItem(LayerRow, graphics, at);
    updateListHeight();
}

// Makes a row from an object: null gives no row, and a position below 0 or beyond the end appends.
// The pointer is stored without ownership and read again on a drop, so the object has to outlive
// its row.
QListWidgetItem* CustomListWidget::createCustomItem(ItemType type, Graphics* graphics, int at)
{
    if (!graphics)
        return nullptr;
    if (at < 0 || at > count())
        at = count();
    auto* item = new QListWidgetItem();
    // The item has to be in the list before setItemWidget() below, which finds its place through
    // the item's index.
    insertItem(at, item);
    item->setData(kTypeRole, int(type));
    item->setData(kIdRole, graphics->getId());
    item->setData(kNameRole, graphics->getName());
    item->setData(kGraphicsTypeRole, int(graphics->getType()));
    item->setData(kColorRole, graphics->getColor());
    item->setData(kActiveRole, graphics->getActiveState());
    item->setData(kVisibleRole, graphics->getShowState());
    item->setData(kGraphicsRole, QVariant::fromValue(graphics));
    QWidget* row = __createRowWidget(item, graphics);
    item->setSizeHint(row->sizeHint());
    setItemWidget(item, row);
    // Comes after setItemWidget(), since the styling reaches the row's parts through itemWidget().
    updateItemSelectionStyle(item, graphics->getShowState());
    return item;
}

// Builds the row without a parent; setItemWidget() then takes it over. The controls must stay
// direct children of the row, because the slots go from a control's parentWidget() back to its
// item.
QWidget* CustomListWidget::__createRowWidget(QListWidgetItem* item, Graphics* graphics)
{
    Q_UNUSED(item);
    auto* row = new QWidget();
    row->setFixedHeight(24);
    row->setAttribute(Qt::WA_Hover);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(4, 0, 4, 0);

    auto* icon = new QLabel(row);
    icon->setObjectName(QStringLiteral("iconLayersLabel"));
    icon->setFixedSize(16, 16);
    layout->addWidget(icon);

    auto* name = new SimpleRenameEdit(shownName(graphics->getName()), row);
    name->setObjectName(QStringLiteral("nameLineEdt"));
    name->setFixedWidth(175);
    name->setStyleSheet(graphics->getActiveState() ? kActiveName : kPlainName);
    // Captures the row widget and not a position, which would be out of date once rows are
    // inserted, deleted or dragged.
    connect(name, &SimpleRenameEdit::editingFinished, this,
            [this, row](const QString& oldName, const QString& newName) {
                __nameEdited(row, oldName, newName);
            });
    layout->addWidget(name);

    auto* box = new QCheckBox(row);
    box->setObjectName(QStringLiteral("checkBox_ObjectOpen"));
    box->setMinimumSize(20, 20);
    box->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    // Set before the connection, so the initial state does not go out as an itemChecked signal.
    box->setChecked(graphics->getShowState());
    connect(box, &QCheckBox::toggled, this, &CustomListWidget::onCheckedChanged);
    layout->addWidget(box);

    auto* colour = new QPushButton(row);
    colour->setObjectName(QStringLiteral("btnColor"));
    colour->setMinimumSize(14, 14);
    colour->setMaximumSize(14, 14);
    colour->setSizePolicy(QSizePolicy::Fixed, QSizePolicy::Fixed);
    colour->setStyleSheet(kColorButton.arg(graphics->getColor().name()));
    connect(colour, &QPushButton::clicked, this, &CustomListWidget::onColorButtonClicked);
    layout->addWidget(colour);
    return row;
}

// Searches the list for the item showing this widget. Null comes back for a null or unknown
// widget, and the callers then do nothing.
QListWidgetItem* CustomListWidget::__rowOf(const QWidget* rowWidget) const
{
    if (!rowWidget)
        return nullptr;
    for (int at = 0; at < count(); ++at)
        if (itemWidget(item(at)) == rowWidget)
            return item(at);
    return nullptr;
}

// Goes from the last row up, so the remaining indexes stay valid. takeItem() gives the item to the
// caller, which is why it is deleted here. Unlike a menu delete, this sends neither a delete
// message nor itemsRemoved.
void CustomListWidget::clearAllItem()
{
    for (int at = count() - 1; at >= 0; --at) {
        setCurrentRow(at);
        delete takeItem(at);
        updateListHeight();
    }
}

// Marks the row with this id active and clears the mark on the others, models and layers alike. An
// id that no row has leaves none active.
void CustomListWidget::updateActiveState(const int& id)
{
    for (int at = 0; at < count(); ++at) {
        QListWidgetItem* row = item(at);
        const int type = row->data(kTypeRole).toInt();
        auto* name = rowPart<SimpleRenameEdit>(itemWidget(row), "nameLineEdt");
        if ((type != ModelRow && type != LayerRow) || !name)
            continue;
        const bool active = row->data(kIdRole).toInt() == id;
        row->setData(kActiveRole, active);
        name->setStyleSheet(active ? kActiveName : kPlainName);
    }
}

// Switches dragging and dropping off for the view. startDrag, dropEvent and prepareMenu test the
// flag for themselves as well.
void CustomListWidget::setPickMode(bool on)
{
    m_pickMode = on;
    setDragEnabled(!on);
    setAcceptDrops(!on);
}

// Fits the height to the rows between a minimum and a maximum. With a pitch of 30 and limits of
// 100 and 300, say, 2 rows give 100, 5 give 150, and 12 would want 360 but get 300 with a scroll
// bar as needed. The signal and updateGeometry() let the surroundings lay themselves out anew.
void CustomListWidget::updateListHeight()
{
    const int wanted = count() * m_rowPitch;
    int height = m_minHeight;
    if (wanted >= m_minHeight) {
        setVerticalScrollBarPolicy(wanted <= m_maxHeight ? Qt::ScrollBarAlwaysOff
                                                         : Qt::ScrollBarAsNeeded);
        height = qMin(wanted, m_maxHeight);
    }
    setFixedHeight(height);
    emit sizeChanged();
    if (parentWidget())
        parentWidget()->updateGeometry();
}

// Shows visibility in the icon and the name colour. It changes the look and no data, so callers
// that alter the state store or announce it themselves.
void CustomListWidget::updateItemSelectionStyle(QListWidgetItem* item, bool visible)
{
    QWidget* row = item ? itemWidget(item) : nullptr;
    if (!row)
        return;
    if (auto* icon = rowPart<QLabel>(row, "iconLayersLabel")) {
        if (visible) {
            icon->setPixmap(
                QIcon(QStringLiteral(":/images/ObjectImage/LayersIcon_hover.svg")).pixmap(16, 16));
        } else {
            icon->setPixmap(
                QIcon(QStringLiteral(":/images/ObjectImage/LayersIcon_normal.svg")).pixmap(16, 16));
            icon->setStyleSheet(QStringLiteral("background-color: transparent;"));
        }
    }
    auto* name = rowPart<SimpleRenameEdit>(row, "nameLineEdt");
    // The active row keeps its green name whether it is visible or not; just its icon changes.
    if (!name || item->data(kActiveRole).toBool())
        return;
    name->setStyleSheet(visible ? QStringLiteral("color: #000000; ")
                                : QStringLiteral("color: #8C949C;"));
}

void CustomListWidget::setCurrentItemCheckState(bool visible, QListWidgetItem* item)
{
    if (!item)
        return;
    updateItemSelectionStyle(item, visible);
    auto* box = rowPart<QCheckBox>(itemWidget(item), "checkBox_ObjectOpen");
    // setChecked() on a changed box runs onCheckedChanged at once, which emits itemChecked. The
    // comparison keeps a box that is already right from announcing itself again. The role is
    // written after that signal, so a listener reading kVisibleRole still finds the old value.
    if (box && box->isChecked() != visible) {
        box->setChecked(visible);
        item->setData(kVisibleRole, visible);
    }
}

// Sends the layers in their list order, with model rows left out. dropEvent calls it, so that
// receivers can take over the new order.
void CustomListWidget::updateGraphicsList()
{
    QList<Graphics*> layers;
    for (int at = 0; at < count(); ++at) {
        QListWidgetItem* row = item(at);
        if (row->data(kTypeRole).toInt() != LayerRow)
            continue;
        if (auto* graphics = row->data(kGraphicsRole).value<Graphics*>())
            layers.append(graphics);
    }
    emit sig2DGraphicsListUpdated(layers);
}

// Opens the name editor of the current row, which need not be a selected one. The result arrives
// later through __nameEdited.
void CustomListWidget::renameItem(bool unused)
{
    Q_UNUSED(unused);
    QListWidgetItem* row = currentItem();
    if (!row)
        return;
    const int type = row->data(kTypeRole).toInt();
    if (type != ModelRow && type != LayerRow)
        return;
    if (auto* name = rowPart<SimpleRenameEdit>(itemWidget(row), "nameLineEdt"))
        name->startEditing();
}

// --- Row widgets' own controls

void CustomListWidget::onCheckedChanged(bool checked)
{
    // sender() names the check box just during a signal's delivery; when this is called as a plain
    // function there is none and it returns.
    auto* box = qobject_cast<QCheckBox*>(sender());
    if (!box)
        return;
    QListWidgetItem* row = __rowOf(box->parentWidget());
    if (!row)
        return;
    updateItemSelectionStyle(row, checked);
    emit itemChecked(row, checked, ItemType(row->data(kTypeRole).toInt()));
}

void CustomListWidget::onColorButtonClicked()
{
    auto* button = qobject_cast<QPushButton*>(sender());
    if (!button)
        return;
    QListWidgetItem* row = __rowOf(button->parentWidget());
    if (!row)
        return;
    const QColor chosen =
        m_chooseColor(row->data(kColorRole).value<QColor>(), this, tr("Select Color"));
    if (!chosen.isValid())
        return;
    // Button and stored colour are updated before the signal, so a listener that reads the row
    // finds the new colour.
    button->setStyleSheet(kColorButton.arg(chosen.name()));
    row->setData(kColorRole, chosen);
    emit itemColorChanged(row, chosen);
}

// Accepts or reverts a finished edit. An unchanged name ends at once; a name equal to the stored
// name of a row, model or layer, puts the old text back.
void CustomListWidget::__nameEdited(QWidget* rowWidget, const QString& oldName,
                                    const QString& newName)
{
    if (newName == oldName)
        return;
    QListWidgetItem* row = __rowOf(rowWidget);
    auto* name = rowPart<SimpleRenameEdit>(rowWidget, "nameLineEdt");
    if (!row || !name)
        return;
    for (int at = 0; at < count(); ++at)
        if (item(at)->data(kNameRole).toString() == newName) {
            name->setText(oldName);
            return;
        }
    // The stored name changes before the message goes out, so a receiver can read the new one from
    // the row's data.
    row->setData(kNameRole, name->text());
    __send(row->data(kTypeRole).toInt() == LayerRow ? LayerRename : ModelRename, currentItem());
}

// --- Menus

void CustomListWidget::__send(MenuMessageType type, QListWidgetItem* item)
{
    if (type < ModelShow)
        emit sigSendLayersMenuSeletMessage(type, item, QString());
    else
        emit sigSend3DMenuSeletMessage(type, item, QString());
}

// Picks the menu by row type and sets each action anew. The menus are shared by all rows, so a
// state left from the last opening would otherwise show up here. Rows of an unknown type get no
// menu.
QMenu* CustomListWidget::prepareMenu(QListWidgetItem* item)
{
    if (!item)
        return nullptr;
    const int type = item->data(kTypeRole).toInt();
    QMenu* menu = type == LayerRow ? m_layerMenu : type == ModelRow ? m_modelMenu : nullptr;
    if (!menu)
        return nullptr;
    const bool several = selectedItems().size() >= 2;
    const QStringList picking = {tr("Select"), tr("Deselect"), tr("Show"), tr("Hide")};
    const QStringList forSeveral = {tr("Show"),   tr("Hide"),     tr("Delete"),
                                    tr("Select"), tr("Deselect"), tr("Clone Model")};
    for (QAction* action : menu->actions()) {
        // Pick mode goes first: even with several rows selected, Delete and Clone Model stay off.
        // Outside it, two or more rows leave out Active, Rename, Insert and Trace 3D Contour,
        // which act on the current row.
        if (m_pickMode)
            action->setEnabled(picking.contains(action->text()));
        else if (several)
            action->setEnabled(forSeveral.contains(action->text()));
        else
            action->setEnabled(true);
    }
    return menu;
}

void CustomListWidget::contextMenuEvent(QContextMenuEvent* event)
{
    QListWidgetItem* row = itemAt(event->pos());
    if (!row)
        return;
    // A click outside the selection moves it to that row; a click inside keeps it, so that the
    // menu can act on several rows.
    if (!row->isSelected()) {
        clearSelection();
        row->setSelected(true);
    }
    if (QMenu* menu = prepareMenu(row))
        ModalSeam::execMenu(*menu, event->globalPos());
}

void CustomListWidget::onItemDoubleClicked(QListWidgetItem* item)
{
    if (!item)
        return;
    const int type = item->data(kTypeRole).toInt();
    if (type == ModelRow)
        sltChoose3DItem();
    else if (type == LayerRow)
        sltChooseLayer2DItem();
}

// Works on a copy of the selection, mixed types included. Each row sends its menu message even if
// it already has the wanted state; a row whose box really changes emits itemChecked as well.
void CustomListWidget::__showSelected(bool visible)
{
    const QList<QListWidgetItem*> rows = selectedItems();
    for (QListWidgetItem* row : rows) {
        const bool layer = row->data(kTypeRole).toInt() == LayerRow;
        __send(layer ? (visible ? LayerShow : LayerHide) : (visible ? ModelShow : ModelHide), row);
        setCurrentItemCheckState(visible, row);
    }
}

// Sends a message for the first selected row alone, however many are selected. The list's own
// selection does not change, and the same holds for Deselect.
void CustomListWidget::sltChooseLayer2DItem()
{
    const QList<QListWidgetItem*> rows = selectedItems();
    if (!rows.isEmpty())
        __send(LayerSelect, rows.first());
}

void CustomListWidget::sltDeselectLayer2DItem()
{
    const QList<QListWidgetItem*> rows = selectedItems();
    if (!rows.isEmpty())
        __send(LayerDeselect, rows.first());
}

// Just passes the wish on; the row turns green when updateActiveState is called with its id.
void CustomListWidget::sltActivate2DItem()
{
    if (currentItem())
        __send(LayerActivate, currentItem());
}

void CustomListWidget::sltShow2DItem()
{
    __showSelected(true);
}

void CustomListWidget::sltHide2DItem()
{
    __showSelected(false);
}

void CustomListWidget::sltRename2DItem()
{
    renameItem(true);
}

void CustomListWidget::__removeSelected(MenuMessageType type)
{
    const QList<QListWidgetItem*> rows = selectedItems();
    for (QListWidgetItem* row : rows) {
        // The message has to go before the delete, while the item can still be read. The pointer
        // is dead right after, so a receiver may not keep it or be connected through a queue.
        __send(type, row);
        delete takeItem(this->row(row));
    }
    // Height and itemsRemoved come once for the whole batch, after the last row is gone.
    updateListHeight();
    emit itemsRemoved();
}

// Refuses as a whole rather than in part: one active layer in the selection stops the deletion of
// all the others too.
void CustomListWidget::sltDelete2DItem()
{
    const QList<QListWidgetItem*> rows = selectedItems();
    if (rows.isEmpty())
        return;
    const QString activeNotice = tr("Can't delete [Active] status Layer.");
    for (QListWidgetItem* row : rows)
        if (row->data(kActiveRole).toBool()) {
            MyMessageBox::information(this, tr("Tips"), activeNotice, QMessageBox::Ok,
                                      QMessageBox::NoButton);
            return;
        }
    // Compares with the count of all rows. Of 3 layers, 2 inactive ones can go after a yes, while
    // selecting all 3 ends in the notice, even with none of them active.
    if (rows.size() < count()) {
        const int answer = MyMessageBox::question(
            this, tr("Tips"), tr("Layer Remove cannot be undone.Do you want to Continue?"),
            QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No),
            QMessageBox::NoButton);
        if (answer != QMessageBox::Yes)
            return;
    } else {
        // The coordinate system keeps at least one layer.
        MyMessageBox::information(this, tr("Tips"), activeNotice, QMessageBox::Ok,
                                  QMessageBox::NoButton);
        return;
    }
    __removeSelected(LayerDelete);
}

void CustomListWidget::sltInsertNewLayer2DItem()
{
    // Sent even when no row is current; the item is then null.
    __send(LayerInsert, currentItem());
}

void CustomListWidget::sltShow3DItem()
{
    __showSelected(true);
}

void CustomListWidget::sltHide3DItem()
{
    __showSelected(false);
}

void CustomListWidget::sltRename3DItem()
{
    renameItem(true);
}

// Has neither the active check nor the last-row check of the layers, so the list can be emptied of
// models after one yes.
void CustomListWidget::sltDelete3DItem()
{
    if (selectedItems().isEmpty())
        return;
    const int answer = MyMessageBox::question(
        this, tr("Tips"), tr("Model Remove cannot be undone.Do you want to Continue?"),
        QMessageBox::StandardButtons(QMessageBox::Yes | QMessageBox::No), QMessageBox::NoButton);
    if (answer != QMessageBox::Yes)
        return;
    __removeSelected(ModelDelete);
}

void CustomListWidget::sltChoose3DItem()
{
    const QList<QListWidgetItem*> rows = selectedItems();
    if (!rows.isEmpty())
        __send(ModelSelect, rows.first());
}

void CustomListWidget::sltDeselect3DItem()
{
    const QList<QListWidgetItem*> rows = selectedItems();
    if (!rows.isEmpty())
        __send(ModelDeselect, rows.first());
}

// Sends one message for each selected row. No row is added here; a clone appears when addModelItem
// is called for it.
void CustomListWidget::slClonModel3DItem()
{
    const QList<QListWidgetItem*> rows = selectedItems();
    for (QListWidgetItem* row : rows)
        __send(ModelClone, row);
}

void CustomListWidget::sltTrackOutline3DItem()
{
    __send(ModelTraceContour, currentItem());
}

// --- Drag and drop

QStringList CustomListWidget::mimeTypes() const
{
    // Qt checks these formats to decide whether a drag may be dropped here. Plain text is among
    // them, so a drag without the row formats can reach dropEvent, which leaves it to the base
    // class.
    return {QStringLiteral("text/plain"), QLatin1String(kItemTypeMime)};
}

Qt::DropActions CustomListWidget::supportedDropActions() const
{
    return Qt::CopyAction | Qt::MoveAction;
}

// Drags the current row alone, even if more are selected. The base version would remove the
// dragged rows itself after a move; this one leaves the removal to dropEvent, which takes out the
// source row.
void CustomListWidget::startDrag(Qt::DropActions supportedActions)
{
    QListWidgetItem* row = currentItem();
    if (m_pickMode || !row)
        return;
    auto* data = new QMimeData();
    data->setText(row->text());
    data->setData(QLatin1String(kItemTypeMime), QByteArray::number(row->data(kTypeRole).toInt()));
    // The row number is what dropEvent uses to find the item again, so it holds good as long as
    // the list does not change during the drag.
    data->setData(QLatin1String(kSourceRowMime), QByteArray::number(this->row(row)));
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->exec(supportedActions);
}

void CustomListWidget::dropEvent(QDropEvent* event)
{
    if (m_pickMode) {
        event->ignore();
        return;
    }
    const QMimeData* data = event->mimeData();
    if (!data || !data->hasFormat(QLatin1String(kItemTypeMime)) ||
        !data->hasFormat(QLatin1String(kSourceRowMime))) {
        QListWidget::dropEvent(event);
        return;
    }
    bool read = false;
    const int source = data->data(QLatin1String(kSourceRowMime)).toInt(&read);
    // A number that cannot be read, or one outside the list, gives null, and the drop is ignored.
    QListWidgetItem* moving = read ? item(source) : nullptr;
    if (!moving) {
        event->ignore();
        return;
    }
    const QListWidgetItem* under = itemAt(event->pos());
    // A drop on empty space aims at the end.
    const int target = under ? row(under) : count();
    if (target == source) {
        event->ignore();
        return;
    }
    // Pointer and type are read before the item is deleted below, as the new row is built from
    // them.
    auto* graphics = moving->data(kGraphicsRole).value<Graphics*>();
    const auto type = ItemType(moving->data(kTypeRole).toInt());
    delete takeItem(source);
    // The target was worked out before the removal. With rows A B C D, dropping A on C takes A out
    // and inserts at 2, giving B C A D; dropping D on B gives A D B C. Dropping A on empty space
    // aims at 4, which is past the 3 rows left, so it is appended. Row widget and data are built
    // afresh from the object, not copied from the old row.
    QListWidgetItem* moved = createCustomItem(type, graphics, target);
    clearSelection();
    if (moved) {
        moved->setSelected(true);
        setCurrentItem(moved);
    }
    // Has to follow the insertion, or the list sent out would lack the moved layer.
    updateGraphicsList();
    event->setDropAction(Qt::MoveAction);
    event->accept();
}
