#pragma once
// The contract of every selection popup that a choose-objects button opens:
// the button binds the operation, hands over the current choice, shows and
// starts the popup, forwards the live scene selection, finishes it from
// outside and asks whether a clicked widget lies inside it. The popup runs
// its sessions with choose-objects buttons of its own and reports through
// the signals below; all connections are direct, so the orders in which a
// popup emits are part of the contract.

#include <QWidget>

#include <string>
#include <vector>

class Paths;

class SelectObjectPopupBase : public QWidget
{
    Q_OBJECT

public:
    explicit SelectObjectPopupBase(QWidget* parent = nullptr) : QWidget(parent) {}

public slots:
    // Binds the operation (not owned; may be null) and shows its choice.
    virtual void setPathInfo(Paths* path) = 0;
    // bEnd false: the live selection of the running session; true: a
    // finished choice to display.
    virtual void setChooseObjList(const std::vector<std::string>& lstObjID, const int& nCount,
                                  const bool& bEnd) = 0;
    // Shows the popup; with `start` it also begins its own session.
    virtual void showAndStart(bool start) = 0;
    // Ends the open popup from outside: commits or cancels, hides it and
    // reports through sigChooseFinished.
    virtual void forceFinish() = 0;
    virtual bool isOpen() const = 0;
    // `w` is the popup itself or one of its descendants.
    virtual bool containsWidget(const QWidget* w) const = 0;

signals:
    // `widget` is the embedded button that is to receive the selection.
    void sigStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType = 0);
    void sigEndChooseObj(bool bContour = false);
    void sigClearChooseObj();
    // The final ids and their count; an empty list and 0 for a cancel.
    void sigChooseFinished(std::vector<std::string> lstObjID, int nCount);
    void sigGenerateContour();
    void sigClearContour();
    void sigCloseChooseDlg();
};
