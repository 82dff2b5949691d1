#pragma once
// The Design page's form, written in code: the widget tree with its object
// names, layouts and settings, and the page's eleven actions. The widgets
// are children of the page; the form object only points at them.

class KnifePathControl;
class OperationObjectsLine;
class PreviewWidget;
class ProjectBasicInfoWidget;
class QAction;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QProgressBar;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QVBoxLayout;
class QWidget;

struct CutterPathDesignAreaForm
{
    QHBoxLayout* horizontalLayout = nullptr;
    QWidget* widget3 = nullptr;
    QVBoxLayout* verticalLayout = nullptr;
    QWidget* widgetOpenGL = nullptr;
    QVBoxLayout* verticalLayout_5 = nullptr;
    QWidget* wgtStatusBar = nullptr;
    QHBoxLayout* horizontalLayout_2 = nullptr;
    QProgressBar* progressBar = nullptr;
    QLabel* lblGraphPos = nullptr;
    QLabel* lblGraphSize = nullptr;
    QLabel* lblMousePos = nullptr;
    QWidget* widgetRight = nullptr;
    QGridLayout* gridLayout_3 = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QWidget* widgetScheme = nullptr;
    QVBoxLayout* verticalLayout_2 = nullptr;
    QStackedWidget* stackedWidgetScheme = nullptr;
    ProjectBasicInfoWidget* pageStockWgt = nullptr;
    QHBoxLayout* horizontalLayout_3 = nullptr;
    QWidget* widget_ctrlbtn = nullptr;
    QHBoxLayout* horizontalLayout_4 = nullptr;
    QPushButton* btnBcak = nullptr;
    QPushButton* btnTxtMainNext = nullptr;
    QWidget* widgetCusProjectInfo = nullptr;
    QVBoxLayout* verticalLayout_4 = nullptr;
    ProjectBasicInfoWidget* wgtCusProjectInfo = nullptr;
    QHBoxLayout* horizontalLayout_5 = nullptr;
    QPushButton* btnMainCusNext = nullptr;
    KnifePathControl* PathListWidget = nullptr;
    QWidget* page_3 = nullptr;
    QVBoxLayout* verticalLayout_3 = nullptr;
    // Above the operation's panel: the objects Calculate will work on.
    OperationObjectsLine* lblOperationObjects = nullptr;
    QScrollArea* scrollArea_3 = nullptr;
    QWidget* scrollAreaWidgetContents_3 = nullptr;
    PreviewWidget* widgetPreview = nullptr;

    // In the order the page adds them: the six edit actions first.
    QAction* actionDelete = nullptr;
    QAction* actionCopy = nullptr;
    QAction* actionPaste = nullptr;
    QAction* actionCut = nullptr;
    QAction* actionUndo = nullptr;
    QAction* actionRedo = nullptr;
    QAction* actionMove = nullptr;
    QAction* actionZoom = nullptr;
    QAction* actionTurn = nullptr;
    QAction* actionSelect = nullptr;
    QAction* actionCancelLeftMode = nullptr;

    // Builds the tree on `page` and connects the page's on_<object>_<signal>
    // slots by name; the right panel shows page 1, the scheme stack page 0.
    void setupUi(QWidget* page);
};
