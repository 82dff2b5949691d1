#pragma once
// The interface language, stored in config.ini under "Language" as this
// integer.

enum LANGUAGE_TYPE {
    LANGUAGE_US_EN = 0,
    LANGUAGE_ZH_CN = 1,
    LANGUAGE_ZH_TW = 2,
    LANGUAGE_JA = 3,
};
