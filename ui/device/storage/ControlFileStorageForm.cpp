/*
 * Builds the widget tree of the file browser page in code and hands it out through the pointers of
 * ControlFileStorageForm. setupUi() runs from top to bottom: a row with the root buttons and the
 * search field, a toolbar row, and a stack that fills the rest, with one-pixel lines between them.
 * Small helpers create the repeated parts and send captions through one translation context. No
 * signal is connected here and no button is hidden. The widgets belong to the page through Qt's
 * parent chain, so the pointers are good only while the page lives.
 */
#include "ui/device/storage/ControlFileStorageForm.h"

#include <QButtonGroup>
#include <QCoreApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The form is a plain struct without tr(), so the context is named by hand. It has to match the
// one in the QT_TRANSLATE_NOOP marks in setupUi(), or the lookup finds no translation and returns
// the source text.
QString formText(const char* text)
{
    return QCoreApplication::translate("ControlFileStorage", text);
}

QLabel* line(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    label->setFixedHeight(1);
    label->setStyleSheet(QStringLiteral("background-color: rgb(229, 231, 233);"));
    return label;
}

// `text` must be the untranslated literal, since the lookup happens here. Callers mark it with
// QT_TRANSLATE_NOOP because text extraction cannot see a literal behind a variable. The width may
// follow the caption between minimumWidth and 120 px, so minimumWidth has to stay at or below 120.
QPushButton* action(QWidget* parent, const char* name, const char* text, const char* icon,
                    int minimumWidth = 90)
{
    auto* button = new QPushButton(formText(text), parent);
    button->setObjectName(QString::fromLatin1(name));
    button->setFixedHeight(32);
    button->setMinimumWidth(minimumWidth);
    button->setMaximumWidth(120);
    button->setIcon(QIcon(QString::fromLatin1(icon)));
    button->setIconSize(QSize(16, 16));
    return button;
}

} // namespace

