#pragma once
// The small help icon of a diagnosis card: hovering it shows its text in a
// dark bubble beside it. Hidden when there is no text.

#include "widgets/BubbleTooltipWidget.h"

#include <QLabel>
#include <QPointer>

class InfoTooltipIcon : public QLabel
{
    Q_OBJECT
public:
    explicit InfoTooltipIcon(const QString& text, QWidget* parent = nullptr);
    ~InfoTooltipIcon() override;

    QString helpText() const { return text; }
    // The bubble once it has been shown, else null.
    BubbleTooltipWidget* bubbleWidget() const { return bubble; }

protected:
    void enterEvent(QEvent* event) override;
    void leaveEvent(QEvent* event) override;
    void hideEvent(QHideEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    void hideBubble();

    QString text;
    QPointer<BubbleTooltipWidget> bubble;
};
