/*
 * Answers online queries from Qt's configuration manager unless another NetworkState has been
 * installed. Callers go through current(), which looks up the installed pointer on every call, so
 * a replacement takes effect at the next query.
 */
#include "cloud/NetworkState.h"

#include <QtGlobal>

// The configuration manager is deprecated in Qt 5.15 but is still the
// toolkit's only source of the system's online state there.
QT_WARNING_PUSH
QT_WARNING_DISABLE_DEPRECATED
#include <QNetworkConfiguration>
#include <QNetworkConfigurationManager>

bool NetworkState::isOnline() const
{
    QNetworkConfigurationManager manager;
    return manager.isOnline();
}

bool NetworkState::isConfigurationActive() const
{
    QNetworkConfigurationManager manager;
    const QNetworkConfiguration configuration = manager.defaultConfiguration();
    // The state values are bit sets in which Discovered and Active also contain the Defined bits,
    // so the mask accepts those as well.
    return configuration.isValid() && (configuration.state() & QNetworkConfiguration::Defined) ==
                                          QNetworkConfiguration::Defined;
}
QT_WARNING_POP

namespace {

// Returns a reference to the pointer itself, so install() can assign through it.
const NetworkState*& installedState()
{
    static const NetworkState* state = nullptr;
    return state;
}

} // namespace

const NetworkState& NetworkState::current()
{
    static const NetworkState platform;
    const NetworkState* state = installedState();
    return state ? *state : platform;
}

// The installed object must outlive its use. Passing the returned pointer back to install()
// restores the earlier choice.
const NetworkState* NetworkState::install(const NetworkState* state)
{
    const NetworkState* previous = installedState();
    installedState() = state;
    return previous;
}
