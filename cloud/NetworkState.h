#pragma once
// Whether the machine is online, as the pages that reach the cloud ask it
// before they start a login or a sync. The default answers from the
// platform's network configuration manager; tests install their own.
//
// Used on the user-interface thread only.

class NetworkState
{
public:
    virtual ~NetworkState() = default;

    // The platform reports a network connection.
    virtual bool isOnline() const;
    // The default network configuration is valid and at least defined.
    virtual bool isConfigurationActive() const;

    // The one in use; the platform's unless a test installed another.
    static const NetworkState& current();
    // Installs `state` (not owned; null restores the platform's) and returns
    // the one it replaces.
    static const NetworkState* install(const NetworkState* state);
};
