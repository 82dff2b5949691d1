/*
 * Runs the cutter library dialog as one shared window on top of CutterLibraryStore. The
 * constructor prepares the tables and buttons and has the store load before the first updateNew;
 * the data methods below pass their calls on to the store. The widget also keeps its own listed,
 * selected and copied cutters, which refreshMaterialAssociations brings up to date after the
 * store's. A pending change of the database is reported when the window closes.
 */
#include "library/ui/CutterLibWgt.h"

#include "library/CutterLibraryStore.h"
#include "library/MaterialDataCtrl.h"
#include "ui_CutterLibWgt.h"

#include <QApplication>
#include <QCloseEvent>
#include <QHeaderView>
#include <QPointer>

// Outside any namespace, as the resource system requires.
static void initCutterLibraryImages()
{
    Q_INIT_RESOURCE(cutter_library_images);
}

// References to the store's own lists, not copies: a change made through either name shows in
// both.
Tool_list& CutterLibWgt::tool_list = CutterLibraryStore::tool_list;
Tool_list& CutterLibWgt::tool_list_customer = CutterLibraryStore::tool_list_customer;

CutterLibWgt* CutterLibWgt::getInstance()
{
    // The QPointer turns null when the dialog is destroyed, so the next call builds a new one
    // instead of returning a dead pointer.
    static QPointer<CutterLibWgt> instance;
    if (!instance) {
        instance = new CutterLibWgt;
        if (QCoreApplication* app = QCoreApplication::instance()) {
            // Deletes the dialog while the application object still exists, as widgets must not
            // outlive it. If the dialog has already gone, the pointer is null and the delete does
            // nothing.
            QObject::connect(app, &QCoreApplication::aboutToQuit, app,
                             [] { delete instance.data(); });
        }
    }
    return instance;
}

CutterLibWgt::CutterLibWgt(QWidget* parent) : QDialog(parent), ui(new Ui::CutterLibWgt)
{
    // Comes before setupUi, so that image paths used by the form can already be resolved.
    initCutterLibraryImages();
    ui->setupUi(this);
    setButtonEnabled();
    ui->btnTxtMainChoose->hide();

    QTableWidget* tools = ui->tableWidget_tool;
    tools->setSelectionBehavior(QAbstractItemView::SelectRows);
    tools->setSelectionMode(QAbstractItemView::SingleSelection);
    // Columns fit their contents but don't fall below 90 pixels, and the last one takes up the
    // remaining width.
    tools->horizontalHeader()->setMinimumSectionSize(90);
    tools->horizontalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    tools->horizontalHeader()->setStretchLastSection(true);
    tools->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    tools->verticalHeader()->setDefaultSectionSize(32);

    QTableWidget* materials = ui->tableWidget_material;
    materials->setSelectionBehavior(QAbstractItemView::SelectRows);
    materials->setSelectionMode(QAbstractItemView::SingleSelection);
    materials->horizontalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    materials->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    materials->verticalHeader()->setDefaultSectionSize(32);

    QTableWidget* info = ui->tableWidget_tool_infomation;
    info->horizontalHeader()->setVisible(false);
    info->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    info->verticalHeader()->setVisible(true);
    info->verticalHeader()->setMinimumWidth(140);
    info->verticalHeader()->setDefaultSectionSize(32);
    info->horizontalHeader()->setStretchLastSection(true);

    ui->treeWidget->setIndentation(16);

    ui->btnBrdrCopyGroup->setEnabled(false);
    ui->btnBrdrDeleteGroup->setEnabled(false);
    ui->btnBrdrExportGroup->setEnabled(false);
    ui->btnBrdrImportGroup->setEnabled(false);
    ui->btnBrdrNewGroup->setDefaultAction(ui->action_new_tools);
    ui->btnBrdrCopyGroup->setDefaultAction(ui->action_copy_tools);
    ui->btnBrdrDeleteGroup->setDefaultAction(ui->action_delete_tools);
    ui->btnBrdrImportGroup->setDefaultAction(ui->action_import_tools);
    ui->btnBrdrExportGroup->setDefaultAction(ui->action_export_tools);

    // The store loads the library on its first use, once per process.
    CutterLibraryStore::instance();
    updateNew();
}

CutterLibWgt::~CutterLibWgt() = default;

