/*
 * Groups raw pointers to one page's widgets: a heading, an instruction box and several sections,
 * each section being a frame with its own layout, labels and controls. All pointers start null, so
 * a member may be used only once it has been assigned. The class has no destructor and deletes
 * nothing, so destroying it leaves the widgets to whoever owns them.
 */
#pragma once
// The child widgets of an alignment page, by object name, and the code that
// builds and names them: what a designer form would generate.

#include <QtGlobal>

// Forward declarations are enough because only pointers are stored; a source file that calls into
// a widget must include that widget's header itself.
class PCBMillimeterInput;
class PCBRegistrationPinDiameterSpinBox;
class QCheckBox;
class QFrame;
class QGridLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;
class QWidget;

class PCBAlignmentWidgetUi
{
public:
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QVBoxLayout* verticalLayoutRoot = nullptr;
    QLabel* labelTitle = nullptr;
    QLabel* labelDescription = nullptr;
    QLabel* labelStockSize = nullptr;
    QFrame* lineSeparator = nullptr;
    QFrame* frameInstruction = nullptr;
    QVBoxLayout* verticalLayoutInstruction = nullptr;
    QLabel* labelInstruction = nullptr;
    QFrame* frameTopObjectMove = nullptr;
    QVBoxLayout* verticalLayoutTopObjectMove = nullptr;
    QLabel* labelTopObjectMoveTitle = nullptr;
    QLabel* labelTopObjectMoveDescription = nullptr;
    QPushButton* btnMoveTopObjects = nullptr;
    QFrame* frameAutoAlignment = nullptr;
    QVBoxLayout* verticalLayoutAutoAlignment = nullptr;
    QLabel* labelAutoAlignmentTitle = nullptr;
    QLabel* labelAutoAlignmentStatus = nullptr;
    QPushButton* btnAutoAlign = nullptr;
    QFrame* frameBottomCenterAlignment = nullptr;
    QVBoxLayout* verticalLayoutBottomCenterAlignment = nullptr;
    QLabel* labelBottomCenterAlignmentTitle = nullptr;
    QLabel* labelBottomCenterAlignmentDescription = nullptr;
    QPushButton* btnCenterAlignBottom = nullptr;
    QLabel* labelBottomCenterAlignmentPrompt = nullptr;
    QFrame* frameTopReferenceDisplay = nullptr;
    QVBoxLayout* verticalLayoutTopReferenceDisplay = nullptr;
    QLabel* labelTopReferenceDisplayTitle = nullptr;
    QLabel* labelTopReferenceDisplayDescription = nullptr;
    QHBoxLayout* horizontalLayoutShowTopReference = nullptr;
    QCheckBox* chkShowTopReference = nullptr;
    QLabel* labelShowTopReference = nullptr;
    QFrame* frameRegistrationPins = nullptr;
    QVBoxLayout* verticalLayoutRegistrationPins = nullptr;
    QLabel* labelRegistrationPinsTitle = nullptr;
    QLabel* labelPinDescription = nullptr;
    QHBoxLayout* horizontalLayoutRegistrationPinEnable = nullptr;
    QCheckBox* chkSwitchRegistrationPins = nullptr;
    // A separate label from labelDiameter below, despite the similar name, so a text or visibility
    // change has to pick the right one.
    QLabel* labelRegistrationPinDiameter = nullptr;
    QWidget* widgetRegistrationPinControls = nullptr;
    QVBoxLayout* verticalLayoutRegistrationPinControls = nullptr;
    QLabel* labelDiameter = nullptr;
    // Kept as its own type, not as PCBMillimeterInput: through this pointer setValue resolves to
    // the version that also rewrites the shown text, and isUserEdited can be reached.
    PCBRegistrationPinDiameterSpinBox* doubleSpinBoxDiameter = nullptr;
    QGridLayout* gridLayoutPins = nullptr;
    QLabel* labelOffsetX = nullptr;
    PCBMillimeterInput* doubleSpinBoxOffsetX = nullptr;
    QLabel* labelOffsetY = nullptr;
    PCBMillimeterInput* doubleSpinBoxOffsetY = nullptr;
    QPushButton* btnPickRegistrationPinPosition = nullptr;
};
