#pragma once
// The laser image dialog: of the shared panels only the title strip, whose
// text is the operation's whole name. Its own form adjusts the engraved
// picture live (brightness, contrast, gamma: undoable scene commands on the
// image, not stored in the operation) and holds the raster strategy that
// Calculate stores: speed, power, direction, bidirectional scan, and the
// line interval with its DPI twin.
//
// The image-attribute notices of the scene hub (sent when an image command
// runs, is undone or redone) set the adjustment fields back, quietly: the
// subscription lives exactly as long as the dialog, since the Design page
// deletes a dialog when it needs one of another kind, and a notice arriving
// inside the dialog's own apply changes nothing.

#include "ui/operations/BasePathWgt.h"

#include <boost/signals2/connection.hpp>

#include <memory>

class Interaction;
class LaserImagePath;
struct Image_Attr;
class QShowEvent;

namespace Ui {
class LaserImagePathWgt;
}

class LaserImagePathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    // Adjusts the operation's images through `facade`, the facade of the
    // page that holds it.
    explicit LaserImagePathWgt(Interaction& facade, QWidget* parent = nullptr);
    ~LaserImagePathWgt() override;

protected:
    void loading(Paths& operation) override;
    void storeKindFields(Paths& operation) override;
    // Every showing starts with Adjust Image folded.
    void showEvent(QShowEvent* event) override;

private:
    LaserImagePath* laserPath() const;
    void loadPath(const LaserImagePath& path);
    void retranslate();
    void connectFields();

    // Each copies the value to its partner control, then applies.
    void brightnessFieldChanged(int value);
    void brightnessSliderChanged(int value);
    void contrastFieldChanged(int value);
    void contrastSliderChanged(int value);
    void gammaFieldChanged(double value);
    void gammaSliderChanged(int value);
    void resetAdjustment();
    // Selects the operation's visible meshes and records one image command
    // with the three fields; warns with `message` when they are not images.
    void applyAdjustment(const QString& message);
    void showImageAttr(const Image_Attr& attr);

    void lineIntervalChanged(double interval);
    void dpiChanged(int dots);
    void toggleAdjustImage();
    void toggleStrategy();
    void showStrategySummary();
    QString strategySummary() const;

    Interaction& facade;
    std::unique_ptr<Ui::LaserImagePathWgt> ui;
    boost::signals2::scoped_connection imageAttrNotices;
};
