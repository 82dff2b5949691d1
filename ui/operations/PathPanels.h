#pragma once
// The parameter panels the operation dialogs are built from. Their inputs
// are not built yet; each panel can bind its fold state to an operation
// (called by name through the meta-object, so that the Design page needs
// no panel class), and the tool panel tells when a tool number changed.

#include <QString>
#include <QWidget>

class FoldStatePanel : public QWidget
{
    Q_OBJECT

public:
    explicit FoldStatePanel(QWidget* parent = nullptr) : QWidget(parent) {}

    // Binds the panel's folded or unfolded state to the operation's id.
    Q_INVOKABLE void bindFoldPath(QString pathId) { foldPathId = pathId; }
    QString boundFoldPath() const { return foldPathId; }

private:
    QString foldPathId;
};

class PathDepthWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;
};

class PathLayerStrategyWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;
};

class PathRampingStrategyWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;
};

class PathRetractStrategyWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;
};

class PathSafePositionWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;
};

class PathStrategyWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;
};

class PathThreadTypeWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;
};

class PathToolWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;

signals:
    void sigToolNumberChanged();
};
