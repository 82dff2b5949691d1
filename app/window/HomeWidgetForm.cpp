/*
 * Builds the Home page's widgets in code and fills in their captions. setupUi creates the left
 * column first, then the stack, and ends by setting the texts, choosing the start page and
 * connecting the page's slots by name, steps that need the widgets to exist. The small helpers
 * make the repeated pieces: named labels, navigation rows and pages with one large caption. The
 * widgets end up owned by the page through Qt's parent links, so the form's members are plain
 * pointers that must not be used after the page is gone.
 */
#include "app/window/HomeWidgetForm.h"

#include <QCoreApplication>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QMetaObject>
#include <QPushButton>
#include <QScrollArea>
#include <QStackedWidget>
#include <QVBoxLayout>

namespace {

// Looks texts up in the "HomeWidget" context, the one tr() uses in the page class, so both share
// their translations.
QString homeText(const char* text)
{
    return QCoreApplication::translate("HomeWidget", text);
}

// The label starts without text or picture. Its object name is the handle by which a style sheet
// can reach it.
QLabel* namedLabel(QWidget* parent, const char* name)
{
    auto* label = new QLabel(parent);
    label->setObjectName(QString::fromLatin1(name));
    return label;
}

// A navigation row: icon, caption and arrow.
QWidget* navigationRow(QWidget* parent, const char* name, const char* icon, const char* caption,
                       const char* arrow, QLabel** captionLabel)
{
    // The caption label goes back through captionLabel, which is written without a check and so
    // must not be null. The caption stays empty until retranslateUi sets it.
    auto* row = new QWidget(parent);
    row->setObjectName(QString::fromLatin1(name));
    row->setFixedHeight(40);
    auto* layout = new QHBoxLayout(row);
    layout->setContentsMargins(16, 0, 16, 0);
    QLabel* image = namedLabel(row, icon);
    image->setMinimumWidth(18);
    image->setMaximumSize(20, 20);
    *captionLabel = namedLabel(row, caption);
    QLabel* arrowLabel = namedLabel(row, arrow);
    arrowLabel->setFixedSize(12, 12);
    layout->addWidget(image);
    // The stretch of 1 gives the caption the spare width, which keeps the arrow at the right edge.
    layout->addWidget(*captionLabel, 1);
    layout->addWidget(arrowLabel);
    return row;
}

// The caption is fixed when the page is built; retranslateUi does not reach it, so a later
// language change leaves it as it was.
QWidget* captionPage(QWidget* parent, const QString& caption)
{
    auto* page = new QWidget(parent);
    auto* layout = new QVBoxLayout(page);
    auto* label = new QLabel(caption, page);
    QFont font = label->font();
    font.setPointSize(53);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    layout->addWidget(label);
    return page;
}

} // namespace

