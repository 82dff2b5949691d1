#pragma once
// The read-only summary of the project's setup over the operation list: the
// stock material and the stock size, with a button back to the setup page.
// The Design page composes every text; this widget only places them.

#include <QString>
#include <QWidget>

namespace Ui {
class ProjectBasicInfoLabelsWgt;
}

class ProjectBasicInfoLabelsWgt : public QWidget
{
    Q_OBJECT

public:
    // The texts last given, as the Design page composed them.
    struct Texts
    {
        QString machine;
        QString clamps;
        QString material;
        QString materialObject;
        QString materialSpec;
        QString sizes;
        bool isFourAxis = false;
        QString shape;
    };

    explicit ProjectBasicInfoLabelsWgt(QWidget* parent = nullptr);
    ~ProjectBasicInfoLabelsWgt() override;

    // The size line takes ", " and the shape when `withShape` is set; the
    // shape's own row stays hidden.
    void setProjectInfo(const QString& machine, const QString& collets, const QString& category,
                        const QString& material, const QString& sizeEntry, const QString& size,
                        const bool& withShape, const QString& shape);
    const Texts& texts() const { return shown; }

signals:
    void sigProjectBasicInfoLabelsWgtBack();

private slots:
    void on_btnImgProInfoLabelsSetUp_clicked();

private:
    void __hideShapeRow();

    Ui::ProjectBasicInfoLabelsWgt* ui = nullptr;
    Texts shown;
};
