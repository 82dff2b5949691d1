#pragma once
// Moves a progress dialog's bar without turning the event loop. A modal
// QProgressDialog's setValue handles every pending event once the dialog
// has been shown, so a caller in the middle of a change (a step of the
// machine's start-up, a transfer's report, the firmware loop's tick)
// would meet its own later events, the transfer's end or the next status
// record among them, before it has finished. The dialog's auto-reset at
// the maximum is kept; it never shows or hides the dialog otherwise.

class QProgressDialog;

void setProgressQuietly(QProgressDialog& dialog, int value);
