#pragma once
// A row of the material list, 228 x 28 pixels: an optional prefix with an
// icon telling official from user data, the name in a line edit that is
// read-only until the user edits it, and add, edit and delete buttons whose
// visibility the host list sets. The row never touches the database: it
// reports what the user did through its signals. An ended edit is reported
// 100 ms later (so the host's own focus handling settles first), and not at
// all when the row is gone by then; deleting asks first and goes ahead only
// on OK.

#include "widgets/ExpandableListRow.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class MaterialItemWidget : public ExpandableListRow
{
    Q_OBJECT
public:
    MaterialItemWidget(const QString& prefix, const QString& text, bool official,
                       QWidget* parent = nullptr);

    // Level 0: add as `visible` says, edit and delete hidden; level 1: add
    // hidden, edit and delete as `visible` says; other levels change no
    // button. The level is stored in every case and goes out with the add.
    void setButtonVisible(int level, bool visible) override;
    void setSelected(bool bSelected) override;

    // The factory the expandable list uses to make these rows.
    static ExpandableRowFactory rowFactory();

public slots:
    void sltEditLineEdit(bool addFlag) override;
    void on_btnAdd_clicked();
    void on_btnEdit_clicked();
    void on_btnDelete_clicked();
    void on_lineEdit_editingFinished();

private:
    void startEditing();
    void endEditing();

    QLabel* label = nullptr;
    QLabel* labelIcon = nullptr;
    QLineEdit* lineEdit = nullptr;
    QPushButton* btnAdd = nullptr;
    QPushButton* btnEdit = nullptr;
    QPushButton* btnDelete = nullptr;
    // Single shot, 100 ms, owned by the row: it dies with the row, so an
    // edit ended just before the row went emits nothing.
    QTimer* finishTimer = nullptr;
    int nLevel = 0;
    bool bAddFlag = false;
};
