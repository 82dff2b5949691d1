#pragma once
// The simulation preview panel: the six display check boxes and the exit
// button, each reporting its change.

#include <QWidget>

class QCheckBox;
class QPushButton;

// The six display settings in the panel's order.
struct PreviewParm
{
    bool toolPathLine = false;
    bool material = true;
    bool tool = true;
    bool models = false;
    bool texture = true;
    bool fastSpeed = false;
};

class PreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWidget(QWidget* parent = nullptr);

    // Sets the check boxes: each box that changes reports its change, and
    // the models state is reported in any case, so the receivers start
    // from the panel's state.
    void setWindows(const PreviewParm& parm);

signals:
    void sigExitPreview();
    void showToolPathChanged(bool on);
    void showMaterialChanged(bool on);
    void showToolChanged(bool on);
    void showTextureChanged(bool on);
    void showSpeedChanged(bool on);
    void onDisplayModelStateChanged(int state);

private:
    QCheckBox* boxes[6] = {}; // in PreviewParm's order
};
