/*
 * Builds the page's widget tree: the view with its status bar on the left, a panel 360 wide on the
 * right. setupUi makes the actions first, then both areas, and connects slots by object name at
 * the end, so the names given here are part of the wiring. Qt parents own the widgets, and the
 * form's fields point at them. Panel pages are chosen by index, so the order of the addWidget
 * calls decides which page is which.
 */
#include "ui/design/CutterPathDesignAreaForm.h"

#include "ui/design/OperationObjectsLine.h"
#include "ui/objects/ProjectBasicInfoWidget.h"
#include "ui/operations/KnifePathControl.h"
#include "ui/operations/PreviewWidget.h"
#include "widgets/ElidingLabel.h"

#include <QAction>
#include <QCoreApplication>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QSpacerItem>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Looks the text up in the context "CutterPathDesignArea", the one tr() uses inside the page
// class, so translations of form and page stay together. With no translation found, the text
// itself comes back.
QString formText(const char* text)
{
    return QCoreApplication::translate("CutterPathDesignArea", text);
}

// Hands back the same pointer with its concrete type, so an object can be created, named and
// stored in a typed field in one expression.
template <typename T> T* withObjectName(T* object, const char* name)
{
    object->setObjectName(QString::fromLatin1(name));
    return object;
}

// The page as parent owns the action and lets connectSlotsByName find it by name. Being a child is
// not enough for the shortcut: Qt triggers it only once the action has been added to a widget.
QAction* formAction(QWidget* page, const char* name, const char* text, const char* shortcut,
                    const char* icon)
{
    auto* action = withObjectName(new QAction(page), name);
    action->setText(formText(text));
    action->setShortcut(QKeySequence(QString::fromLatin1(shortcut)));
    // A null icon path means no icon, as for undo, redo and the mouse mode actions.
    if (icon)
        action->setIcon(QIcon(QString::fromLatin1(icon)));
    return action;
}

} // namespace

