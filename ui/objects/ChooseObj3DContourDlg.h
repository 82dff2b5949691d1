#pragma once
// The picking panel of a 3D contour operation on its toolpath-list card.

#include "ui/objects/ChooseObj3DPanel.h"

class ChooseObj3DContourDlg : public ChooseObj3DPanel
{
    Q_OBJECT

public:
    explicit ChooseObj3DContourDlg(QWidget* parent = nullptr)
        : ChooseObj3DPanel(Variant::Contour, parent)
    {
    }
};
