#pragma once
// The floating object dialogs of the Design page: move, rotate, scale,
// array, mirror, create, trace and the object list. Their panels are not
// built yet; the page shows, hides and closes them.

#include "FloatingObjectDialog.h"

#include <QList>

class Graphics;

class MoveDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit MoveDlg(QWidget* parent);

public slots:
    // Also leaves centre-to-centre alignment.
    void sltCloseWindow() override;
    void sltUpdateMoveDlgInfo(int mode);

signals:
    void sigCenterToCenter(bool on);
};

class RotateDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit RotateDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("RotateDlg"), parent)
    {
    }
};

class ScaleDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit ScaleDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("ScaleDlg"), parent) {}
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
};

class ObjectDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    explicit ObjectDlg(QWidget* parent) : FloatingObjectDialog(QStringLiteral("ObjectDlg"), parent)
    {
    }

    // --- Project binding, pick mode and the layer list ---
    // Its lists are not built yet: the layer list keeps the ids of the
    // layers it was given, in list order.
    void updateAllItemFromPrj() { ++projectRefreshes; }
    void clearAllModel() { ++modelClears; }
    // The lists pick for a choosing session (true) or act normally.
    void setPickMode(bool on) { pickMode = on; }
    bool isPickMode() const { return pickMode; }
    void clear2DLayer() { layerIds.clear(); }
    // At `index`, or at the end for -1 or an index past it.
    void add2DLayer(Graphics* layer, int index);
    int getItemCounts() const { return layerIds.size(); }
    void updateActiveState() { ++activeStateUpdates; }
    QList<int> layerItemIds() const { return layerIds; }
    int projectRefreshCount() const { return projectRefreshes; }
    int modelClearCount() const { return modelClears; }

signals:
    void sigUpdateLayersOrder();

private:
    QList<int> layerIds;
    bool pickMode = false;
    int projectRefreshes = 0;
    int modelClears = 0;
    int activeStateUpdates = 0;
};
