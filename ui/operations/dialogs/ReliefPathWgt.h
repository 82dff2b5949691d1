#pragma once
// The 3D relief dialog: the shared panels with the first cutter and its
// allowances, the strategy and ramping panels, and a rest-machining section
// and direction choice that are built but stay hidden. Every load still
// rebuilds the list of the operations before this one in the active
// coordinate system (lasers left out) and every Calculate stores the
// checked ones as the preceding operations, with rest machining off and
// direction 0. Without an operation Calculate does nothing. Its texts stay
// in the language it was built in.

#include "ui/operations/BasePathWgt.h"

#include <QList>

#include <memory>

class PathRampingStrategyWidget;
class QCheckBox;
class QScrollArea;
class Relief3DPath;

namespace Ui {
class ReliefPathWgt;
}

class ReliefPathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit ReliefPathWgt(QWidget* parent = nullptr);
    ~ReliefPathWgt() override;

    void reset() override;
    void setPathInfo(Paths* path) override;

    PathRampingStrategyWidget* rampingPanel() const;
    // The list of preceding operations built by the last load (null before
    // the first): its "Select All" box, its scroll area and one box per
    // candidate, in list order.
    QCheckBox* selectAllBox() const { return selectAll; }
    QScrollArea* precedingArea() const { return listArea; }
    QList<QCheckBox*> precedingBoxes() const;

protected:
    void storeKindFields(Paths& operation) override;
    bool announcesBeforeClosing(Exit exit) const override { return exit == Exit::BackButton; }

private slots:
    void on_chkSwitchRest_stateChanged(int state);
    void on_pushButton_fold_Rest_clicked();

private:
    void setWindow(Relief3DPath& relief);
    bool restOpen() const;
    void buildPrecedingList(Relief3DPath& relief);
    void sltSelectAllStateChanged(int state);
    void __updateSelectAllState();
    void __updateRestTipLabel();

    std::unique_ptr<Ui::ReliefPathWgt> ui;
    // Owned through wgtPathList and the scroll area.
    QCheckBox* selectAll = nullptr;
    QScrollArea* listArea = nullptr;
    QWidget* listInner = nullptr;
};
