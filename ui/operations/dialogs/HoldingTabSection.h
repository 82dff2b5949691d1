#pragma once
// The "Tab Strategy" section of the contour dialogs: no tabs, automatic
// tabs along the contours ("Generate"), or tabs placed by clicking on the
// contours in the view ("Add" / "Exit Add"), with the fold button and its
// one-line summary. The tabs themselves are made, changed, shown and hidden
// by the facade the section is handed; the section hands it a copy of the
// operation's tab list and stores the result back after each call.
//
// The mode is a member state, and the add button's caption is drawn from
// it, so a language change never loses it. While adding, the add-tab cursor
// is the application's override cursor, held by one guard: Exit Add,
// Calculate (leaveAdding), the dialog's close and the section's destruction
// all give it back and leave the scene's add-tab mode.

#include "ui/operations/dialogs/HeldOverrideCursor.h"

#include <QObject>
#include <QString>

#include <functional>
#include <vector>

class CusComboBox;
class Interaction;
class LockerButton;
class Mesh;
class Paths;
class QLabel;
class QPushButton;
class QRadioButton;
class QWidget;
class UnitDoubleSpinBox;

class HoldingTabSection : public QObject
{
    Q_OBJECT
public:
    enum class Mode { None, Automatic, PlacingIdle, Adding };

    // The section's widgets on the dialog's form.
    struct Widgets
    {
        LockerButton* fold = nullptr;
        QLabel* summary = nullptr;
        QWidget* body = nullptr;
        QRadioButton* none = nullptr;
        QRadioButton* automatic = nullptr;
        QRadioButton* custom = nullptr;
        QLabel* shapeLabel = nullptr;
        CusComboBox* shape = nullptr;
        QLabel* widthLabel = nullptr;
        UnitDoubleSpinBox* width = nullptr;
        QLabel* heightLabel = nullptr;
        UnitDoubleSpinBox* height = nullptr;
        QLabel* layoutLabel = nullptr;
        CusComboBox* layout = nullptr;
        QLabel* distanceLabel = nullptr;
        UnitDoubleSpinBox* distance = nullptr;
        QLabel* countLabel = nullptr;
        UnitDoubleSpinBox* count = nullptr;
        QPushButton* add = nullptr;
        QPushButton* clear = nullptr;
    };
    // The operation whose tabs the scene shows, or null (none, or the
    // kind's defaults, which own no meshes).
    using Operation = std::function<Paths*()>;
    // The contours "Generate" places automatic tabs on.
    using Contours = std::function<std::vector<Mesh*>(Paths&)>;

    // `context` is the dialog's translation context; the tabs are placed
    // through `facade`, the facade of the dialog's page.
    HoldingTabSection(const Widgets& widgets, const char* context, Operation operation,
                      Interaction& facade, QObject* parent = nullptr);
    // Leaves the scene's add-tab mode when it is on.
    ~HoldingTabSection() override;

    // The fixed start: no tabs, triangle, distance 30, width 5, thickness 1;
    // `refuseNegatives` bans negative widths, thicknesses and counts.
    void reset(bool refuseNegatives);
    // The operation's tab record into the widgets; automatic tabs of an
    // operation in the scene that has none are placed now, hidden.
    void load(Paths& operation);
    // The widgets into the operation's tab record; with no tabs chosen the
    // operation's tabs go too.
    void store(Paths& operation);
    // Ends the add-tab mode (Calculate, close): back to placing idle.
    void leaveAdding();
    // Shows or hides the operation's tab meshes.
    void showTabs(bool show);
    // After the form's texts were set again: the caption from the mode and
    // the summary as it was.
    void retranslate(const QString& summaryBefore);

    // Hides the whole section (fold button, summary and body), or shows it
    // again in the fold state it had; the summary text stays.
    void setSectionShown(bool shown);

    // How a form's dialog differs from the 2D contour's: loading automatic
    // tabs also takes their layout; the contours "Generate" works on (by
    // default the operation's selected meshes); "Add" leaves the selection
    // as it is instead of making the operation's contours the selection.
    void setLoadsLayout(bool loads) { loadsLayout = loads; }
    void setAutomaticContours(Contours contours) { automaticContours = std::move(contours); }
    void setKeepsSelectionForAdding(bool keeps) { keepsSelection = keeps; }

    Mode mode() const { return m_mode; }
    QString summaryText() const;

    // The section's widgets of a contour dialog's form (the same object
    // names on every form that has the section), but for the distance
    // label and the count row, whose names differ between the 2D and 3D
    // forms.
    template <class Form> static Widgets commonOf(Form& ui)
    {
        Widgets w;
        w.fold = ui.pushButton_fold_tab;
        w.summary = ui.label_tip_tab;
        w.body = ui.widget_6;
        w.none = ui.radioButton_none;
        w.automatic = ui.radioButton_default;
        w.custom = ui.radioButton_custom;
        w.shapeLabel = ui.label_tabs_shape;
        w.shape = ui.comboBox_tabs_shape;
        w.widthLabel = ui.label_tabs_width;
        w.width = ui.lineEdit_tabs_width;
        w.heightLabel = ui.label_tabs_height;
        w.height = ui.lineEdit_tabs_height;
        w.layoutLabel = ui.label_tabs_distance;
        w.layout = ui.comboBox_tab;
        w.distance = ui.lineEdit_tabs_distance;
        w.add = ui.pushButton_add_tab;
        w.clear = ui.pushButton_delete_tab;
        return w;
    }
    // The 2D contour form's names.
    template <class Form> static Widgets of(Form& ui)
    {
        Widgets w = commonOf(ui);
        w.distanceLabel = ui.label_99;
        w.countLabel = ui.label_93;
        w.count = ui.lineEdit_nums;
        return w;
    }

private:
    QString translated(const char* text) const;
    void setMode(Mode mode);
    void noTabChosen();
    void automaticChosen();
    void customChosen();
    void updateLayoutRows();
    void toggleFold();
    void addPressed();
    void clearPressed();
    void sizeChanged(const QString& text);
    void rebuildPlacedTabs();
    void showSummary();
    void exitAdding();
    void setModesEnabled(bool enabled);
    bool expanded() const;

    Widgets w;
    const char* context;
    Operation operation;
    Interaction& facade;
    Mode m_mode = Mode::None;
    bool loadsLayout = false;
    bool keepsSelection = false;
    Contours automaticContours;
    HeldOverrideCursor cursor;
};
