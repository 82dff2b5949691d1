#pragma once
// The stock above the selected model objects of a guided 3D scheme: per
// connected body of a STEP model, or per whole object otherwise, how deep
// a top-clearance pocket has to cut to reach 0.1 mm above it. Plain values
// holding ids, never pointers into the scene.

#include <cstdint>
#include <string>
#include <vector>

// One outline to clear: a connected face component of a STEP model mesh,
// or (with no mesh id and no faces) a whole object.
struct PocketRoughTopClearanceContour
{
    std::string rootObjectId;
    std::string meshId;
    std::vector<int32_t> faceIds; // 1-based, as the "face_id" attribute holds them
    double topZ = 0.0;            // active frame
    double clearanceDepth = 0.0;  // stock top - topZ - 0.1, above 0.001 when stored
    // Outline meshes this contour yields; readers count a value below 2 as 1.
    int32_t expectedOutlineCount = 1;
};

struct PocketRoughTopClearanceAnalysis
{
    // True once the stock box was found in the active frame; when false,
    // every other field is zero or empty.
    bool valid = false;
    double stockTopZ = 0.0;
    double maxClearanceDepth = 0.0;
    // The depth common to every object: 0 unless every object was analysed
    // and the smallest depth met is finite and above 0.001.
    double minClearanceDepth = 0.0;
    std::vector<PocketRoughTopClearanceContour> contours; // object order, then component order
};
