#pragma once
// The base of the foldable operation panels: the folded flag, the binding
// of that flag to an operation (reached by name through the meta-object, so
// that the Design page needs no panel class) and the steps of a title click.
// Each panel draws its own fold state and computes its own height.

#include <QString>
#include <QWidget>

class FoldStatePanel : public QWidget
{
    Q_OBJECT

public:
    explicit FoldStatePanel(QWidget* parent = nullptr);

    // Binds the folded or unfolded state to the operation's id: an id seen
    // before restores its state, a new one unfolds. An empty id or the id
    // already bound changes nothing.
    Q_INVOKABLE void bindFoldPath(QString pathId);
    QString boundFoldPath() const;
    bool isFolded() const { return m_folded; }

protected:
    // Flips the fold, remembers it under the bound id, shows it with
    // updates off and refits the height once more after pending layouts.
    void toggleFold();
    // Runs __updateHeight once more from a zero-delay single shot owned by
    // the panel (dropped with it): some heights settle only after the event.
    void postHeightUpdate();

    virtual void __applyFoldState() {}
    virtual void __updateHeight() {}

    bool m_folded = true;
};
