/*
 * Builds the card panels that edit depths and keeps the Z-travel finding beside them current.
 * Filling shows the bound operation's depths; finishing an edit reads the field, compares the
 * number with the stored one and writes and reports only a difference. The 2D panels share one
 * write routine that hands a changed copy of the depth record back to the operation, while the 3D
 * chamfer panel changes the operation's record directly. The finding is worked out from the stored
 * operation, so it has to be refreshed after the write, not before.
 */
#include "ui/operations/list/CardDepthPanels.h"

#include "model/Chamfer3DPath.h"
#include "model/Depth.h"
#include "model/Paths.h"
#include "ui/operations/checks/MachineLimits.h"
#include "ui/operations/checks/OperationLimitChecks.h"
#include "ui/operations/list/CardQuickValues.h"
#include "widgets/CusComboBox.h"
#include "widgets/UnitDoubleSpinBox.h"

#include <QCoreApplication>
#include <QLabel>
#include <QVBoxLayout>

namespace {

// The Z rule only: the card edits no feed or speed.
QString cardZTravelFinding(const Paths& path)
{
    MachineLimits limits = currentMachineLimits();
    // The limits are a local copy, so zeroing two of them here leaves the machine's settings
    // untouched.
    limits.maxFeedRate = 0.0;
    limits.maxRpm = 0.0;
    // Several findings become one text with a line each; no findings give an empty string, which
    // leaves the field without a check error.
    return checkOperationLimits(path, limits).join(QLatin1Char('\n'));
}

// The finding for what the operation stores, unless the field's own range
// finding shows.
void showZTravelFinding(UnitDoubleSpinBox* field, const Paths* path)
{
    // The old finding goes first, so a null operation or a field with a range error ends up with
    // no Z-travel text at all.
    field->setCheckError(QString());
    if (path && field->rangeError().isEmpty())
        field->setCheckError(cardZTravelFinding(*path));
}

// Shared base of the 2D depth panels. It adds only the write path; the fields, their signals and
// the filling belong to the derived classes.
class DepthFieldsPanel : public CardQuickPanel
{
public:
    using CardQuickPanel::CardQuickPanel;

protected:
    // Stores a copy of the depth record with the field's value, the way
    // the dialogs store theirs.
    void writeDepth(UnitDoubleSpinBox* field, bool start)
    {
        // The operation is asked for on each call because the card rebinds or clears it between
        // loads; null means there is nothing to write to.
        Paths* path = operation();
        double value = 0.0;
        if (!path || !cardLengthValue(field, value))
            return;
        Depth depth = *path->getDepth();
        // Leaving a field without a new number ends here: stored 5.0 and typed 5.000 differ by
        // less than 1e-9, so the operation is not touched and no change is reported.
        if (sameNumber(start ? depth.getStartDepth() : depth.getEndDepth(), value))
            return;
        if (start)
            depth.setStartDepth(value);
        else
            depth.setEndDepth(value);
        // Until this call the edit exists only in the local copy. The report follows it, so
        // whoever handles the hook already finds the new depth in the operation.
        path->setDepth(depth);
        reportChange();
    }
};

// One start depth field. It shows no Z-travel finding, because that finding is attached to end
// depth fields.
class VToolDepthPanel : public DepthFieldsPanel
{
public:
    VToolDepthPanel(const Hooks& hooks, QWidget* parent)
        : DepthFieldsPanel(QStringLiteral("wgtVToolPath"), hooks, parent)
    {
        setFixedHeight(32);
        start = addNumber("dspbStartDepthVToolPath",
                          QCoreApplication::translate("KnifePathDragWdg", "Start Depth"));
        // Gives the field its range and unit before the first fill puts a number in it.
        setUpCardLength(start, QCoreApplication::translate("KnifePathDragWdg", "Start Depth"));
        connect(start, &UnitDoubleSpinBox::editingFinished, this,
                &VToolDepthPanel::on_dspbStartDepthVToolPath_editingFinished);
    }

protected:
    void fill(Paths& path) override { showCardDepth(start, path.getDepth()->getStartDepth()); }

private:
    void on_dspbStartDepthVToolPath_editingFinished() { writeDepth(start, true); }

    UnitDoubleSpinBox* start = nullptr;
};

// Start and end depth for the 2D kinds, with a caption on the end field that depends on the kind
// loaded.
class DepthPanel : public DepthFieldsPanel
{
public:
    DepthPanel(const Hooks& hooks, QWidget* parent)
        : DepthFieldsPanel(QStringLiteral("wgtDepth"), hooks, parent)
    {
        setFixedHeight(70);
        start = addNumber("dspbStartDepth",
                          QCoreApplication::translate("KnifePathDragWdg", "Start Depth"));
        end =
            addNumber("dspbEndDepth", QCoreApplication::translate("KnifePathDragWdg", "End Depth"));
        // addNumber names a row's label "lbl_" plus the field's name, which is how it is found
        // here. The lookup has to come before the rename below, or it would return null.
        endLabel = findChild<QLabel*>(QStringLiteral("lbl_dspbEndDepth"));
        endLabel->setObjectName(QStringLiteral("label_3"));
        setUpCardLength(start, QCoreApplication::translate("KnifePathDragWdg", "Start Depth"));
        setUpCardLength(end, QCoreApplication::translate("KnifePathDragWdg", "End Depth"));
        connect(start, &UnitDoubleSpinBox::editingFinished, this,
                &DepthPanel::on_dspbStartDepth_editingFinished);
        connect(end, &UnitDoubleSpinBox::editingFinished, this,
                &DepthPanel::on_dspbEndDepth_editingFinished);
    }

