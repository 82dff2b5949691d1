// The panel's form: summary labels, header, face bar, list and buttons.
#include "ui/operations/KnifePathControl.h"

#include "ui/objects/ProjectBasicInfoLabelsWgt.h"
#include "ui/operations/list/AllExpandCheckBox.h"
#include "widgets/BaseDragDropListWidget.h"

#include <QButtonGroup>
#include <QCheckBox>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QIcon>
#include <QLabel>
#include <QPushButton>
#include <QSize>
#include <QVBoxLayout>

namespace {

// Returns the widget with its own type, so creating, naming and assigning fit in one expression.
// Slots such as on_btnImgReturn_clicked follow Qt's on_name_signal pattern, which is matched by
// object name: renaming a widget here can silently cut its slot off.
template <class Widget> Widget* named(Widget* widget, const char* name)
{
    widget->setObjectName(QLatin1String(name));
    return widget;
}

QFrame* separator(QWidget* parent)
{
    auto* line = new QFrame(parent);
    line->setFrameShape(QFrame::HLine);
    line->setFrameShadow(QFrame::Sunken);
    return line;
}

QPushButton* faceButton(QWidget* parent, const char* name, const QString& text)
{
    auto* button = named(new QPushButton(text, parent), name);
    button->setCheckable(true);
    // Makes checkable buttons under one parent exclude each other. Qt ignores it for a button that
    // belongs to a QButtonGroup, where the group's own setting rules, as openProject relies on.
    button->setAutoExclusive(true);
    button->setFixedHeight(36);
    return button;
}

} // namespace

// Creates the child widgets and fills the members that the panel's other methods use unchecked, so
// it has to run before any of them. It connects no signals and makes neither the button group nor
// the dialogs.
void KnifePathControl::buildForm()
{
    setObjectName(QStringLiteral("KnifePathControl"));
    setWindowTitle(tr("Form"));
    // Without this attribute a QWidget subclass does not paint the background its style sheet
    // gives it.
    setAttribute(Qt::WA_StyledBackground, true);
    auto* layout = new QVBoxLayout(this);

    labels = named(new ProjectBasicInfoLabelsWgt(this), "widget_ProjectBasicInfoLabels");
    layout->addWidget(labels);

    auto* header = new QHBoxLayout;
    btnImgReturn = named(new QPushButton(this), "btnImgReturn");
    btnImgReturn->setFixedSize(20, 25);
    btnImgReturn->setToolTip(tr("Back"));
    lblImgOpreation = named(new QLabel(this), "lblImgOpreation");
    lblImgOpreation->setFixedSize(16, 16);
    lblPathWgtTitle = named(new QLabel(tr("Operations"), this), "lblPathWgtTitle");
    btnImgCoordinateEdit = named(new QPushButton(this), "btnImgCoordinateEdit");
    btnImgCoordinateEdit->setFixedSize(32, 32);
    btnImgCoordinateEdit->setToolTip(tr("Set Origin & Machining Face Visibility"));
    btnImgCoordinateEdit->setIcon(QIcon(QStringLiteral(":/images/Basic/btnWorkOrigin.svg")));
    btnImgCoordinateEdit->setIconSize(QSize(22, 22));
    header->addWidget(btnImgReturn);
    header->addWidget(lblImgOpreation);
    header->addWidget(lblPathWgtTitle);
    // The stretch takes the spare width and pushes the origin button to the right edge.
    header->addStretch(1);
    header->addWidget(btnImgCoordinateEdit);
    layout->addLayout(header);

    wgtTabBar = named(new QWidget(this), "wgtTabBar");
    wgtTabBar->setFixedHeight(37);
    auto* faces = new QHBoxLayout(wgtTabBar);
    // The bar is 37 pixels high and its buttons 36, so one pixel is left over. The layout's
    // default margins would not fit.
    faces->setContentsMargins(0, 0, 0, 0);
    btnTop = faceButton(wgtTabBar, "btnTop", tr("Top"));
    btnTop->setMinimumWidth(70);
    // One face starts checked, because exclusive buttons pick no first one by themselves.
    btnTop->setChecked(true);
    btnBottom = faceButton(wgtTabBar, "btnBottom", tr("Bottom"));
    btnFront = faceButton(wgtTabBar, "btnFront", tr("Front"));
    btnBack = faceButton(wgtTabBar, "btnBack", tr("Back"));
    // The order of this list is the order from left to right, and the same as the arguments of
    // showFaceButtons.
    for (QPushButton* button : {btnTop, btnBottom, btnFront, btnBack})
        faces->addWidget(button);
    faces->addStretch(1);
    layout->addWidget(wgtTabBar);

    auto* listHeader = new QHBoxLayout;
    listHeader->addWidget(named(new QLabel(tr("Path List"), this), "label_2"));
    chkIsShow = named(new QCheckBox(this), "chkIsShow");
    chkIsShow->setChecked(true);
    chkIsShow->setToolTip(tr("Show or hide all toolpaths"));
    listHeader->addWidget(chkIsShow);
    listHeader->addStretch(1);
    chkAllExpand = named(new AllExpandCheckBox(this), "chkAllExpand");
    chkAllExpand->setToolTip(tr("Fold or unfold all operations"));
    listHeader->addWidget(chkAllExpand);
    layout->addLayout(listHeader);
    layout->addWidget(separator(this));

    listWidget = named(new BaseDragDropListWidget(this), "listWidget");
    // The list is the only item with a stretch factor, so it takes the extra height when the panel
    // grows while the rows above and below keep theirs.
    layout->addWidget(listWidget, 1);
    layout->addWidget(separator(this));

    auto* buttons = new QGridLayout;
    btnTxtAddPath = named(new QPushButton(tr("Add Toolpath"), this), "btnTxtAddPath");
    btnTxtAddPath->setFixedHeight(32);
    btnTxtReCalcPath = named(new QPushButton(tr("Recalculate"), this), "btnTxtReCalcPath");
    btnTxtMainPrevierPath = named(new QPushButton(tr("Preview"), this), "btnTxtMainPrevierPath");
    btnTxtMainExportPath =
        named(new QPushButton(tr("Send to Machine"), this), "btnTxtMainExportPath");
    // Two by two: editing the list sits in the upper row, preview and sending in the lower.
    buttons->addWidget(btnTxtAddPath, 0, 0);
    buttons->addWidget(btnTxtReCalcPath, 0, 1);
    buttons->addWidget(btnTxtMainPrevierPath, 1, 0);
    buttons->addWidget(btnTxtMainExportPath, 1, 1);
    layout->addLayout(buttons);
}
