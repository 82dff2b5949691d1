#pragma once
// The 2D vector machining scheme: pocket, thread, drill and contour pages,
// whose items become pockets, pilot holes, threads, drills, drill-milled
// holes and tabbed contours, each from its kind's defaults file.

#include "schemes/core/SchemeStrategy.h"

class CNC2DStrategy : public SchemeStrategy
{
public:
    CNC2DStrategy() : SchemeStrategy(SchemeType::CNC2D) {}

    void onSelectScheme(ISchemeContext* context, QList<QString> files) override;
    void initSchemeUI(ISchemeContext* context) override;
    // One or two operations per item of the project's four 2D lists, in
    // the order pocket, thread, drill, contour; the chamfer list has no
    // page here and is not converted. Tools numbered across the result.
    QList<Paths*> convertSchemeToPaths(ISchemeContext* context) override;
};