// Meant to run once for a page: it installs a top layout, and Qt refuses a second layout on a
// widget that already has one.
void CutterPathDesignAreaForm::setupUi(QWidget* page)
{
    // A name the caller has set is kept, so style rules or lookups that use it go on working.
    if (page->objectName().isEmpty())
        page->setObjectName(QStringLiteral("CutterPathDesignArea"));
    page->resize(1173, 790);
    page->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    page->setMinimumSize(0, 0);
    page->setLayoutDirection(Qt::LeftToRight);
    page->setWindowTitle(QString());

    actionDelete =
        formAction(page, "actionDelete", "Delete", "Backspace", ":/images/Basic/btnDelete.svg");
    actionCopy = formAction(page, "actionCopy", "Copy", "Ctrl+C", ":/images/Basic/btnCopy.svg");
    actionPaste = formAction(page, "actionPaste", "Paste", "Ctrl+V", ":/images/Basic/btnPaste.svg");
    actionCut = formAction(page, "actionCut", "Cut", "Ctrl+X", ":/images/Basic/IconCut.svg");
    actionUndo = formAction(page, "actionUndo", "Undo", "Ctrl+Z", nullptr);
    actionUndo->setToolTip(formText("Undo"));
    actionRedo = formAction(page, "actionRedo", "Redo", "Ctrl+Y", nullptr);
    actionRedo->setToolTip(formText("Redo"));
    actionMove = formAction(page, "actionMove", "Move", "W", nullptr);
    actionZoom = formAction(page, "actionZoom", "Zoom", "Z", nullptr);
    actionTurn = formAction(page, "actionTurn", "Turn", "X", nullptr);
    actionSelect = formAction(page, "actionSelect", "Select", "A", nullptr);
    actionCancelLeftMode =
        formAction(page, "actionCancelLeftMode", "CancelLeftMode", "Esc", nullptr);

    horizontalLayout = withObjectName(new QHBoxLayout(page), "horizontalLayout");
    horizontalLayout->setSpacing(0);
    horizontalLayout->setContentsMargins(0, 0, 0, 0);

    // The left area: the view and the status bar under it.
    widget3 = withObjectName(new QWidget(page), "widget3");
    verticalLayout = withObjectName(new QVBoxLayout(widget3), "verticalLayout");
    verticalLayout->setSpacing(0);
    verticalLayout->setContentsMargins(0, 0, 0, 0);
    // Gets a layout without margins but no child here; a widget added to verticalLayout_5 fills
    // the area to its edges.
    widgetOpenGL = withObjectName(new QWidget(widget3), "widgetOpenGL");
    verticalLayout_5 = withObjectName(new QVBoxLayout(widgetOpenGL), "verticalLayout_5");
    verticalLayout_5->setSpacing(0);
    verticalLayout_5->setContentsMargins(0, 0, 0, 0);
    verticalLayout->addWidget(widgetOpenGL);

    wgtStatusBar = withObjectName(new QWidget(widget3), "wgtStatusBar");
    // With the height held between 25 and 30, extra height in the left area goes to widgetOpenGL.
    wgtStatusBar->setMinimumHeight(25);
    wgtStatusBar->setMaximumHeight(30);
    horizontalLayout_2 = withObjectName(new QHBoxLayout(wgtStatusBar), "horizontalLayout_2");
    horizontalLayout_2->setSpacing(40);
    horizontalLayout_2->setContentsMargins(16, 0, 20, 0);
    progressBar = withObjectName(new QProgressBar(wgtStatusBar), "progressBar");
    progressBar->setMinimumWidth(100);
    progressBar->setMaximumWidth(300);
    // In QProgressBar's default range of 0 to 100 this reads as 24% until another value is set.
    progressBar->setValue(24);
    horizontalLayout_2->addWidget(progressBar);
    // The expanding spacer takes the spare width, keeping the progress bar at the left and pushing
    // the three labels to the right.
    horizontalLayout_2->addItem(
        new QSpacerItem(40, 20, QSizePolicy::Expanding, QSizePolicy::Minimum));
    // When the row runs short the selection's texts or the long hint give
    // way, cut with "…"; the cursor's coordinates never do.
    lblGraphPos = withObjectName(new ElidingLabel(wgtStatusBar), "lblGraphPos");
    horizontalLayout_2->addWidget(lblGraphPos);
    lblGraphSize = withObjectName(new ElidingLabel(wgtStatusBar), "lblGraphSize");
    horizontalLayout_2->addWidget(lblGraphSize);
    lblMousePos = withObjectName(new QLabel(wgtStatusBar), "lblMousePos");
    // Minimum makes the size hint the least width the layout may give this label, so a lack of
    // room falls on the other items.
    lblMousePos->setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Preferred);
    horizontalLayout_2->addWidget(lblMousePos);
    verticalLayout->addWidget(wgtStatusBar);
    horizontalLayout->addWidget(widget3);

    // The right panel.
    widgetRight = withObjectName(new QWidget(page), "widgetRight");
    // Fixing the width sends horizontal resizing of the page to widget3; the Preferred policy
    // below does not loosen it.
    widgetRight->setFixedWidth(360);
    widgetRight->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);
    gridLayout_3 = withObjectName(new QGridLayout(widgetRight), "gridLayout_3");
    gridLayout_3->setSpacing(0);
    gridLayout_3->setContentsMargins(0, 0, 0, 0);
    stackedWidget = withObjectName(new QStackedWidget(widgetRight), "stackedWidget");

    // The pages are made in the stacks they go to: a page moved there once
    // built would be polished by the style sheet a second time.
    widgetScheme = withObjectName(new QWidget(stackedWidget), "widgetScheme");
    widgetScheme->setMinimumHeight(316);
    verticalLayout_2 = withObjectName(new QVBoxLayout(widgetScheme), "verticalLayout_2");
    verticalLayout_2->setContentsMargins(0, 0, 0, 0);
    stackedWidgetScheme = withObjectName(new QStackedWidget(widgetScheme), "stackedWidgetScheme");
    pageStockWgt = withObjectName(new ProjectBasicInfoWidget(stackedWidgetScheme), "pageStockWgt");
    stackedWidgetScheme->addWidget(pageStockWgt);
    verticalLayout_2->addWidget(stackedWidgetScheme);
    // Made without a parent; addLayout below hands it to verticalLayout_2. Its widget already has
    // widgetScheme as parent, so it can be added before that.
    horizontalLayout_3 = withObjectName(new QHBoxLayout(), "horizontalLayout_3");
    horizontalLayout_3->setSpacing(0);
    widget_ctrlbtn = withObjectName(new QWidget(widgetScheme), "widget_ctrlbtn");
    horizontalLayout_4 = withObjectName(new QHBoxLayout(widget_ctrlbtn), "horizontalLayout_4");
    horizontalLayout_4->setSpacing(12);
    horizontalLayout_4->setContentsMargins(16, 16, 16, 16);
    btnBcak = withObjectName(new QPushButton(widget_ctrlbtn), "btnBcak");
    btnBcak->setText(formText("Back"));
    // Minimum and maximum height are both 32, so the button can grow in width only.
    btnBcak->setMinimumSize(32, 32);
    btnBcak->setMaximumHeight(32);
    horizontalLayout_4->addWidget(btnBcak);
    btnTxtMainNext = withObjectName(new QPushButton(widget_ctrlbtn), "btnTxtMainNext");
    btnTxtMainNext->setText(formText("Next"));
    btnTxtMainNext->setFixedHeight(32);
    horizontalLayout_4->addWidget(btnTxtMainNext);
    horizontalLayout_3->addWidget(widget_ctrlbtn);
    verticalLayout_2->addLayout(horizontalLayout_3);
    stackedWidget->addWidget(widgetScheme);

    widgetCusProjectInfo = withObjectName(new QWidget(stackedWidget), "widgetCusProjectInfo");
    verticalLayout_4 = withObjectName(new QVBoxLayout(widgetCusProjectInfo), "verticalLayout_4");
    verticalLayout_4->setContentsMargins(0, 0, 0, 10);
    wgtCusProjectInfo =
        withObjectName(new ProjectBasicInfoWidget(widgetCusProjectInfo), "wgtCusProjectInfo");
    verticalLayout_4->addWidget(wgtCusProjectInfo);
    horizontalLayout_5 = withObjectName(new QHBoxLayout(), "horizontalLayout_5");
    // setContentsMargins replaces all four sides, so the current top and bottom are read first and
    // passed back; just left and right become 10.
    const QMargins styleMargins = horizontalLayout_5->contentsMargins();
    horizontalLayout_5->setContentsMargins(10, styleMargins.top(), 10, styleMargins.bottom());
    btnMainCusNext = withObjectName(new QPushButton(widgetCusProjectInfo), "btnMainCusNext");
    btnMainCusNext->setText(formText("Next"));
    btnMainCusNext->setFixedHeight(32);
    horizontalLayout_5->addWidget(btnMainCusNext);
    verticalLayout_4->addLayout(horizontalLayout_5);
    stackedWidget->addWidget(widgetCusProjectInfo);

    PathListWidget = withObjectName(new KnifePathControl(stackedWidget), "PathListWidget");
    stackedWidget->addWidget(PathListWidget);

    // Has no parent until stackedWidget->addWidget takes it over below, as the page at index 3.
    page_3 = withObjectName(new QWidget(), "page_3");
    verticalLayout_3 = withObjectName(new QVBoxLayout(page_3), "verticalLayout_3");
    verticalLayout_3->setContentsMargins(0, 0, 0, 0);
    // Sits above the scroll area and not inside it, so the line stays in sight while an operation
    // dialog is scrolled.
    lblOperationObjects = new OperationObjectsLine(page_3);
    verticalLayout_3->addWidget(lblOperationObjects);
    scrollArea_3 = withObjectName(new QScrollArea(page_3), "scrollArea_3");
    // The scroll area resizes its content to the viewport, so the 98 by 28 geometry set below is
    // just a starting size.
    scrollArea_3->setWidgetResizable(true);
    // The operation dialogs are 356 wide in a 360 panel: no frame, and a
    // 4 px scroll bar (the style sheet), so no sideways scrolling hides
    // their right edge.
    scrollArea_3->setFrameShape(QFrame::NoFrame);
    scrollArea_3->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    scrollAreaWidgetContents_3 = withObjectName(new QWidget(), "scrollAreaWidgetContents_3");
    scrollAreaWidgetContents_3->setGeometry(0, 0, 98, 28);
    scrollArea_3->setWidget(scrollAreaWidgetContents_3);
    verticalLayout_3->addWidget(scrollArea_3);
    stackedWidget->addWidget(page_3);

    widgetPreview = withObjectName(new PreviewWidget(stackedWidget), "widgetPreview");
    // Matches the fixed width of widgetRight, whose layout has no margins, so the preview fills
    // the panel exactly. Change both widths together.
    widgetPreview->setFixedWidth(360);
    stackedWidget->addWidget(widgetPreview);

    gridLayout_3->addWidget(stackedWidget, 0, 0, 1, 2);
    horizontalLayout->addWidget(widgetRight);

    // Indexes follow the addWidget calls: 0 widgetScheme, 1 widgetCusProjectInfo, 2
    // PathListWidget, 3 page_3, 4 widgetPreview. So 1 opens on the project info page; a page
    // inserted earlier would shift this and other indexes.
    stackedWidget->setCurrentIndex(1);
    stackedWidgetScheme->setCurrentIndex(0);
    // Has to stay last: it searches the children that exist now and ties, for example, the
    // triggered signal of actionDelete to on_actionDelete_triggered. An object created or named
    // after this call is not connected, and renaming one breaks its link without a compile error.
    QMetaObject::connectSlotsByName(page);
}
