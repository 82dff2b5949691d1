#pragma once
// The tool panel. Its fields are not built yet: it binds its fold state to
// an operation and tells when a tool number changed.

#include "ui/operations/panels/FoldStatePanel.h"

class PathToolWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;

signals:
    void sigToolNumberChanged();
};
