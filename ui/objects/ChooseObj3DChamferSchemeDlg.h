#pragma once
// The picking panel of the 3D chamfer item of a guided scheme: it keeps
// the operation's whole-solid flags in step with its solid and face choice.

#include "ui/objects/ChooseObj3DPanel.h"

class ChooseObj3DChamferSchemeDlg : public ChooseObj3DPanel
{
    Q_OBJECT

public:
    explicit ChooseObj3DChamferSchemeDlg(QWidget* parent = nullptr)
        : ChooseObj3DPanel(Variant::ChamferScheme, parent)
    {
    }
};
