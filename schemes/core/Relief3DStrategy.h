#pragma once
// The 3D relief scheme: a relief carved from a flat stock from above, with
// roughing, finishing and contour pages whose items become relief
// operations and tabbed outline cuts. Records no origins.

#include "schemes/core/SchemeStrategy.h"

#include <optional>

class Relief3DStrategy : public SchemeStrategy
{
public:
    Relief3DStrategy() : SchemeStrategy(SchemeType::Relief3D) {}

    // A relief project from above, the chosen files, and the three pages
    // starting with the automatically selected models.
    void onSelectScheme(ISchemeContext* context, QList<QString> files) override;
    void initSchemeUI(ISchemeContext* context) override;
    // The roughing, then the finishing, then the contour operations, each
    // in item order; tools numbered across the result. Reads the project
    // only.
    QList<Paths*> convertSchemeToPaths(ISchemeContext* context) override;

    // How far below the stock's top the relief's passes stop so that the
    // part stays on its tabs: where `contours` cut it free, the cut
    // reaching the stock's bottom; none otherwise.
    static std::optional<double> tabsLastLayer(double stockHeight, double cutDepth, bool contours);
};
