#pragma once
// A square 56 × 56 menu button with an icon above a caption; its look
// follows the dynamic property "state" through the style sheet.

#include <QPushButton>

class MenuIconButton : public QPushButton
{
    Q_OBJECT
public:
    explicit MenuIconButton(QWidget* parent = nullptr);
    ~MenuIconButton() override;

    void setPixMap(QString path);
    // The caption below the icon; the button's own text stays empty.
    void setText(QString text);
    QString getText() const;

private:
    void __setState(const QString& state);

    struct Form;
    Form* ui = nullptr;
};
