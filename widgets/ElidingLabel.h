#pragma once
// A one-line label that gives way first when its row runs short: it shows
// a text too wide for it cut at the end with "…" and offers the whole text
// as its tool tip. text() stays the whole text (only the painting differs),
// and its size hint asks for the whole text, so it shows whole again as
// soon as there is room.

#include <QLabel>

class ElidingLabel : public QLabel
{
    Q_OBJECT

public:
    explicit ElidingLabel(QWidget* parent = nullptr);

    // What the label shows now: the text, or its elided form.
    QString shownText() const;
    bool isElided() const { return shownText() != text(); }

    QSize minimumSizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;
    bool event(QEvent* event) override;
};
