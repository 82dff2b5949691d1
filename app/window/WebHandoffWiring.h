#pragma once
// What the first copy of the program connects of its single-instance
// object to the cloud account and the web hand-offs ("brenwick://open",
// "brenwick://bridge/start"), before the main window exists, and how the
// window joins them once it does. Start-up calls both; the hand-off road
// tests call them with a stand-in window.

#include "cloud/CloudPrompts.h"

class QWidget;
class SingleApplication;

namespace WebHandoffWiring {

// The login code, the downloads, the logout and the bridge start.
void connectAccountServices(SingleApplication& app);
// The program's message boxes over `window` and the browser seam, as the
// cloud's questions, warnings and browser.
CloudPrompts cloudPrompts(QWidget* window);
// Shows `window` in its normal state (neither minimised nor maximised),
// raised above the others and active: what an accepted login code does.
void bringToFront(QWidget* window);
// The window that opens downloaded files (sltOpenProject) and offers
// received models (sltOpenUploadedModel); the cloud's prompts open over it,
// and an accepted login code brings it to the front.
void attachWindow(QWidget* window);

} // namespace WebHandoffWiring
