#pragma once
// The page of the four-axis relief scheme: its object chooser and the
// rotary-support switch and sizes. Its inputs are not built yet; it sends
// the signals the Design page wires and keeps what it is told.

#include <QWidget>

#include <string>
#include <vector>

class Relief4DSchemeWgt : public QWidget
{
    Q_OBJECT

public:
    explicit Relief4DSchemeWgt(QWidget* parent = nullptr) : QWidget(parent) {}

    // Refreshes the page from the project.
    void updateSchemeWidget(const bool& fromProject)
    {
        Q_UNUSED(fromProject);
        ++updates;
    }
    void setChooseObjList(const std::vector<std::string>& ids, int count, bool end, bool noButton)
    {
        Q_UNUSED(end);
        Q_UNUSED(noButton);
        objectIds = ids;
        objectCount = count;
    }
    std::vector<std::string> getObjectIDList() const { return objectIds; }
    // Readiness before the scheme generates: a roughing cutter (stated by
    // the page's owner until its cutter list is built) and chosen objects.
    bool hasRoughCutter() const { return roughCutter; }
    void setHasRoughCutter(bool has) { roughCutter = has; }
    bool hasSelectedObjects() const { return !objectIds.empty(); }
    int updateCount() const { return updates; }

signals:
    void sigStartChooseObj(std::vector<std::string> ids, QWidget* widget, int emChooseType);
    void sigEndChooseObj(bool contour);
    // The automatic-support switch or a support size changed.
    void sigUpdateSupport();

private:
    std::vector<std::string> objectIds;
    int objectCount = 0;
    int updates = 0;
    bool roughCutter = true;
};
