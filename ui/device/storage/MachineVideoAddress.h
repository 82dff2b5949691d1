#pragma once
// The addresses of a machine's camera and playback servers. Both listen on
// one port beside the control link, 82 unless the user settings name
// another ("Machine/videoPort" in config.ini); the host is the control
// link's address up to its first ":".

#include <QString>

namespace MachineVideoAddress {

int port();
QString hostOf(const QString& connectAddress);
// "ws://host:port/ws_video".
QString cameraUrl(const QString& host);
// "ws://host:port/ws_preview".
QString playbackUrl(const QString& host);

} // namespace MachineVideoAddress
