#pragma once
// The kind of file operation the browser hands to the Device page with its
// requests; the page keeps it to tell the machine's answers apart.

#include <QMetaType>

enum ButtonType : int {
    Select = 0,
    Download = 1,
    DeleteOne = 3,
    DeleteMany = 4,
    Upload = 5,
    Preview = 6,
};

Q_DECLARE_METATYPE(ButtonType)
