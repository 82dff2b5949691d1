#pragma once
// The 3D thread dialog: the panels of the 2D thread dialog. Loading an
// operation selects its models and takes the start depth from the tops and
// the end depth from the bottoms of the faces picked on them, each "-" when
// the faces differ. Calculate cuts in direction 2 and copies the cutter's
// thread values into the operation; every way out keeps the values typed
// (when Calculate's checks pass) and returns face picking to whole models. Its texts stay in the
// language it was built in.

#include "geometry/Aabb.h"
#include "ui/operations/BasePathWgt.h"

#include <memory>
#include <vector>

class Interaction;
class PathThreadTypeWidget;

namespace Ui {
class Thread3DPathWgt;
}

class Thread3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    // Works on the scene through `facade`, the facade of the page that
    // holds it.
    explicit Thread3DPathWgt(Interaction& facade, QWidget* parent = nullptr);
    ~Thread3DPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;

    PathThreadTypeWidget* threadPanel() const;

public slots:
    // Start and end depth from the faces' boxes, decided apart; no box
    // changes nothing.
    void receiveMouseMoveMain(std::vector<glm::AABB> r_face_boxes);

protected:
    void storeBeforeToolCommit(Paths& operation) override;
    void storeKindFields(Paths& operation) override;
    void leaving() override;
    void closeEvent(QCloseEvent* event) override;

private:
    Interaction& facade;
    std::unique_ptr<Ui::Thread3DPathWgt> ui;
};
