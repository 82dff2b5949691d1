#pragma once
// The base of every operation dialog, and the eighteen dialogs, one per
// operation kind. Their inputs are not built yet: a dialog holds the
// operation it shows, its tool, depth and safe-position panels, and sends
// the signals the Design page wires.

#include "model/PathType.h"

#include <QWidget>

class Paths;
class PathToolWidget;

class BasePathWgt : public QWidget
{
    Q_OBJECT

public:
    BasePathWgt(PathType type, QWidget* parent = nullptr);

    // Fills the dialog from the operation (null: shows none).
    virtual void setPathInfo(Paths* path);
    virtual PathType getPathType() const { return type; }
    Paths* pathInfo() const { return path; }
    PathToolWidget* toolPanel() const { return toolWidget; }

    // The dialog's buttons, as the user presses them.
    void backToList() { emit sigBackToPathList(path); }
    int apply() { return emit sigApplyPath(path); }

signals:
    void sigBackToPathList(Paths* path);
    // The connected receiver's answer comes back to the dialog: 0 applied.
    int sigApplyPath(Paths* path);
    void sigChangePathName();

private:
    PathType type;
    Paths* path = nullptr;
    PathToolWidget* toolWidget = nullptr;
};

// The dialog of one operation kind.
template <PathType Kind> class OperationDialog : public BasePathWgt
{
public:
    explicit OperationDialog(QWidget* parent = nullptr) : BasePathWgt(Kind, parent) {}
};

using Pocket2DPathWgt = OperationDialog<PathType::Pocket2D>;
using Contour2DPathWgt = OperationDialog<PathType::Contour2D>;
using Drill2DPathWgt = OperationDialog<PathType::Drill2D>;
using LaserImagePathWgt = OperationDialog<PathType::LaserImage>;
using LaserVectorPathWgt = OperationDialog<PathType::LaserVector>;
using VCarvePathWgt = OperationDialog<PathType::VCarve>;
using ReliefPathWgt = OperationDialog<PathType::Relief3D>;
using Pocket3DPathWgt = OperationDialog<PathType::Pocket3D>;
using Contour3DPathWgt = OperationDialog<PathType::Contour3D>;
using Thread2DPathWgt = OperationDialog<PathType::Thread2D>;
using Drill3DPathWgt = OperationDialog<PathType::Drill3D>;
using RotationReliefPathWgt = OperationDialog<PathType::RotationRelief>;
using Thread3DPathWgt = OperationDialog<PathType::Thread3D>;
using Chamfer2DPathWgt = OperationDialog<PathType::Chamfer2D>;
using Chamfer3DPathWgt = OperationDialog<PathType::Chamfer3D>;
using Relief4AxisPathWgt = OperationDialog<PathType::Rotation4D>;
using VToolPathWgt = OperationDialog<PathType::VTool>;
using TangentialCutPathWgt = OperationDialog<PathType::TangentialCut>;
