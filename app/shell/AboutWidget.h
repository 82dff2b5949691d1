#pragma once
// The About dialog: the program's logo, its name and the version line read
// from setting.ini beside the program ("Version/version" and, in brackets,
// "Remark/remark"). The main window runs it modally through ModalSeam.

#include <QDialog>

class QLabel;

class AboutWidget : public QDialog
{
    Q_OBJECT
public:
    explicit AboutWidget(QWidget* parent = nullptr);
    ~AboutWidget() override;

    QString versionText() const { return version; }
    QString remarkText() const { return remark; }

private:
    struct Form;
    Form* ui = nullptr;
    QString version;
    QString remark;
};
