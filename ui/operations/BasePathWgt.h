#pragma once
// The base of every operation dialog, and the eighteen dialogs, one per
// operation kind. A dialog shows its operation's name in the title strip,
// loads the operation's depth, safe position and cutters into their panels,
// renames the operation from the title strip, and on "btnMainCalculate"
// checks what it is about to write, writes it and asks the page to apply
// the operation. Each dialog is a class of its own, so that the panels' fold
// memory keys on its class name.

#include "model/PathType.h"

#include <QDialog>
#include <QStringList>

#include <string>

class Paths;
class PathDepthWidget;
class PathSafePositionWidget;
class PathTitleWidget;
class PathToolWidget;
class QCloseEvent;
class QKeyEvent;
class QPushButton;

class BasePathWgt : public QDialog
{
    Q_OBJECT

public:
    BasePathWgt(PathType type, QWidget* parent = nullptr);

    // Null drops the held operation. An operation of the class this dialog
    // edits is loaded. One of the dialog's kind but of a class it cannot edit
    // drops the held operation too (Calculate then would rewrite the wrong
    // one); any other operation is ignored.
    virtual void setPathInfo(Paths* path);
    virtual PathType getPathType() const { return type; }
    Paths* getPathInfo() const { return path; }
    Paths* pathInfo() const { return path; }
    PathToolWidget* toolPanel() const { return toolWidget; }
    PathDepthWidget* depthPanel() const { return depthWidget; }
    PathSafePositionWidget* safePositionPanel() const { return safeWidget; }

    // The operation shown, back to the page (the title strip's back button
    // leaves for the list instead, with no operation).
    void backToList() { emit sigBackToPathList(path); }
    int apply() { return emit sigApplyPath(path); }

    // Escape handled by QDialog itself (when no Close shortcut took the key)
    // leaves as the Close button does, so the page never keeps an empty area.
    void reject() override;

    // The panels' entry findings and the machine's findings of the values
    // about to be written; empty when the operation may be calculated.
    QStringList applyFindings() const;

signals:
    void sigBackToPathList(Paths* path);
    // The connected receiver's answer comes back to the dialog: 0 applied;
    // unconnected it is 0.
    int sigApplyPath(Paths* path);
    // The operation's uuid and its new full name.
    void sigChangePathName(std::string id, QString name);

protected:
    // Whether `operation` is of the class this dialog edits.
    virtual bool canEdit(const Paths& operation) const;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    // The title panel's text before any operation is loaded.
    void showKindTitle(const QString& title);
    // Kind hooks of the apply and leave steps: a refusal before anything
    // is committed, the page's answer, and the start of every way out.
    virtual bool acceptsToolValues() { return true; }
    // The kind's own fields, stored after depth and safe position.
    virtual void storeKindFields(Paths& /*operation*/) {}
    virtual void applied(int /*result*/) {}
    virtual void leaving() {}

private:
    void __calculate();
    bool checkBeforeApply();
    void sltPathNameChanged(const QString& title);
    void sltReturnPathList();
    void __load();

    PathType type;
    Paths* path = nullptr;
    PathTitleWidget* titleWidget = nullptr;
    PathToolWidget* toolWidget = nullptr;
    PathDepthWidget* depthWidget = nullptr;
    PathSafePositionWidget* safeWidget = nullptr;
    QPushButton* calculateButton = nullptr;
    QPushButton* closeButton = nullptr;
};

// The dialogs of the operation kinds still sharing the standard steps
// unchanged; the chamfer and laser dialogs have headers of their own
// (dialogs/).
class Pocket2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Pocket2DPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Pocket2D, parent) {}
};
class Contour2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Contour2DPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Contour2D, parent)
    {
    }
};
class Drill2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Drill2DPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Drill2D, parent) {}
};
class VCarvePathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit VCarvePathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::VCarve, parent) {}
};
class ReliefPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit ReliefPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Relief3D, parent) {}
};
class Pocket3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Pocket3DPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Pocket3D, parent) {}
};
class Contour3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Contour3DPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Contour3D, parent)
    {
    }
};
class Thread2DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Thread2DPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Thread2D, parent) {}
};
class Drill3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Drill3DPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Drill3D, parent) {}
};
class RotationReliefPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit RotationReliefPathWgt(QWidget* parent = nullptr)
        : BasePathWgt(PathType::RotationRelief, parent)
    {
    }
};
class Thread3DPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Thread3DPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::Thread3D, parent) {}
};
class Relief4AxisPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit Relief4AxisPathWgt(QWidget* parent = nullptr)
        : BasePathWgt(PathType::Rotation4D, parent)
    {
    }
};
class VToolPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit VToolPathWgt(QWidget* parent = nullptr) : BasePathWgt(PathType::VTool, parent) {}
};
class TangentialCutPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit TangentialCutPathWgt(QWidget* parent = nullptr)
        : BasePathWgt(PathType::TangentialCut, parent)
    {
    }
};
