/*
 * Holds plain pointers to the wizard's widgets and layouts, all null until setupUi has run. The
 * struct owns none of them: they belong to the widget passed to setupUi and its children, and must
 * not be used after that widget is gone. Probe3DTaskManager reaches its controls through these
 * fields.
 */
#pragma once
// The probing wizard's widgets, built in code with the object names its
// slots, its tests and the style sheet know: five pages in a stacked widget
// and the Back/Next row below them.

#include <QList>

// Forward declarations are enough because the struct stores pointers only; code that uses a widget
// includes its header itself.
class CustomClickedLabels;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QSpacerItem;
class QStackedWidget;
class QVBoxLayout;
class QWidget;
class UnitDoubleSpinBox;

struct Probe3DTaskManagerForm
{
    // Creates everything below as children of the given widget and fills in the fields.
    void setupUi(QWidget* wizard);

    QVBoxLayout* verticalLayout = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    // In these three arrays the index is the page number, which is also the page's index in
    // stackedWidget.
    QWidget* page[5] = {};
    QWidget* container[5] = {}; // wgt0 .. wgt4
    QWidget* title[5] = {};     // the title row of each page
    QLabel* lbl0SelectSetupTool = nullptr;
    QLabel* lbl1SelectProbeType = nullptr;
    QLabel* lbl2ProbingPosition = nullptr;
    QLabel* lbl3Preparation = nullptr;
    QLabel* lbl4ProbingSequence = nullptr;

    // Page 0
    QWidget* wgt0body = nullptr;
    // Kept as a field because its items get stretch and alignment one by one after the build.
    QHBoxLayout* wgt0row = nullptr;
    CustomClickedLabels* wgt0Probe3D = nullptr;
    CustomClickedLabels* wgt0Probe3DRod = nullptr;
    CustomClickedLabels* wgt0ManualToolSetting = nullptr;

    // Page 1
    QWidget* wgt1body = nullptr;
    QWidget* wgt1cards = nullptr;
    CustomClickedLabels* wgtFindBossCorner = nullptr;
    CustomClickedLabels* wgtFindPocketCorner = nullptr;
    CustomClickedLabels* wgtFindBossCenter = nullptr;
    CustomClickedLabels* wgtFindPocketCenter = nullptr;
    QWidget* widget = nullptr; // the probe-diameter row
    QLabel* lbl1ProbeDiameter = nullptr;
    UnitDoubleSpinBox* double1ProbeDiameter = nullptr;

    // Page 2
    QWidget* wgt2FindBossCorner = nullptr;
    QWidget* wgt2FindPocketCorner = nullptr;
    QWidget* wgt2FindBossCenter = nullptr;
    QWidget* wgt2FindPocketCenter = nullptr;
    // Field and object name are the same for these cards, and the image and caption names are
    // derived from the object name.
    CustomClickedLabels* wgtFindBossCornerTopLeft = nullptr;
    CustomClickedLabels* wgtFindBossCornerTopRight = nullptr;
    CustomClickedLabels* wgtFindBossCornerBottomLeft = nullptr;
    CustomClickedLabels* wgtFindBossCornerBottomRight = nullptr;
    CustomClickedLabels* wgtFindPocketCornerTopLeft = nullptr;
    CustomClickedLabels* wgtFindPocketCornerTopRight = nullptr;
    CustomClickedLabels* wgtFindPocketCornerBottomLeft = nullptr;
    CustomClickedLabels* wgtFindPocketCornerBottomRight = nullptr;
    CustomClickedLabels* wgtFindBossCenterXAxis = nullptr;
    CustomClickedLabels* wgtFindBossCenterYAxis = nullptr;
    CustomClickedLabels* wgtFindBossCenterXYAxis = nullptr;
    CustomClickedLabels* wgtFindPocketCenterXAxis = nullptr;
    CustomClickedLabels* wgtFindPocketCenterYAxis = nullptr;
    CustomClickedLabels* wgtFindPocketCenterXYAxis = nullptr;

    // Page 3
    QWidget* wgt3body = nullptr;
    CustomClickedLabels* wgt3Picture = nullptr;

    // Page 4
    QWidget* wgt4body = nullptr;
    QLabel* lbl4Picture = nullptr;
    // Its size hint is subtracted from the body's height to find the room for the animation.
    QWidget* wgt4Datas = nullptr;
    // These three columns are hidden together when the setup tool is 2.
    QWidget* wgtXStartOffset = nullptr;
    QWidget* wgtYStartOffset = nullptr;
    QWidget* wgtSideProbingDepth = nullptr;
    UnitDoubleSpinBox* edit4XStartOffset = nullptr;
    UnitDoubleSpinBox* edit4YStartOffset = nullptr;
    UnitDoubleSpinBox* edit4SideProbingDepth = nullptr;
    // Owned by the layout of wgt4body, not by a parent widget.
    QSpacerItem* wgt4spacer = nullptr;

    // Button row
    QWidget* wgtBtn = nullptr;
    QPushButton* btnTxtBack = nullptr;
    QPushButton* btnMainNext = nullptr;

    // The card grids (page 1 and the four page-2 groups).
    QList<QGridLayout*> cardGrids;
    // Returns the 14 page-2 cards in a fixed order that ids and captions depend on.
    QList<CustomClickedLabels*> positionCards() const;
};