// Puts the tool buttons in their starting state: all off except Paste, which depends on whether a
// cutter has been copied. It reaches the buttons through ui, so setupUi has to come first.
void CutterLibWgt::setButtonEnabled()
{
    ui->btnBrdrAddTool->setEnabled(false);
    ui->btnBrdrEditTool->setEnabled(false);
    ui->btnBrdrDeleteTool->setEnabled(false);
    ui->btnBrdrDuplicateTool->setEnabled(false);
    ui->btnBrdrCopyTool->setEnabled(false);
    ui->btnBrdrPasteTool->setEnabled(has_copied_tool);
}

void CutterLibWgt::closeEvent(QCloseEvent* event)
{
    // Accepted without the dialog's own handling: a modal run ended here
    // returns Rejected, and the change is reported once.
    event->accept();
    // The flag is cleared before the signal goes out, so a slot that closes the dialog again does
    // not trigger a second report.
    if (database_changed) {
        database_changed = false;
        emit sigDataBaseChanged();
    }
}

void CutterLibWgt::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // The button states are worked out anew on every showing, since the window is kept between
    // uses.
    updateToolButtonStates();
}

void CutterLibWgt::changeEvent(QEvent* event)
{
    QDialog::changeEvent(event);
    if (event->type() != QEvent::LanguageChange)
        return;
    // The form's retranslation writes into the header item of the
    // information column, which a cleared panel has removed and a shown
    // cutter has made again without one.
    QTableWidget* info = ui->tableWidget_tool_infomation;
    const bool cleared = info->columnCount() == 0;
    if (cleared)
        info->insertColumn(0);
    if (!info->horizontalHeaderItem(0))
        info->setHorizontalHeaderItem(0, new QTableWidgetItem);
    ui->retranslateUi(this);
    // Takes the temporary column away again together with its header item, so the panel is as
    // empty as before and the next language change repeats the step.
    if (cleared)
        info->removeColumn(0);
}

// --- Forwarded to the store

void CutterLibWgt::getAllToolListFromDatabase()
{
    CutterLibraryStore::instance().getAllToolListFromDatabase();
}

QList<Tools> CutterLibWgt::getToolGroupList() const
{
    return CutterLibraryStore::instance().getToolGroupList();
}

QList<Tools> CutterLibWgt::getToolGroupCustomerList() const
{
    return CutterLibraryStore::instance().getToolGroupCustomerList();
}

bool CutterLibWgt::getCutterFromSql(const QString& id, Tool& tool)
{
    return CutterLibraryStore::instance().getCutterFromSql(id, tool);
}

bool CutterLibWgt::loadToolFromQuery(QSqlQuery& query, Tool& tool, QSqlDatabase& database,
                                     bool userData)
{
    return CutterLibraryStore::loadToolFromQuery(query, tool, database, userData);
}

QList<Tool> CutterLibWgt::getToolsByHandleDiametersAndMaterial(const QList<double>& diameters,
                                                               const QString& materialId)
{
    return CutterLibraryStore::instance().getToolsByHandleDiametersAndMaterial(diameters,
                                                                               materialId);
}

QString CutterLibWgt::toolTypeId(QString type)
{
    return CutterLibraryStore::toolTypeId(type);
}

QString CutterLibWgt::coolantDisplayText(int coolant)
{
    // Only 1 reads as air cooling; 0 and any other number fall back to no cooling.
    return coolant == 1 ? tr("Air Cooling") : tr("No Cooling");
}

void CutterLibWgt::refreshMaterialAssociations()
{
    // The store goes first, then the cutters held by this widget. These are separate objects, so
    // without the loops below they would keep their old material associations.
    CutterLibraryStore& store = CutterLibraryStore::instance();
    store.refreshMaterialAssociations();
    // The name table is built once and shared by all the calls below, so every cutter is matched
    // against the same set of materials.
    const QHash<QString, QString> names =
        CutterLibraryStore::materialNames(MaterialDataCtrl::getInstance()->getLstMaterialObj());
    for (Tool& tool : group_tools)
        CutterLibraryStore::reassociateTool(tool, names);
    for (Tool& tool : selected_tool_list)
        CutterLibraryStore::reassociateTool(tool, names);
    CutterLibraryStore::reassociateTool(selected_tool, names);
    // The copied cutter is included, so that a later paste does not bring back an outdated
    // association.
    CutterLibraryStore::reassociateTool(copied_tool, names);
    // The rows are dropped first, as they still show the old materials. The selection slot is then
    // called directly, because the selected cutter has not changed and the table would emit no
    // signal.
    ui->tableWidget_material->setRowCount(0);
    on_tableWidget_tool_itemSelectionChanged();
}
