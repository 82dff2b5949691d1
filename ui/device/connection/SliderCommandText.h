#pragma once
// A slider's command template filled with its value: "{value/100}" takes
// the value divided by 100 with two decimals, else "{value}" the value
// itself; C-locale number text whatever the user's locale.

#include <QString>

QString sliderCommandText(const QString& templateText, int value);
