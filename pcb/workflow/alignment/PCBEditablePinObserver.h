#pragma once
// Keeps operations that machine the editable registration pins in step
// with them: whenever the pins changed, every operation that selects a pin
// mesh gets its selection rewritten (pins that are momentarily missing
// left out, and back once they exist again), loses its toolpath and has
// its card refreshed for a new preview. A selection the user makes in
// between becomes the new base. Runs each time the event loop is about to
// wait; outside the editable-pin state of its project it only empties its
// maps.

#include "project/ProjectRecord.h"

#include <QObject>
#include <QString>

#include <functional>
#include <map>
#include <string>
#include <vector>

class Interaction;

class PCBEditablePinObserver : public QObject
{
    Q_OBJECT

public:
    // Refreshes the card of one operation in every toolpath list and asks
    // for its preview; the Design page installs it.
    using PathCardRefresh = std::function<void(const QString& operationId)>;

    PCBEditablePinObserver(Interaction* interaction, ProjectRecord project, QObject* parent);

    void setPathCardRefresh(PathCardRefresh refresh) { pathCardRefresh = std::move(refresh); }
    void onAboutToBlock();

    const std::map<std::string, std::vector<std::string>>& baseSelectionMap() const
    {
        return baseSelections;
    }

private:
    Interaction* interaction;
    ProjectRecord projectRecord;
    std::map<std::string, std::vector<std::string>> baseSelections;
    std::map<std::string, std::vector<std::string>> writtenSelections;
    PathCardRefresh pathCardRefresh;
};
