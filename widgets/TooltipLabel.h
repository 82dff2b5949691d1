#pragma once
// A label that shortens its text with an ellipsis at the end when the text
// is wider than the label, and then offers the whole text as its tool tip.
// setText stands beside QLabel's own (non-virtual) setter: use it through a
// TooltipLabel.

#include <QLabel>

class TooltipLabel : public QLabel
{
    Q_OBJECT
public:
    explicit TooltipLabel(QWidget* parent = nullptr);
    explicit TooltipLabel(const QString& text, QWidget* parent = nullptr);

    void setText(const QString& text);
    void updateDisplayText();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    QString m_fullText;
};
