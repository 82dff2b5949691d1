#pragma once
// Where the program finds its own read-only files: the folder of its
// executable and the "data" folder beside it.

#include <QByteArray>
#include <QString>

// The folder that holds the program's executable, always ending with "/"
// (UTF-8). Works before the application object exists.
QByteArray getAppDir();

// The full, cleaned path of `relative` below the "data" folder beside the
// program (UTF-8 in and out). Leading "/" and "./" and one leading "data/"
// are dropped, so "/data/a", "./data/a" and "a" name the same file.
QByteArray getAppDataPath(const QByteArray& relative);

// The application font that start-up installs and the viewport text draws
// with (below the data folder).
QString appFontPath();
