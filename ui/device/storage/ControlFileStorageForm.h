#pragma once
// The widgets of the file browser page by object name, built in code: the
// root buttons and search row, the toolbar row with the path bar container
// and the action buttons, and the stack of the file table and the status.

class QLabel;
class QLineEdit;
class QPushButton;
class QStackedWidget;
class QTableView;
class QWidget;

struct ControlFileStorageForm
{
    QWidget* widget_ControlFileStorage = nullptr;
    QWidget* widget_GCodesTimelapse = nullptr;
    QPushButton* pushButton_GCodes = nullptr;
    QPushButton* pushButton_Timelapse = nullptr;
    QLineEdit* lineEdit_FileSearch = nullptr;
    QPushButton* btnMainFileSearch = nullptr;
    QWidget* widget_2 = nullptr;
    QWidget* widget_DirPath = nullptr;
    QWidget* widget_3 = nullptr;
    QPushButton* btnBrdrPreview = nullptr;
    QPushButton* btnBrdrSelected = nullptr;
    QPushButton* btnBrdrDownload = nullptr;
    QPushButton* btnBrdrRename = nullptr;
    QPushButton* btnBrdrDelete = nullptr;
    QPushButton* btnBrdrNewFolder = nullptr;
    QPushButton* pushButton_Upload = nullptr;
    QStackedWidget* stackedWidget2 = nullptr;
    QWidget* tablePage = nullptr;
    QTableView* tableView = nullptr;

    void setupUi(QWidget* page);
};
