#pragma once
// The Home page's form, built in code with the object names the style
// sheet addresses: the left column (login, create, open, navigation rows)
// and the stack of six pages, page 2 holding the recent-project cards.

class QGridLayout;
class QLabel;
class QPushButton;
class QScrollArea;
class QStackedWidget;
class QWidget;

namespace Ui {

class HomeWidget
{
public:
    QWidget* widget_3 = nullptr;
    QPushButton* btnTxtLoginOrRegister = nullptr;
    QPushButton* btnTxtMainCreatePrj = nullptr;
    QPushButton* btnTxtOpenProject = nullptr;
    QWidget* widget_Latest_Used_Files = nullptr;
    QLabel* label_Latest_Used_Files = nullptr;
    QWidget* widget_Online_Community = nullptr;
    QLabel* label_Online_Community = nullptr;
    QWidget* widget_Usage_Guide = nullptr;
    QLabel* label_widget_Usage_Guide = nullptr;
    QStackedWidget* stackedWidget = nullptr;
    QLabel* label_Latest_Used = nullptr;
    QPushButton* btnTxtClear = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QGridLayout* gridLayout_2 = nullptr;
    QGridLayout* gridLayout = nullptr;

    void setupUi(QWidget* page);
    void retranslateUi(QWidget* page);
};

} // namespace Ui
