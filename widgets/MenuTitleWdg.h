#pragma once
// The title bar at the top of menu dialogs and settings panels: a title,
// a close button and a one-pixel line below, always 48 pixels high. It
// closes nothing itself; the embedding dialog reacts to sigCloseWindow.

#include <QWidget>

class QBoxLayout;
class QHBoxLayout;
class QLabel;
class QPushButton;
class QVBoxLayout;

class MenuTitleWdg : public QWidget
{
    Q_OBJECT
public:
    explicit MenuTitleWdg(QWidget* parent = nullptr);
    ~MenuTitleWdg() override;

    void setWindowTitle(const QString& title);
    QString getWindowTitle() const;
    // Margins of the title row, not of the widget itself.
    void setContentsMargins(int left, int top, int right, int bottom);
    void setClooseBtnVisible(const bool& visible);
    // The title row, into which callers put their own widgets.
    QBoxLayout* getLayout() const;

signals:
    void sigCloseWindow();

private slots:
    void on_btnImgCloseWindow_clicked();

private:
    struct Form;
    Form* ui = nullptr;
};