namespace Ui {

// Call it once for a page that has no layout yet, since Qt refuses a second layout on the same
// widget. Each form member is set here, and none may be used before.
void HomeWidget::setupUi(QWidget* page)
{
    page->setWindowTitle(QStringLiteral("Form"));
    auto* pageLayout = new QHBoxLayout(page);
    pageLayout->setContentsMargins(0, 0, 0, 0);

    widget_3 = new QWidget(page);
    widget_3->setObjectName(QStringLiteral("widget_3"));
    // The width follows from the login button: 268 less the margins of 16 on both sides leaves the
    // button's 236.
    widget_3->setFixedWidth(268);
    auto* column = new QVBoxLayout(widget_3);
    column->setSpacing(16);
    column->setContentsMargins(16, 16, 16, 16);
    btnTxtLoginOrRegister = new QPushButton(widget_3);
    btnTxtLoginOrRegister->setObjectName(QStringLiteral("btnTxtLoginOrRegister"));
    btnTxtLoginOrRegister->setFixedSize(236, 48);
    auto* line = new QFrame(widget_3);
    line->setObjectName(QStringLiteral("line"));
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    btnTxtMainCreatePrj = new QPushButton(widget_3);
    btnTxtMainCreatePrj->setObjectName(QStringLiteral("btnTxtMainCreatePrj"));
    btnTxtMainCreatePrj->setMinimumWidth(236);
    btnTxtMainCreatePrj->setFixedHeight(32);
    btnTxtOpenProject = new QPushButton(widget_3);
    btnTxtOpenProject->setObjectName(QStringLiteral("btnTxtOpenProject"));
    btnTxtOpenProject->setMinimumWidth(236);
    btnTxtOpenProject->setFixedHeight(32);
    widget_Latest_Used_Files =
        navigationRow(widget_3, "widget_Latest_Used_Files", "lblRecentListImg2",
                      "label_Latest_Used_Files", "label_dropRight", &label_Latest_Used_Files);
    widget_Online_Community =
        navigationRow(widget_3, "widget_Online_Community", "label_8", "label_Online_Community",
                      "label_dropRight_2", &label_Online_Community);
    widget_Usage_Guide =
        navigationRow(widget_3, "widget_Usage_Guide", "lblGuideImg", "label_widget_Usage_Guide",
                      "label_dropRight_3", &label_widget_Usage_Guide);
    // The casts give the list one element type, which the loop needs to deduce it. The order in
    // the list is the order on screen.
    for (QWidget* each :
         {static_cast<QWidget*>(btnTxtLoginOrRegister), static_cast<QWidget*>(line),
          static_cast<QWidget*>(btnTxtMainCreatePrj), static_cast<QWidget*>(btnTxtOpenProject),
          widget_Latest_Used_Files, widget_Online_Community, widget_Usage_Guide})
        column->addWidget(each);
    // Takes up the spare height, so the entries stay together at the top.
    column->addStretch(1);
    pageLayout->addWidget(widget_3);

    stackedWidget = new QStackedWidget(page);
    stackedWidget->setObjectName(QStringLiteral("stackedWidget"));
    // The order of the addWidget calls fixes the page numbers that HomeWidget uses: community 0,
    // guide 1, recent projects 2. A page inserted earlier would shift them.
    stackedWidget->addWidget(captionPage(stackedWidget, homeText("Online Community")));
    stackedWidget->addWidget(captionPage(stackedWidget, homeText("Usage Guide")));

    auto* recent = new QWidget(stackedWidget);
    auto* recentLayout = new QVBoxLayout(recent);
    auto* header = new QWidget(recent);
    auto* headerLayout = new QHBoxLayout(header);
    headerLayout->setContentsMargins(0, 22, 0, 0);
    QLabel* listImage = namedLabel(header, "lblRecentListImg");
    listImage->setMinimumWidth(18);
    listImage->setMaximumWidth(20);
    label_Latest_Used = namedLabel(header, "label_Latest_Used");
    label_Latest_Used->setAlignment(Qt::AlignCenter);
    btnTxtClear = new QPushButton(header);
    btnTxtClear->setObjectName(QStringLiteral("btnTxtClear"));
    btnTxtClear->setMinimumWidth(83);
    btnTxtClear->setMaximumWidth(100);
    btnTxtClear->setFixedHeight(32);
    headerLayout->addWidget(listImage);
    headerLayout->addWidget(label_Latest_Used);
    // Pushes the Clear button to the right, away from the title.
    headerLayout->addStretch(1);
    headerLayout->addWidget(btnTxtClear);
    scrollArea = new QScrollArea(recent);
    scrollArea->setObjectName(QStringLiteral("scrollArea"));
    scrollArea->setMinimumWidth(360);
    scrollArea->setWidgetResizable(true);
    // Created without a parent, because setWidget below hands it to the scroll area.
    scrollAreaWidgetContents = new QWidget;
    scrollAreaWidgetContents->setObjectName(QStringLiteral("scrollAreaWidgetContents"));
    gridLayout_2 = new QGridLayout(scrollAreaWidgetContents);
    gridLayout_2->setObjectName(QStringLiteral("gridLayout_2"));
    // The inner grid holds the cards and is what the page gives to its grid manager. The outer one
    // carries margins and alignment, so these can change without touching the cards' cells.
    gridLayout = new QGridLayout;
    gridLayout->setObjectName(QStringLiteral("gridLayout"));
    gridLayout_2->addLayout(gridLayout, 0, 0);
    // Comes after the layout was installed: QScrollArea does not show contents whose layout is
    // added later.
    scrollArea->setWidget(scrollAreaWidgetContents);
    recentLayout->addWidget(header);
    recentLayout->addWidget(scrollArea, 1);
    stackedWidget->addWidget(recent);

    stackedWidget->addWidget(captionPage(stackedWidget, homeText("在线")));
    stackedWidget->addWidget(captionPage(stackedWidget, homeText("待定1")));
    stackedWidget->addWidget(captionPage(stackedWidget, homeText("待定2")));
    pageLayout->addWidget(stackedWidget, 1);

    retranslateUi(page);
    // A stack shows the first page added to it, here page 0, unless told otherwise.
    stackedWidget->setCurrentIndex(2);
    // Has to come last, as it searches the existing children by object name: btnTxtClear and its
    // clicked signal are matched to on_btnTxtClear_clicked. Renaming a button without its slot
    // loses the connection, and the code still compiles.
    QMetaObject::connectSlotsByName(page);
}

// Can be called again after a language change, but it also resets the login button, so a user name
// shown there is replaced by "Login/Register" and has to be set again.
void HomeWidget::retranslateUi(QWidget*)
{
    btnTxtLoginOrRegister->setText(homeText("Login/Register"));
    btnTxtMainCreatePrj->setText(homeText("Create Project"));
    btnTxtOpenProject->setText(homeText("Open Project"));
    label_Latest_Used_Files->setText(homeText("Recent Project Files"));
    label_Online_Community->setText(homeText("Online Community"));
    label_widget_Usage_Guide->setText(homeText("Usage Guide"));
    label_Latest_Used->setText(homeText("Recent Project Files"));
    btnTxtClear->setText(homeText("Clear"));
}

} // namespace Ui
