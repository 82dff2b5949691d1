#pragma once
// The PCB wizard's controller: the pages of a board project and its
// alignment modes. Its pages are not built yet; the Design page asks it
// whether centre alignment runs and deletes it with the view's context
// current (it will own scene meshes).

#include <QObject>

class Interaction;
class QStackedWidget;
class QWidget;

class PCBWorkflowController : public QObject
{
    Q_OBJECT

public:
    PCBWorkflowController(Interaction* facade, QStackedWidget* schemePages, QWidget* host,
                          QObject* parent = nullptr)
        : QObject(parent), facade(facade), schemePages(schemePages), host(host)
    {
    }

    bool isCenterAlignmentActive() const { return centerAlignment; }
    void cancelCenterAlignment() { centerAlignment = false; }
    // Starts centre alignment (the move dialog's centre button).
    void beginCenterAlignment() { centerAlignment = true; }

private:
    Interaction* facade;
    QStackedWidget* schemePages;
    QWidget* host;
    bool centerAlignment = false;
};
