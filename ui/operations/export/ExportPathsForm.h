#pragma once
// The widgets of the export and send dialog, built in code: the path tree
// on the left, the tool-number table and the button row on the right.
// Owned by the dialog; its texts are set again on a language change.

class QAction;
class QCheckBox;
class QDialog;
class QLabel;
class QPushButton;
class QTableWidget;
class QTreeWidget;
class QVBoxLayout;
class QWidget;

struct ExportPathsForm
{
    QWidget* leftPane = nullptr;
    QLabel* labelToolPaths = nullptr;
    QTreeWidget* treeWidgetPaths = nullptr;
    // Which toolpaths are left out of the job as stale, and why; hidden
    // when none is.
    QLabel* labelLeftOut = nullptr;
    QVBoxLayout* rightColumn = nullptr;
    QTableWidget* tableWidget = nullptr;
    QPushButton* btnSetToolNumber = nullptr;
    QCheckBox* chkSwitchArcFitting = nullptr;
    QPushButton* btnMainSendToMachine = nullptr;
    QPushButton* btnTxtExport = nullptr;
    QPushButton* pushButtonCancel = nullptr;
    QAction* actionBatchAssign = nullptr;
    QAction* actionAutoAssign = nullptr;

    void setupUi(QDialog* dialog);
    void retranslateUi(QDialog* dialog);
};
