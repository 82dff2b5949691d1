#pragma once
// The stock, machine and material panel: the setup page of a guided scheme
// and the project panel of custom mode. Its inputs are not built yet; it
// keeps the layout state and file filter it is given and counts refreshes.

#include "widgets/DragFileType.h"

#include "project/StockShapeType.h"

#include <QStringList>
#include <QWidget>

class ProjectBasicInfoWidget : public QWidget
{
    Q_OBJECT

public:
    explicit ProjectBasicInfoWidget(QWidget* parent = nullptr) : QWidget(parent) {}

    // Refreshes the panel from the project.
    void updateUIInfo() { ++refreshes; }
    void setEmbeddedMode(bool on) { embedded = on; }
    void expandWidget(const bool& expand) { expanded = expand; }
    void refreshMaterialComboBoxes(bool keepSelection)
    {
        Q_UNUSED(keepSelection);
        ++materialRefreshes;
    }
    // The file kinds its drop area accepts.
    void setFilter(DragFileType kind) { filter = kind; }

    int refreshCount() const { return refreshes; }
    int materialRefreshCount() const { return materialRefreshes; }
    bool isEmbedded() const { return embedded; }
    bool isExpanded() const { return expanded; }
    DragFileType dropFilter() const { return filter; }

signals:
    // The stock's length, width, height and diameter (mm) and its shape.
    void sigStockSizeChanged(double length, double width, double height, double diameter,
                             StockShapeType shape);
    void sigcloseBtnCheckable(QString dialogName);
    void sigSetAnchorMode(int mode);
    void sig3DReliefSchemeAlign();
    void sigAutoscale();
    void sigFilterStrings(QStringList filters);

private:
    int refreshes = 0;
    int materialRefreshes = 0;
    bool embedded = true;
    bool expanded = false;
    DragFileType filter = AllFiles;
};
