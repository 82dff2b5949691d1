#pragma once
// The material library dialog. Without a database there is nothing to edit
// yet; the dialog already reports a change of library data when it closes
// (sigDataBaseChanged), so its owners stay the same once editing arrives.

#include <QDialog>

class MaterialLibDialog : public QDialog
{
    Q_OBJECT

public:
    explicit MaterialLibDialog(QWidget* parent = nullptr);

    // Library data were changed in the dialog; reported when it closes.
    void markDataChanged() { dataChanged = true; }

signals:
    void sigDataBaseChanged();

public slots:
    void done(int result) override;

private:
    bool dataChanged = false;
};
