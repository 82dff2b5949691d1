#pragma once
// The fold/unfold button of collapsible sections: an arrow that points
// down when folded and right otherwise, plus an optional image and text.

#include <QPushButton>

class QLabel;

class LockerButton : public QPushButton
{
    Q_OBJECT
public:
    explicit LockerButton(QWidget* parent = nullptr);

    void SetImageLabel(const QPixmap& pixmap);
    void SetTextLabel(QString text);
    QLabel* GetImageHandle();
    QLabel* GetTextHandle();
    void setIsFold(const bool& fold);

    static const char* const foldedIcon;
    static const char* const unfoldedIcon;

private:
    QLabel* m_imageLabel = nullptr;
    QLabel* m_textLabel = nullptr;
};
