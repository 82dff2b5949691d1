#pragma once
// What the scene does to a model or drawing right after loading it.

#include <QJsonObject>

struct ModelAutoProcess
{
    bool bAutoScale = false;  // scale a model to the stock size
    bool bAutoRotate = true;  // lay a model's long axis horizontal
    bool bAutoAlign = true;   // move a model to the stock centre
    bool bAutoAlign2D = true; // move a drawing to the stock centre

    // A missing flag reads false, whatever its construction default.
    QJsonObject toJson() const;
    void fromJson(const QJsonObject& object);
};
