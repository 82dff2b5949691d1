#pragma once
// The scheme pages' Next button on the Design page: the setup step, the
// page steps and, on the last page, Generate Path, which turns the whole
// scheme into operations, completes and generates them under one
// transaction and either commits all of them or rolls all of them back.
// The coordinate system's former operations stay until the commit, so a
// failed run loses nothing.
//
// One run per click; it works on the page's scheme pages, scene and
// operation list.

#include <string>
#include <vector>

class Contour3DPath;
class CutterPathDesignArea;
class Paths;
class SchemeStrategy;

class SchemeGenerationRun
{
public:
    explicit SchemeGenerationRun(CutterPathDesignArea& page) : m_page(page) {}

    void next();

private:
    bool setupStep();
    // Generate Path: true when the scheme became committed operations.
    bool generateToolpaths();
    int generateContour3D(Contour3DPath* path, const std::vector<std::string>& initialModels,
                          const SchemeStrategy* strategy);
    // Shows the scheme page and item an operation came from.
    void showFailedItem(const SchemeStrategy& strategy, const Paths* path);

    CutterPathDesignArea& m_page;
};
