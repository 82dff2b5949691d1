#pragma once
// The JSON form of a STEP face selection (mesh id -> chosen face numbers),
// shared by operations and scheme items: an object with one array per mesh.
// Only face numbers above 0 are stored.

#include <QJsonObject>
#include <QJsonValue>

#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace FaceSelectionJson {

using Map = std::map<std::string, std::vector<int32_t>>;

// Every entry is written, one without a positive number as [].
QJsonObject toJson(const Map& map);
// Members that are not arrays are skipped, numbers that are not integral or
// not above 0 dropped, and members left without a number not inserted.
Map fromJson(const QJsonValue& value);

} // namespace FaceSelectionJson
