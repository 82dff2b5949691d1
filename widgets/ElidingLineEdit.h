#pragma once
// A line edit that, while read-only and without focus, shows a text too
// long for it cut at the end with "…" instead of clipped mid-character.
// text() stays the whole text: only the painting differs.

#include <QLineEdit>

class ElidingLineEdit : public QLineEdit
{
    Q_OBJECT

public:
    explicit ElidingLineEdit(QWidget* parent = nullptr);

    // What the edit shows now: the elided form while it is a label, the
    // text as typed while it is edited.
    QString shownText() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    bool showsAsLabel() const;
    QRect textArea() const;
};
