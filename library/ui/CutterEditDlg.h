#pragma once
// The modal editor of one user cutter: name, number, metal duty, type and
// geometry on the first page, the cutting data per material on the second.
// It edits the caller's Tool in place on OK and touches no database; the
// materials it lists come from the material cache.
//
// Opener's order: construct, loadTool, run modally; after Accepted read the
// tool back through getTool (null after Cancel).

#include "model/Tool.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <memory>

class QListWidgetItem;
class QSqlQuery;

namespace Ui {
class CutterEditDlg;
}

class CutterEditDlg : public QDialog
{
    Q_OBJECT

public:
    explicit CutterEditDlg(QWidget* parent = nullptr);
    ~CutterEditDlg() override;

    // Shows the cutter and keeps the pointer (not owned).
    void loadTool(Tool* tool);
    // After OK the loaded cutter with the user's changes; null after Cancel.
    Tool* getTool();

signals:
    void sendData(QString data);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void changeEvent(QEvent* event) override;

private slots:
    void on_comboBox_currentIndexChanged(int index);
    void on_pushButton_ok_released();
    void on_pushButton_cancel_released();
    void on_pushButtonApply_clicked();
    void on_pushButton_clicked();
    void on_pushButton_2_clicked();
    void on_listWidget_itemSelectionChanged();
    void on_listWidget_customContextMenuRequested(const QPoint& pos);
    void on_listWidget_itemClicked(QListWidgetItem* item);
    void on_action_enable_material_triggered();
    void on_action_disable_material_triggered();
    void on_checkBoxEnable_clicked();
    void on_lineEdit_step_over_editingFinished();
    void on_lineEdit_step_over_mm_editingFinished();
    void on_lineEdit_textChanged(const QString& text);
    void on_lineEdit_tool_number_textChanged(const QString& text);
    void on_comboBox_coolant_type_currentIndexChanged(int index);
    void on_rbnNonMetal_clicked();
    void on_rbnMetal_clicked();

private:
    void hide_label();
    void input_style();
    void reset();
    // Puts the construction values into the cutting-data inputs that show
    // no value above 0.
    void fillEmptyCuttingData();
    void setDecimals(int decimals);
    void syncStepOverMmFromPercent();
    void syncStepOverPercentFromMm();
    double stepOverBaseDiameter() const;

    // The numeric inputs' change hooks: a user edit of a general input
    // enables OK, one of the cutting data enables Apply instead.
    void connectEditHooks();
    void onGeneralEdited(QWidget* input);
    void onCuttingDataEdited(QWidget* input);
    void setCuttingDataEnabled(bool enabled);
    // The current material row, or null for none or a category row.
    QListWidgetItem* currentMaterialRow() const;
    // The working entry a material row edits, or -1.
    int entryFor(QListWidgetItem* row, bool enabledOnly) const;
    void enableMaterial();
    void disableMaterial();
    void showTypeRows(int type);

    std::unique_ptr<Ui::CutterEditDlg> ui;
    Tool* tool = nullptr;
    // The type the cutter was opened with: a cutter turned into a drill in
    // the editor takes a drill's point, a stored drill keeps its own.
    int loadedType = -1;
    QList<ToolProperties> properties;
};

// The update of the editor's cutter row (see the Tool form).
void BindUpdateSQL(QSqlQuery& query, CutterEditDlg* dialog);