// `page` must not have a layout yet: a widget holds one layout, and Qt refuses a second.
void ControlFileStorageForm::setupUi(QWidget* page)
{
    auto* outer = new QVBoxLayout(page);
    outer->setSpacing(0);
    outer->setContentsMargins(0, 0, 0, 0);
    widget_ControlFileStorage = new QWidget(page);
    widget_ControlFileStorage->setObjectName(QStringLiteral("widget_ControlFileStorage"));
    outer->addWidget(widget_ControlFileStorage);
    auto* content = new QVBoxLayout(widget_ControlFileStorage);
    content->setSpacing(0);
    content->setContentsMargins(0, 18, 0, 0);

    // Has no parent at first; content takes ownership in addLayout() below.
    auto* first = new QHBoxLayout;
    first->setContentsMargins(24, 0, 24, 12);
    widget_GCodesTimelapse = new QWidget(widget_ControlFileStorage);
    widget_GCodesTimelapse->setObjectName(QStringLiteral("widget_GCodesTimelapse"));
    // Two buttons of 102 x 32 inside a 2 px margin need 208 x 36, so the minimum has 12 px to
    // spare in width and none in height.
    widget_GCodesTimelapse->setMinimumSize(220, 36);
    auto* roots = new QHBoxLayout(widget_GCodesTimelapse);
    roots->setContentsMargins(2, 2, 2, 2);
    roots->setSpacing(0);
    auto* group = new QButtonGroup(widget_GCodesTimelapse);
    // Checking one root unchecks the other. Neither is checked here, so the initial root is left
    // to the code that uses the form.
    group->setExclusive(true);
    // Loops over the addresses of the members, so the assignment through `button` fills in the
    // form itself.
    for (QPushButton** button : {&pushButton_GCodes, &pushButton_Timelapse}) {
        const bool gcodes = button == &pushButton_GCodes;
        *button = new QPushButton(gcodes ? formText("G-Codes") : formText("Timelapse"),
                                  widget_GCodesTimelapse);
        (*button)->setObjectName(gcodes ? QStringLiteral("pushButton_GCodes")
                                        : QStringLiteral("pushButton_Timelapse"));
        (*button)->setCheckable(true);
        (*button)->setMinimumSize(102, 32);
        group->addButton(*button);
        roots->addWidget(*button);
    }
    first->addWidget(widget_GCodesTimelapse);
    // Takes the spare width, which keeps the search field and its button at the right edge.
    first->addStretch(1);
    lineEdit_FileSearch = new QLineEdit(widget_ControlFileStorage);
    lineEdit_FileSearch->setObjectName(QStringLiteral("lineEdit_FileSearch"));
    lineEdit_FileSearch->setFixedWidth(210);
    lineEdit_FileSearch->setMinimumHeight(32);
    lineEdit_FileSearch->setPlaceholderText(formText("Search by name..."));
    first->addWidget(lineEdit_FileSearch);
    btnMainFileSearch = new QPushButton(widget_ControlFileStorage);
    btnMainFileSearch->setObjectName(QStringLiteral("btnMainFileSearch"));
    btnMainFileSearch->setFixedWidth(42);
    btnMainFileSearch->setMinimumHeight(32);
    first->addWidget(btnMainFileSearch);
    content->addLayout(first);
    content->addWidget(line(widget_ControlFileStorage, "label_2"));

    widget_2 = new QWidget(widget_ControlFileStorage);
    widget_2->setObjectName(QStringLiteral("widget_2"));
    auto* toolbar = new QHBoxLayout(widget_2);
    toolbar->setContentsMargins(24, 12, 24, 12);
    widget_DirPath = new QWidget(widget_2);
    widget_DirPath->setObjectName(QStringLiteral("widget_DirPath"));
    // The stretch of 1 gives the path bar whatever width the action buttons leave. The container
    // stays empty here.
    toolbar->addWidget(widget_DirPath, 1);
    widget_3 = new QWidget(widget_2);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    auto* actions = new QHBoxLayout(widget_3);
    actions->setContentsMargins(0, 0, 0, 0);
    // Hidden buttons give up their place in the layout; this stretch keeps the remaining ones to
    // the right.
    actions->addStretch(1);
    btnBrdrPreview =
        action(widget_3, "btnBrdrPreview", QT_TRANSLATE_NOOP("ControlFileStorage", "Preview"),
               ":/images/ControlImage/Control_Preview.svg");
    btnBrdrSelected =
        action(widget_3, "btnBrdrSelected", QT_TRANSLATE_NOOP("ControlFileStorage", "Select"),
               ":/images/ControlImage/Control_confirm.svg");
    btnBrdrDownload =
        action(widget_3, "btnBrdrDownload", QT_TRANSLATE_NOOP("ControlFileStorage", "Download"),
               ":/images/ControlImage/FileStrorage_Download.svg");
    btnBrdrRename =
        action(widget_3, "btnBrdrRename", QT_TRANSLATE_NOOP("ControlFileStorage", "Rename"),
               ":/images/ControlImage/FileStrorage_Rename.svg", 80);
    btnBrdrDelete =
        action(widget_3, "btnBrdrDelete", QT_TRANSLATE_NOOP("ControlFileStorage", "Delete"),
               ":/images/ControlImage/FileStrorage_Delete.svg");
    btnBrdrNewFolder =
        action(widget_3, "btnBrdrNewFolder", QT_TRANSLATE_NOOP("ControlFileStorage", "New folder"),
               ":/images/ControlImage/FileStrorage_NewFolder.svg");
    pushButton_Upload =
        action(widget_3, "pushButton_Upload", QT_TRANSLATE_NOOP("ControlFileStorage", "Upload"),
               ":/images/ControlImage/FileStrorage_Upload.svg");
    // These five act on selected entries and are the same five that __updateCkeackState() shows
    // and hides. The two after the gap do not depend on a selection.
    for (QPushButton* b :
         {btnBrdrPreview, btnBrdrSelected, btnBrdrDownload, btnBrdrRename, btnBrdrDelete})
        actions->addWidget(b);
    actions->addSpacing(56);
    actions->addWidget(btnBrdrNewFolder);
    actions->addWidget(pushButton_Upload);
    toolbar->addWidget(widget_3);
    content->addWidget(widget_2);
    content->addWidget(line(widget_ControlFileStorage, "label"));

    stackedWidget2 = new QStackedWidget(widget_ControlFileStorage);
    stackedWidget2->setObjectName(QStringLiteral("stackedWidget2"));
    tablePage = new QWidget(stackedWidget2);
    tablePage->setObjectName(QStringLiteral("page_tableView"));
    auto* tableLayout = new QVBoxLayout(tablePage);
    tableLayout->setContentsMargins(0, 0, 0, 0);
    tableView = new QTableView(tablePage);
    tableView->setObjectName(QStringLiteral("tableView"));
    tableLayout->addWidget(tableView);
    stackedWidget2->addWidget(tablePage);
    // The stretch of 1 hands the stack all height that the rows above it do not use.
    content->addWidget(stackedWidget2, 1);
}
