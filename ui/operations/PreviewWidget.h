#pragma once
// The simulation preview panel: the six display check boxes and the exit
// button, each reporting its change.

#include <QWidget>

class QCheckBox;
class QPushButton;

class PreviewWidget : public QWidget
{
    Q_OBJECT

public:
    explicit PreviewWidget(QWidget* parent = nullptr);

signals:
    void sigExitPreview();
    void showToolPathChanged(bool on);
    void showMaterialChanged(bool on);
    void showToolChanged(bool on);
    void showTextureChanged(bool on);
    void showSpeedChanged(bool on);
    void onDisplayModelStateChanged(int state);
};
