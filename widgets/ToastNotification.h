#pragma once
// The pop-up notice: a frameless window above all others, 50 pixels inside
// the bottom-right edges of the primary screen's available area, with an
// icon for its kind, a plain text and one link. It closes itself after its
// close delay (ten seconds) and is deleted when it closes. Activating the
// link only emits linkClicked; the owner decides what to open.

#include "widgets/MessageType.h"

#include <QPoint>
#include <QTimer>
#include <QWidget>

class QLabel;
class QPushButton;

class ToastNotification : public QWidget
{
    Q_OBJECT
public:
    static constexpr int kCloseDelayMs = 10000;

    ToastNotification(MessageType type, const QString& content, const QString& linkUrl,
                      const QString& linkText, QWidget* parent = nullptr);

    // Places, shows and arms the toast.
    void showNotification();
    void toggleExpand();
    void updateContentDisplay();

    // Tests shorten the wait instead of sleeping through it; set before
    // showNotification.
    void setCloseDelay(int milliseconds) { closeDelayMs = milliseconds; }
    const QTimer& closeTimer() const { return timer; }

signals:
    void linkClicked(const QString& link);

public slots:
    void onTimeout();
    void onTitleCloseClicked();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void setupUI();

    MessageType kind;
    QString contentText;
    QString linkAddress;
    QString linkLabelText;
    QTimer timer;
    QLabel* titleLabel = nullptr;
    QPushButton* titleCloseButton = nullptr;
    QLabel* iconLabel = nullptr;
    QLabel* contentLabel = nullptr;
    QLabel* linkLabel = nullptr;
    QWidget* headerWidget = nullptr;
    bool expanded = false;
    QPoint shownAt;
    int shownHeight = 0;
    int closeDelayMs = kCloseDelayMs;
};
