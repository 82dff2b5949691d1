#pragma once
// The addresses of a machine's camera and playback servers. Both listen on
// one port beside the control link, 82 unless the user settings name
// another ("Machine/videoPort" in config.ini); the host is the control
// link's address up to its first ":".

#include <QString>

namespace MachineVideoAddress {

int port();
QString hostOf(const QString& connectAddress);
// Whether `host` is an IP address or a valid host name; a camera URL is
// built only from such a host.
bool isValidHost(const QString& host);
// The camera's host until a machine is linked: "Machine/cameraHost" in
// config.ini, 192.168.4.1 (the machine's own access point) when the key
// is missing or not a valid host.
QString defaultHost();
// "ws://host:port/ws_video".
QString cameraUrl(const QString& host);
// "ws://host:port/ws_preview".
QString playbackUrl(const QString& host);

} // namespace MachineVideoAddress
