#pragma once
// The slide-in card under a value field of the control panel: a frameless,
// translucent tool window that grows down from zero height when opened and
// shrinks back before it hides. Escape, or the card losing activation (the
// user clicking elsewhere), closes it the same way. Every close ends with
// accept(), so finished(Accepted) follows sigDrawerClosed.

#include <QDialog>
#include <QPoint>

class DrawerDialogBase : public QDialog
{
    Q_OBJECT
    Q_PROPERTY(int drawerHeight READ drawerHeight WRITE setDrawerHeight)

public:
    static constexpr int kOpenMs = 200;
    static constexpr int kCloseMs = 200;
    // Below this height the card is not painted at all.
    static constexpr int kMinPaintHeight = 10;

    explicit DrawerDialogBase(QWidget* parent);

    // Measures the popup's full height once its content is final.
    void initDrawerHeight();
    int drawerHeight() const { return height(); }
    // Keeps the top edge where the drawer opened while the height changes.
    void setDrawerHeight(int h);
    void openDrawer(const QPoint& pos);
    void closeDrawer();

    int measuredDrawerHeight() const { return m_drawerHeight; }
    bool isClosing() const { return m_closing; }
    QPoint openPosition() const { return m_openPos; }

signals:
    void sigDrawerClosed();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void paintEvent(QPaintEvent* event) override;
    void changeEvent(QEvent* event) override;
    // The soft shadow every popup casts into the card's transparent margin.
    void setCardShadow();

private:
    bool m_closing = false;
    bool m_activeSinceOpen = false;
    int m_drawerHeight = 0;
    QPoint m_openPos;
};
