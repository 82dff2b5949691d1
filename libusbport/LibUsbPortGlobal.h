#pragma once

#include <QtCore/qglobal.h>

// Symbols of the shared library are hidden unless marked with this macro.
#if defined(LIBUSBPORT_BUILD)
#define LIBUSBPORT_EXPORT Q_DECL_EXPORT
#else
#define LIBUSBPORT_EXPORT Q_DECL_IMPORT
#endif
