#pragma once
// Reads the BluFi key settings from "setting.ini" for the pages that create
// BluFi clients; the values are handed to the client and never shown.

#include "machine/ble/BlufiKeySettings.h"

BlufiKeySettings readBlufiKeySettings();
