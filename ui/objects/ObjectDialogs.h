#pragma once
// The floating object dialogs of the Design page: move, rotate, scale,
// array, mirror, create, trace and the object list (ObjectDlg.h). Their
// panels are not built yet: each keeps what the page shows in it and sends
// the requests the page reacts to.

#include "ui/objects/FloatingObjectDialog.h"
#include "ui/objects/ObjectDlg.h"

#include <array>
#include <string>
#include <vector>

class MoveDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit MoveDlg(QWidget* parent);

    // The anchor position shown (work coordinates).
    void setObjPos(const float& x, const float& y, const float& z);
    std::array<float, 3> objPos() const { return pos; }
    // The anchor choice shown (level * 5 + position).
    void setAnchorMode(int mode) { anchor = mode; }
    int anchorMode() const { return anchor; }
    // Whether the moved objects are flat (no Z input).
    void setCurObjType(const bool& is2D) { flat = is2D; }
    bool isCurObj2D() const { return flat; }
    bool isCenterToCenter() const { return centerToCenter; }
    // The step of a centre-to-centre alignment last shown (0 none, 1 the
    // first pick made, 2 done).
    int centerToCenterStep() const { return infoStep; }

    // Switches centre-to-centre alignment on, or off when it is on.
    Q_INVOKABLE void on_btnAlignCenter_clicked();

public slots:
    // Also leaves centre-to-centre alignment.
    void sltCloseWindow() override;
    void sltUpdateMoveDlgInfo(int mode);

signals:
    void sigCenterToCenter(bool on);
    void sigSetAnchorMode(int mode);
    void sigAlignStock();
    void sigMoveObj(float x, float y, float z);

private:
    std::array<float, 3> pos{};
    int anchor = 0;
    bool flat = false;
    bool centerToCenter = false;
    int infoStep = 0;
};

class RotateDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit RotateDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("RotateDlg"), parent)
    {
    }

    // The current orientation shown, degrees about X, Y and Z.
    void setAbsoluteAngle(float x, float y, float z) { angles = {x, y, z}; }
    std::array<float, 3> absoluteAngle() const { return angles; }
    // Empties the typed turns.
    void resetRelativeInputs() { relative = {}; }
    std::array<float, 3> relativeInputs() const { return relative; }
    void setRelativeInputs(float x, float y, float z) { relative = {x, y, z}; }
    void setCurObjType(const bool& is2D) { flat = is2D; }
    bool isCurObj2D() const { return flat; }

signals:
    void sigRotateDelta(float x, float y, float z);
    void sigResetOrientation();

private:
    std::array<float, 3> angles{};
    std::array<float, 3> relative{};
    bool flat = false;
};

class ScaleDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit ScaleDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("ScaleDlg"), parent) {}

    // The selection's length, width and height shown.
    void setObjSize(const float& length, const float& width, const float& height)
    {
        size = {length, width, height};
    }
    std::array<float, 3> objSize() const { return size; }
    // Enables the inputs.
    void setHasSelection(bool has) { selection = has; }
    bool hasSelection() const { return selection; }
    void setCurObjType(const bool& is2D) { flat = is2D; }
    bool isCurObj2D() const { return flat; }

signals:
    void sigScaleObj(float length, float width, float height);

private:
    std::array<float, 3> size{};
    bool selection = false;
    bool flat = false;
};

class ArrayDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit ArrayDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("ArrayDlg"), parent) {}
};

class MirrorDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit MirrorDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("MirrorDlg"), parent)
    {
    }
};

class CreateDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit CreateDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("CreateDlg"), parent)
    {
    }
};

class TraceDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit TraceDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("TraceDlg"), parent) {}

    // Prepares tracing of these image meshes.
    void showForImage(const std::vector<std::string>& ids)
    {
        imageIds = ids;
        forModels = false;
    }
    // Prepares tracing of the selected 3D models.
    void showFor3D()
    {
        imageIds.clear();
        forModels = true;
    }
    const std::vector<std::string>& tracedImageIds() const { return imageIds; }
    bool isForModels() const { return forModels; }

private:
    std::vector<std::string> imageIds;
    bool forModels = false;
};
