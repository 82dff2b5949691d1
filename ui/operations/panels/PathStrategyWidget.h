#pragma once
// The strategy panel. Its fields are not built yet: it binds its fold state
// to an operation.

#include "ui/operations/panels/FoldStatePanel.h"

class PathStrategyWidget : public FoldStatePanel
{
    Q_OBJECT
public:
    using FoldStatePanel::FoldStatePanel;
};
