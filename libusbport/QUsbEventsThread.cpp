#include "libusbport/QUsbEventsThread.h"

#include "libusbport/UsbBackend.h"

void QUsbEventsThread::run()
{
    usbport::UsbBackend& backend = usbport::usbBackend();
    int rc = 0;
    while (!isInterruptionRequested() && backend.eventHandlingOk(m_ctx) && rc == 0) {
        timeval tv{0, 100000};
        rc = backend.handleEventsTimeoutCompleted(m_ctx, &tv, nullptr);
    }
}
