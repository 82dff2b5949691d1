#pragma once
// The folder that web hand-offs write into: "Brenwick" inside the user's
// download folder. Both the cloud file downloader and the model-upload
// bridge put what a web page sends there, and nowhere else.

#include <QString>

namespace cloud {

QString downloadFolder();

} // namespace cloud
