/*
 * Moves the layer and ramping settings between an operation and the two panels, and settles what
 * happens when a choice that rules out a spiral is switched on or off. Loading and storing both
 * take the ramping panel first.
 */
#include "ui/operations/dialogs/ContourDialogSteps.h"

#include "model/Contour2DBasePath.h"
#include "ui/operations/panels/PathLayerStrategyWidget.h"
#include "ui/operations/panels/PathRampingStrategyWidget.h"
#include "widgets/MyMessageBox.h"

void loadContourLayers(PathLayerStrategyWidget& layers, PathRampingStrategyWidget& ramping,
                       Paths& operation)
{
    ramping.getCurrentPathRamping(&operation);
    layers.getCurrentPathLayerStrategy(&operation);
    // Decided last and from the operation's own ramping record, not from the panel. An operation
    // that is no Contour2DBasePath keeps the spiral status the panels gave it.
    if (auto* contour = dynamic_cast<Contour2DBasePath*>(&operation))
        layers.updateSpiralStatus(!contour->getRamping().getUseRamping());
}

void storeContourLayers(PathLayerStrategyWidget& layers, PathRampingStrategyWidget& ramping,
                        Paths& operation)
{
    ramping.setCurrentPathRamping(&operation);
    layers.setCurrentPathLayerStrategy(&operation);
}

bool excludeSpiral(QWidget* parent, PathLayerStrategyWidget& layers, bool checked,
                   bool offerSpiralAgain, const QString& title, const QString& question)
{
    if (!checked) {
        if (offerSpiralAgain)
            layers.updateSpiralStatus(true);
        // Turning a choice off can't be refused, so callers see false only with `checked` true.
        return true;
    }
    // The question appears only while the layers are spiral; with other layers the choice passes
    // unasked. No is the default button.
    if (layers.getSpiralStatus() &&
        MyMessageBox::question(parent, title, question, QMessageBox::Yes | QMessageBox::No,
                               QMessageBox::No) != QMessageBox::Yes)
        return false;
    layers.updateParallelClicked(true);
    return true;
}
