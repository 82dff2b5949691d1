#pragma once
// The Design page's trace panel, with two pages. "Trace Image" turns the
// selected raster images into outlines: a cut-off and a threshold (the band
// of gray levels traced), a smoothness and an optimisation, each change
// drawing a preview in magenta through Interaction; "OK" makes the outlines
// final and deletes or hides the images, "Cancel" and the title bar remove
// the preview. "Trace" turns the selected 3D models into outline contours of
// a drawing layer, picking whole models or single STEP faces while open.
//
// A slider dragged while it has the focus is "held": its input follows it
// but the preview waits for the release. The hold ends at every release,
// also when the focus went elsewhere during the drag.

#include "ui/objects/FloatingObjectDialog.h"

#include <QColor>

#include <string>
#include <vector>

class QSlider;

class Interaction;

namespace Ui {
class TraceDlg;
}

class TraceDlg : public FloatingObjectDialog
{
    Q_OBJECT

public:
    // Works through `facade`, the facade of the page that holds it.
    TraceDlg(Interaction* facade, QWidget* parent);
    ~TraceDlg() override;

    // The image page for these image meshes (scene ids), with a first
    // preview at cut-off 0 and threshold 128.
    void showForImage(const std::vector<std::string>& ids);
    // The 3D page, picking whole models.
    void showFor3D();
    const std::vector<std::string>& tracedImageIds() const { return m_lstImageIds; }

public slots:
    // Undoes what the open page started, then tells the menu and hides.
    void sltCloseWindow() override;
    void slt_spinBox_cutOffValue_Changed(int value);
    void slt_spinBox_thresholdValue_Changed(int value);
    void slt_horizontalSlider_cutOff_sliderReleased();
    void slt_horizontalSlider_threshold_sliderReleased();
    void slt_doubleSpin_Smoothness_Changed(double value);
    void slt_doubleSpin_Optimize_Changed(double value);
    void on_pushButton_ok_clicked();
    void on_pushButton_cancel_clicked();
    void on_pushButton_ok_3D_clicked();
    void on_pushButton_cancel_3D_clicked();
    void on_radioButton_model_toggled(bool checked);
    void on_radioButton_face_toggled(bool checked);

signals:
    // A trace was committed.
    void sigupdateImageTraceMesh();

private:
    void __InitUi();
    void __setupConnections();
    void __setInitValue();
    void __updateSelectedMeshes();
    // A gray level changed: keeps the cut-off below the threshold, then
    // recomputes the preview.
    void __grayLevelChanged();
    void __sliderReleased(QSlider* slider, bool& held);
    void __preview();
    void __finish();
    void __leave3DPage();

    Interaction* facade;
    Ui::TraceDlg* ui;
    QColor m_traceColour;
    bool m_bFirstTrace = false;
    std::vector<std::string> m_lstImageIds;
    bool m_bCutOffHeld = false;
    bool m_bThresholdHeld = false;
};
