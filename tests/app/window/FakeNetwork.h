/*
 * Both classes replace a static hook in the constructor, keep the one that was there and put it
 * back in the destructor. Nested objects must therefore end in reverse order of creation, or a
 * hook to a destroyed object comes back.
 */
#pragma once
// A network state that tests set, installed for the object's lifetime, and
// a recorder of the addresses handed to the browser.

#include "cloud/NetworkState.h"
#include "widgets/NoticeText.h"

#include <QList>
#include <QUrl>

class FakeNetwork : public NetworkState
{
public:
    FakeNetwork(bool isUp, bool isActive) : online(isUp), active(isActive)
    {
        previous = NetworkState::install(this);
    }
    ~FakeNetwork() override { NetworkState::install(previous); }
    FakeNetwork(const FakeNetwork&) = delete;
    FakeNetwork& operator=(const FakeNetwork&) = delete;

    bool isOnline() const override { return online; }
    bool isConfigurationActive() const override { return active; }

    // Read afresh at each query, so a test can change the network midway.
    bool online;
    bool active;

private:
    const NetworkState* previous = nullptr;
};

class BrowserRecorder
{
public:
    BrowserRecorder()
    {
        // Returning true reports the address as opened, though it is only recorded.
        previous = BrowserSeam::setOpener([this](const QUrl& url) {
            opened.append(url);
            return true;
        });
    }
    ~BrowserRecorder() { BrowserSeam::setOpener(std::move(previous)); }
    BrowserRecorder(const BrowserRecorder&) = delete;
    BrowserRecorder& operator=(const BrowserRecorder&) = delete;

    QList<QUrl> opened;

private:
    BrowserSeam::Opener previous;
};
