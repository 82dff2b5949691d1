#pragma once
// "Select Processing Mode": the application-modal window of large picture
// buttons in which the machining scheme of the chosen files is picked (CNC
// or laser for 2D files, three- or four-axis relief for 3D files). The
// first click after customShow reports the scheme and closes the window;
// later clicks report nothing.
//
// No page creates it yet; it is built whole for a host.

#include "project/SchemeType.h"
#include "ui/schemes/ModeSelectorType.h"

#include <QWidget>

class CustomGridWidget;

class FileMachiningWidget : public QWidget
{
    Q_OBJECT

public:
    explicit FileMachiningWidget(QWidget* parent = nullptr);
    ~FileMachiningWidget() override;

    // Rebuilds the choices for the files of a mode.
    void setWhichSelector(const ModeSelectorType& type);
    // Re-arms the choice and shows the window.
    void customShow();

signals:
    void sigMachiningModel(SchemeType emSchemeType);

private:
    QWidget* __generateItem(const QString& imagePath, const SchemeType& scheme,
                            const QString& text);
    void __clearUI();
    void __init2DMachiningUI();
    void __init3DMachiningUI();
    void __initPCBMachiningUI();

    CustomGridWidget* m_grid = nullptr;
    bool m_chosen = false;
};
