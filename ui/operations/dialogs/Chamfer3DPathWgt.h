#pragma once
// The 3D chamfer dialog: the standard steps, with the tool panel's values
// checked before anything is committed. While it is open the scene shows the
// operation's chosen meshes selected (and, for edges not yet chamfered, the
// models ghosted); closing restores the models, hides the contour meshes and
// returns face picking to whole models; every way out keeps the values
// typed (when Calculate's checks pass). The operation is marked as handed
// back to the list from a successful apply until the user leaves.

#include "geometry/Aabb.h"
#include "ui/operations/BasePathWgt.h"

#include <glm/mat4x4.hpp>

#include <memory>
#include <vector>

class Interaction;
class Mesh;

namespace Ui {
class Chamfer3DPathWgt;
}

class Chamfer3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    // Works on the scene through `facade`, the facade of the page that
    // holds it.
    explicit Chamfer3DPathWgt(Interaction& facade, QWidget* parent = nullptr);
    ~Chamfer3DPathWgt() override;

    void reset() override;

    // The selected STEP models' world boxes (appended to `boxes`) and the
    // edge lines below their chamfer faces: the scene's answer, which the
    // Design page installs on the generator (boundChamferDownLines).
    static std::vector<Mesh*> GetDnLine(std::vector<glm::AABB>& boxes);

public slots:
    // The depths of the meshes the view has selected, into the depth panel's
    // texts, with `modelWorld` the current coordinate system's world matrix.
    // Not connected to the view: the user's typed depths stay.
    void receiveMouseMoveMain(std::vector<Mesh*> meshes, glm::mat4 modelWorld);

protected:
    void loading(Paths& operation) override;
    bool acceptsToolValues() override;
    void applied(int result) override;
    void leaving() override;
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    // The chosen meshes shown and selected.
    void showChosenMeshes();

    Interaction& facade;
    std::unique_ptr<Ui::Chamfer3DPathWgt> ui;
};