    // The label follows the kind even where the panel stays hidden.
    void prepareFor(PathType kind) override
    {
        // Both chamfer kinds get the other caption, though the table in CardQuickPanels shows this
        // panel for 13 and not for 14.
        const bool chamfer = kind == PathType(13) || kind == PathType(14);
        const QString caption =
            chamfer ? QCoreApplication::translate("KnifePathDragWdg", "Chamfer Depth")
                    : QCoreApplication::translate("KnifePathDragWdg", "End Depth");
        endLabel->setText(caption);
        // The field carries a label of its own besides the visible one, so both are changed
        // together.
        end->setFieldLabel(caption);
    }

protected:
    void fill(Paths& path) override
    {
        showCardDepth(start, path.getDepth()->getStartDepth());
        showCardDepth(end, path.getDepth()->getEndDepth());
        // Runs after both depths are shown, so an operation that already breaks the limit says so
        // on loading.
        showFinding();
    }

private:
    void on_dspbStartDepth_editingFinished()
    {
        writeDepth(start, true);
        // The check takes the whole operation, so a new start depth also refreshes the finding,
        // which is shown on the end field.
        showFinding();
    }
    void on_dspbEndDepth_editingFinished()
    {
        // Reading the field clears its check error even if the value is then refused or unchanged,
        // so the finding has to be put back afterwards.
        writeDepth(end, false);
        showFinding();
    }
    void showFinding() { showZTravelFinding(end, operation()); }

    UnitDoubleSpinBox* start = nullptr;
    UnitDoubleSpinBox* end = nullptr;
    QLabel* endLabel = nullptr;
};

// Depth and side of a 3D chamfer. The depth shown is the end depth of the record; the start depth
// is neither shown nor changed.
class Chamfer3DPanel : public CardQuickPanel
{
public:
    Chamfer3DPanel(const Hooks& hooks, QWidget* parent)
        : CardQuickPanel(QStringLiteral("wgtChamfer3D"), hooks, parent)
    {
        setFixedHeight(70);
        rows()->setSpacing(6);
        depth = addNumber("chamfer3DDepth",
                          QCoreApplication::translate("KnifePathDragWdg", "Chamfer Depth"));
        setUpCardLength(depth, QCoreApplication::translate("KnifePathDragWdg", "Chamfer Depth"));
        position = addList("chamfer3DPonsition",
                           QCoreApplication::translate("KnifePathDragWdg", "Position"),
                           {QCoreApplication::translate("KnifePathDragWdg", "Outside"),
                            QCoreApplication::translate("KnifePathDragWdg", "Inside")});
        connect(depth, &UnitDoubleSpinBox::editingFinished, this,
                &Chamfer3DPanel::on_chamfer3DDepth_editingFinished);
        connect(position, qOverload<int>(&CusComboBox::currentIndexChanged), this,
                &Chamfer3DPanel::on_chamfer3DPonsition_currentIndexChanged);
    }

protected:
    void fill(Paths& path) override
    {
        // The list entries follow the numbers of ContourPosition, 0 for "Outside" and 1 for
        // "Inside", so the enum value serves as the index.
        if (auto* chamfer = dynamic_cast<Chamfer3DPath*>(&path))
            position->setCurrentIndex(static_cast<int>(chamfer->getContourPosition()));
        showCardDepth(depth, path.getDepth()->getEndDepth());
        showFinding();
    }

private:
    void on_chamfer3DDepth_editingFinished()
    {
        Paths* path = operation();
        double value = 0.0;
        // A refused value leaves with the check error already cleared, so the field's own range
        // finding stands alone.
        if (!path || !cardLengthValue(depth, value))
            return;
        // The operation's own record, changed in place.
        Depth* stored = path->getDepth();
        if (!sameNumber(stored->getEndDepth(), value)) {
            stored->setEndDepth(value);
            reportChange();
        }
        showFinding();
    }
    void on_chamfer3DPonsition_currentIndexChanged(int index)
    {
        auto* chamfer = dynamic_cast<Chamfer3DPath*>(operation());
        // A cleared list reports index -1, which must not reach the cast below. An equal index is
        // what filling the panel produces, and it ends here without a report.
        if (!chamfer || index < 0 || index > 1 ||
            static_cast<int>(chamfer->getContourPosition()) == index)
            return;
        chamfer->setContourPosition(ContourPosition(index));
        reportChange();
    }
    void showFinding() { showZTravelFinding(depth, operation()); }

    UnitDoubleSpinBox* depth = nullptr;
    CusComboBox* position = nullptr;
};

} // namespace

// The parent owns the new panel in the Qt manner, so callers do not delete it themselves.
CardQuickPanel* makeVToolDepthPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new VToolDepthPanel(hooks, parent);
}

CardQuickPanel* makeDepthPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new DepthPanel(hooks, parent);
}

CardQuickPanel* makeChamfer3DPanel(const CardQuickPanel::Hooks& hooks, QWidget* parent)
{
    return new Chamfer3DPanel(hooks, parent);
}
