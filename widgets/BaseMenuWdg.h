#pragma once
// A title bar for menu panels: a title and a close button ("×") that the
// embedding panel connects itself.

#include <QWidget>

class QHBoxLayout;
class QLabel;
class QPushButton;

class BaseMenuWdg : public QWidget
{
    Q_OBJECT
public:
    explicit BaseMenuWdg(QWidget* parent = nullptr);
    ~BaseMenuWdg() override;

    void setTitle(const QString& title);

private:
    struct Form;
    Form* ui = nullptr;
};
