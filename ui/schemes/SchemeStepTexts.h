#pragma once
// The texts and picture of a scheme page, by the kind of operation it makes
// (and for the kinds several schemes share, by scheme and stage), and the
// title prefix of its cards.

#include "schemes/core/SchemeStepConfig.h"

#include <QString>

struct SchemeStepTexts
{
    QString name;
    QString addButton;
    QString picture; // a resource path
    QString detail;
};

// Translated in the context "SchemeStepWidget".
SchemeStepTexts schemeStepTexts(const SchemeStepConfig& config);
// The translated title prefix ("2D Pocket-"); empty for a kind without cards.
QString schemeCardTitlePrefix(const SchemeStepConfig& config);
