#pragma once
// The PCB wizard's pages by kind, as its controller asks them: the layer
// mapping, alignment and strategy pages are known by their classes. Main
// thread only.

#include <QString>

class QWidget;

namespace pcbwizard {

// The page's own id ("layer_mapping", an alignment or strategy page's);
// empty for a page that is none of the wizard's.
QString ownPageId(const QWidget* page);
bool isMappingPage(const QWidget* page);
bool isStrategyPage(const QWidget* page);

} // namespace pcbwizard
