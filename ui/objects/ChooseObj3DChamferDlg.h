#pragma once
// The picking panel of a 3D chamfer operation on its toolpath-list card: it
// always picks faces.

#include "ui/objects/ChooseObj3DPanel.h"

class ChooseObj3DChamferDlg : public ChooseObj3DPanel
{
    Q_OBJECT

public:
    explicit ChooseObj3DChamferDlg(QWidget* parent = nullptr)
        : ChooseObj3DPanel(Variant::Chamfer, parent)
    {
    }
};
