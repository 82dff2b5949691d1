#pragma once
// The release notes window of the firmware page: frameless and dragged by
// any free spot, a title bar, a read-only text area and a row of buttons.
// "Online Update" starts the firmware download through sigUpdateURL. The
// Download and Updates buttons, the start-up check box and the Controller
// and Firmware buttons exist and are wired by the page but stay hidden.
// Closing only hides the window; the page keeps it and its state.

#include <QDialog>
#include <QPoint>

class MenuTitleWdg;
class QCheckBox;
class QLabel;
class QPlainTextEdit;
class QPushButton;
class TooltipButton;

class ControlUpdateLogDlg : public QDialog
{
    Q_OBJECT
public:
    explicit ControlUpdateLogDlg(QWidget* parent = nullptr);
    ~ControlUpdateLogDlg() override;

    void setBtnUrlUpdateEnabled(bool enabled);
    void setBtnDownloadEnabled(bool enabled);
    void setBtnUpdateEnabled(bool enabled);
    // Appends the text as a new paragraph.
    void setPlainTextEditText(const QString& text);
    // Shows the text from its start.
    void setPlainTextCursor();
    void clear();
    void setLabelTipText(const QString& text);
    // Checks the box for any state but 0; a change reaches sigCheckUpdateStartUp.
    void setCheckBoxStated(int state);
    void setViewControllerToolPot(bool visible);
    void setViewFirmwareToolPot(bool visible);

    QString plainText() const;

signals:
    void sigOpenDownloadPage();
    void sigSelectDownloadFirmware();
    void sigUpdateURL();
    void sigCheckUpdateStartUp(int state);
    void sigControllerClicked();
    void sigFirmwareClicked();
    void sigClosed();

public slots:
    void on_pushButton_UpdateLog_Download_clicked();
    void on_pushButton_UpdateLog_Updates_clicked();
    void on_pushButton_UpdateLog_UrlUpdates_clicked();
    void on_pushButton_UpdateLog_Close_clicked();
    void sltCloseWindow();

protected:
    void mousePressEvent(QMouseEvent* event) override;
    void mouseReleaseEvent(QMouseEvent* event) override;
    void mouseMoveEvent(QMouseEvent* event) override;

private:
    void buildWidgets();
    void __initUi();

    QPoint dragOffset;
    bool dragging = false;
    MenuTitleWdg* title = nullptr;
    QPlainTextEdit* text = nullptr;
    QLabel* rowTip = nullptr;
    QPushButton* download = nullptr;
    QPushButton* updates = nullptr;
    TooltipButton* urlUpdates = nullptr;
    QPushButton* closeButton = nullptr;
    QCheckBox* startUpCheck = nullptr;
    QLabel* tipLabel = nullptr;
    TooltipButton* controllerButton = nullptr;
    TooltipButton* firmwareButton = nullptr;
};
