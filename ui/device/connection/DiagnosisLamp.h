#pragma once
// The two lamp images of the diagnosis cards.

#include <QString>

namespace diagnosis_lamp {
inline const QString kBlue = QStringLiteral(" image:url(:/images/diagnose/bluelight.svg);");
inline const QString kGray = QStringLiteral(" image:url(:/images/diagnose/graylight.svg);");
} // namespace diagnosis_lamp
