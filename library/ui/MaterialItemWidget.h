#pragma once
// A row of the material list: an optional prefix and official/custom icon,
// the name in a line edit that is read-only until the user renames it, and
// add, edit and delete buttons (all hidden at first). Renaming ends 100 ms
// after the edit finishes; deleting asks first and goes ahead only on OK.

#include "ExpandableListRow.h"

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

    void setButtonVisible(int kind, bool visible) override;
    void setSelected(bool selected) override;

    // The factory the expandable list uses to make these rows.
    static ExpandableRowFactory rowFactory();

public slots:
    void sltEditLineEdit(bool addFlag) override;

private:
    void __onEditingFinished();
    void __onDeleteClicked();
    void __setReadOnlyLook(bool selected);

    QLabel* m_prefixLabel = nullptr;
    QLabel* m_iconLabel = nullptr;
    QLineEdit* m_lineEdit = nullptr;
    QPushButton* m_addButton = nullptr;
    QPushButton* m_editButton = nullptr;
    QPushButton* m_deleteButton = nullptr;
    QTimer* m_finishTimer = nullptr;
    int m_kind = 0;
    bool m_addFlag = false;
    bool m_selected = false;
};
