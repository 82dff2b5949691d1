#pragma once
// The laser vector dialog: of the shared panels only the title strip, whose
// text is the operation's whole name; every laser parameter is a field of
// its own form, stored as it stands by Calculate. The mode chooses "Line"
// or one of the two fills; only the fills show their group, and only
// "Fill" lets the scan angle be edited. Line interval and lines per inch
// convert into each other when the user finishes editing either.

#include "ui/operations/BasePathWgt.h"

#include <memory>

class LaserVectorPath;

namespace Ui {
class LaserVectorPathWgt;
}

class LaserVectorPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit LaserVectorPathWgt(QWidget* parent = nullptr);
    ~LaserVectorPathWgt() override;

protected:
    void loading(Paths& operation) override;
    void storeKindFields(Paths& operation) override;

private:
    void loadPath(const LaserVectorPath& path);
    void showMode(int mode);
    void lineIntervalFinished();
    void linesPerInchFinished();

    std::unique_ptr<Ui::LaserVectorPathWgt> ui;
};
