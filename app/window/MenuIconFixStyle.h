#pragma once
// The application style: the toolkit's default style with menu icons drawn
// at 16 pixels and combo boxes that open a list instead of a native pop-up
// menu.

#include <QProxyStyle>

class MenuIconFixStyle : public QProxyStyle
{
public:
    MenuIconFixStyle() = default;
    ~MenuIconFixStyle() override = default;

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
    int pixelMetric(PixelMetric metric, const QStyleOption* option = nullptr,
                    const QWidget* widget = nullptr) const override;
    int styleHint(StyleHint hint, const QStyleOption* option = nullptr,
                  const QWidget* widget = nullptr,
                  QStyleHintReturn* returnData = nullptr) const override;
};
