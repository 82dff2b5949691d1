#pragma once
// The material library window: material categories with their official and
// user materials in an expandable list, the stock size entries
// of the chosen material, and a panel showing one of them. The user adds,
// renames and deletes their own materials in the list rows and adds, edits
// and deletes the sizes of their own materials in the panel; official data
// is only shown.
//
// Every write goes at once to the user tables (MaterialLibWrites) and then
// refreshes the process-wide material cache on the dialog's own connection
// ("MaterialLibDialog"); the list and panel read the cache. A write that
// changed rows marks the library changed, and closing the dialog then
// reports it once (sigDataBaseChanged), whichever way it is closed.
//
// The dialog is either browsing (fields disabled, showing the current size)
// or editing one size (lists and header buttons disabled, Apply and Cancel
// shown). Adding a size that fails to save keeps it editing, and any other
// failed write warns and rebuilds the lists from the cache, so nothing looks
// saved that is not.

#include <QDateTime>
#include <QDialog>
#include <QString>

#include <functional>

class ListWidgetDelegate;
class QListWidgetItem;
struct MaterialInfo;

namespace Ui {
class MaterialLibDlg;
}

class MaterialLibDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MaterialLibDialog(QWidget* parent = nullptr);
    ~MaterialLibDialog() override;

    // Rebuilds the material list from the cache; with `restore` the
    // remembered category row becomes current again, else row 0.
    void updateWindow(bool restore);
    // "Add" is enabled only for a selected user material.
    void updateAddMaterialSpecButton();
    void setEditingMode(bool editing);
    // Refills the material cache from the database.
    void updateMaterialData();
    // Writes the cached material categories into the category table, each
    // value into its own column (MaterialLibWrites::saveCategories); stamps
    // nothing, refreshes nothing, marks nothing changed.
    void saveSql();
    // Disables the panel, closes and sends "ok". Nothing in the form
    // triggers it, so it is no slot.
    void on_pushButton_close_released();

    // Library data were changed; reported when the dialog closes.
    void markDataChanged() { dataChanged = true; }
    bool isDataChanged() const { return dataChanged; }
    Ui::MaterialLibDlg* form() const { return ui; }
    // The time each write takes as its own (UTC now by default).
    void setClock(std::function<QDateTime()> newClock) { clock = std::move(newClock); }

signals:
    void sendData(QString text);
    void sigDataBaseChanged();

public slots:
    void done(int result) override;
    void sltAddOrUpdateMaterialObj(QString parentId, QString materialObjId, QString text,
                                   bool addFlag, bool btovrinofficial = false);
    void sltDeleteMaterialItem(QString materialObjId, bool bmaterialObj);

    void on_listWidget_itemClicked(QListWidgetItem* item);
    void on_listWidget_currentRowChanged(int row);
    void on_listWidget_customContextMenuRequested(const QPoint& pos);
    void on_listWidget_MaterialSpec_currentItemChanged(QListWidgetItem* current,
                                                       QListWidgetItem* previous);
    void on_listWidget_MaterialSpec_itemClicked(QListWidgetItem* item);
    void on_comboBox_shape_currentIndexChanged(int index);
    void on_btnBrdrAdd_clicked();
    void on_btnBrdrEdit_released();
    void on_btnBrdrMaterDelete_released();
    void on_btnMainApply_clicked();
    void on_pushButton_cancel_clicked();
    void on_btnMainEdit_clicked();

protected:
    void closeEvent(QCloseEvent* event) override;

private:
    void __sendChangeNotice();
    void __showCategoryPicture(const MaterialInfo* category);
    void __setFieldsEnabled(bool enabled);
    void __leaveEditing();
    void __guardProjectCategory();
    // Lists the sizes of the material from the cache; `currentSpecId`'s
    // entry becomes current, else the first.
    void __fillSpecList(const QString& materialId, const QString& currentSpecId);
    // Deletes a stored size; a failure warns and refills the size list.
    bool __deleteSpec(const QString& specId);

    Ui::MaterialLibDlg* ui = nullptr;
    ListWidgetDelegate* delegate = nullptr;
    int nRememberedRow = 0;
    int nAddMode = 0;
    bool dataChanged = false;
    std::function<QDateTime()> clock = [] { return QDateTime::currentDateTimeUtc(); };
};
