#pragma once
// The laser engraving and cutting scheme: a vector page (outlines of
// drawings) and an image page (raster engraving of pictures). A new
// project offers the page its files fit, or both; every item becomes one
// laser operation with the item's speed and power, and no cutter.

#include "schemes/core/SchemeStrategy.h"

class LaserStrategy : public SchemeStrategy
{
public:
    LaserStrategy() : SchemeStrategy(SchemeType::Laser) {}

    // Drawings only (".svg", ".dxf") give the vector page, pictures only
    // (".png", ".jpg", ".jpeg", ".bmp") the image page with the imported
    // pictures preselected; anything else, no file included, both.
    void onSelectScheme(ISchemeContext* context, QList<QString> files) override;
    // Both pages, whatever files the project started with.
    void initSchemeUI(ISchemeContext* context) override;
    // The vector operations, then the image ones, each named by its kind.
    QList<Paths*> convertSchemeToPaths(ISchemeContext* context) override;
};
