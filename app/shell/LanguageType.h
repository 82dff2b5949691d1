#pragma once
// The interface language, stored in config.ini under "Language" as this
// integer. A stored value outside the table is kept as it is, so the type
// holds every int.

enum LANGUAGE_TYPE : int {
    LANGUAGE_US_EN = 0,
    LANGUAGE_ZH_CN = 1,
    LANGUAGE_ZH_TW = 2,
    LANGUAGE_JA = 3,
};
