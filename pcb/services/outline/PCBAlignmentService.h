#pragma once
// The automatic alignment of a double-sided board, as a pure computation:
// from the bounding boxes of one datum contour per side it checks that both
// exist, are finite and have compatible dimensions, and gives the XY
// translation that brings the Bottom datum's centre onto the Top one's. It
// never rotates, scales or mirrors, and touches neither scene nor project.

#include <QString>

#include <glm/vec2.hpp>

class PCBAlignmentService
{
public:
    PCBAlignmentService() = delete;

    struct Request
    {
        glm::dvec2 topCenter{0.0};
        glm::dvec2 bottomCenter{0.0};
        QString topSourceId;
        QString bottomSourceId;
        bool topAvailable = false;
        bool bottomAvailable = false;
        // The datum is an inferred closed contour, not a mapped outline layer.
        bool topInferred = false;
        bool bottomInferred = false;
        // Width and height of each datum's bounding box.
        glm::dvec2 topSize{0.0};
        glm::dvec2 bottomSize{0.0};
        // The tolerance the caller verifies the move with.
        double toleranceMm = 0.05;
    };

    struct Result
    {
        bool success = false;
        bool manualAlignmentRequired = false;
        // Added to every Bottom position.
        glm::dvec2 translation{0.0};
        // Left 0 here: the caller measures it after the move.
        double residualMm = 0.0;
        double dimensionDifferenceMm = 0.0;
        double allowedDifferenceMm = 0.0;
        double toleranceMm = 0.0;
        QString algorithmVersion = PCBAlignmentService::algorithmVersion();
        QString message;
    };

    static Result align(const Request& request);
    // Stored with an alignment so that a later run can tell whether the
    // same algorithm made it.
    static QString algorithmVersion();
    // The dimension difference two datums may have: 2 % of the largest of
    // the four lengths, at least 0.5 mm.
    static double datumSizeToleranceMm(double topWidth, double topHeight, double bottomWidth,
                                       double bottomHeight);
};
