#pragma once
// The 3D drill dialog: the shared panels and the retract panel below the
// cutter. Loading an operation selects its models and takes the end depth
// from the bottoms of the faces picked on them ("-" when they differ).
// Every way out returns face picking to whole models.

#include "geometry/Aabb.h"
#include "ui/operations/BasePathWgt.h"

#include <memory>
#include <vector>

class Interaction;
class PathRetractStrategyWidget;
class QMouseEvent;

namespace Ui {
class Drill3DPathWgt;
}

class Drill3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    // Works on the scene through `facade`, the facade of the page that
    // holds it.
    explicit Drill3DPathWgt(Interaction& facade, QWidget* parent = nullptr);
    ~Drill3DPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;

    PathRetractStrategyWidget* retractPanel() const;

public slots:
    // The end depth from the faces' boxes; no box changes nothing.
    void receiveMouseMoveMain(std::vector<glm::AABB> r_face_boxes);

protected:
    void storeKindFields(Paths& operation) override;
    void leaving() override;
    void closeEvent(QCloseEvent* event) override;
    // Taken here, so presses never reach the widgets behind the dialog.
    void mousePressEvent(QMouseEvent* event) override;

private:
    Interaction& facade;
    std::unique_ptr<Ui::Drill3DPathWgt> ui;
};
