#pragma once
// The floating object dialogs of the Design page: move, rotate, scale,
// array, mirror, create, trace and the object list. Their panels are not
// built yet; the page shows, hides and closes them.

#include "FloatingObjectDialog.h"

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

signals:
    void sigUpdateLayersOrder();
};
