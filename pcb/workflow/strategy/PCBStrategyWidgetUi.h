#pragma once
// The fixed widgets of a strategy page, by object name, and the code that
// builds and names them: what a designer form would generate.

class QCheckBox;
class QFrame;
class QHBoxLayout;
class QLabel;
class QScrollArea;
class QVBoxLayout;
class QWidget;

class PCBStrategyWidgetUi
{
public:
    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);

    QVBoxLayout* verticalLayoutRoot = nullptr;
    QLabel* labelTitle = nullptr;
    QLabel* labelDescription = nullptr;
    QLabel* labelClearance = nullptr;
    QLabel* labelOutlineNotice = nullptr;
    QLabel* labelGenerationBlocked = nullptr;
    QFrame* lineSeparator = nullptr;
    QWidget* strategySummaryBar = nullptr;
    QHBoxLayout* horizontalLayoutSummary = nullptr;
    QLabel* labelSummary = nullptr;
    QCheckBox* strategyAllExpand = nullptr;
    QLabel* labelEmpty = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayoutStrategies = nullptr;
};
