#pragma once
// The text scans of PCB layer files that decide without a parser: what a
// file's head says about its side and type, and whether a file that gave no
// geometry is a valid but empty layer. Plain functions over bytes, so the
// fuzzer reaches them without files.

#include "pcb/model/PCBEnums.h"

#include <QByteArray>

namespace PCBLayerTextScan {

// At most this much of a file's head is read for its content evidence.
constexpr int kHeadBytes = 65536;

struct Evidence
{
    PCBSourceSide side = PCBSourceSide::Unknown;
    PCBLayerType layerType = PCBLayerType::Unknown;
};

// The content evidence of a file head (the bytes read, at most kHeadBytes):
// an Excellon header when `txtSuffix`, else the Gerber X2 file function,
// else the layer markers of the text.
Evidence contentEvidence(const QByteArray& head, bool txtSuffix);

// Whether a whole file is a layer with no drawable geometry: a drill file
// (by `drillSuffix` or an "M48") with its header and end but no coordinate
// line, or a Gerber file with units, a format and its end but no draw or
// flash. An empty text is not.
bool isEmptyValidSource(const QByteArray& content, bool drillSuffix);

} // namespace PCBLayerTextScan
