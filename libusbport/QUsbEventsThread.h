#pragma once

#include <QThread>

struct libusb_context;

// Runs libusb's event handling of one device context, so transfers complete
// and hot-plug callbacks run here. Notices a stop request within ~100 ms.
class QUsbEventsThread : public QThread
{
public:
    explicit QUsbEventsThread(libusb_context* ctx) : m_ctx(ctx) {}

protected:
    void run() override;

private:
    libusb_context* m_ctx;
};
