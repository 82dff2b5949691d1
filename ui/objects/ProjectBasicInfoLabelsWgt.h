#pragma once
// The read-only project summary over the operation list: machine, clamps,
// material and stock size. It shows the texts it is given.

#include <QString>
#include <QWidget>

class ProjectBasicInfoLabelsWgt : public QWidget
{
    Q_OBJECT

public:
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

    explicit ProjectBasicInfoLabelsWgt(QWidget* parent = nullptr) : QWidget(parent) {}

    void setProjectInfo(const QString& machine, const QString& clamps, const QString& material,
                        const QString& materialObject, const QString& materialSpec,
                        const QString& sizes, const bool& isFourAxis, const QString& shape)
    {
        shown = Texts{machine,      clamps, material,   materialObject,
                      materialSpec, sizes,  isFourAxis, shape};
    }
    const Texts& texts() const { return shown; }

signals:
    // The summary's edit button: back to the project panel.
    void sigProjectBasicInfoLabelsWgtBack();

private:
    Texts shown;
};
