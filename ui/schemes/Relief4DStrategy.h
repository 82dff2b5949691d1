#pragma once
// The four-axis relief scheme: a relief carved around a part turned on the
// rotary axis, on one ready-made page, one rotary carving operation per
// roughing and per finishing cutter. Records no origins.

#include "schemes/core/SchemeStrategy.h"

class Relief4DStrategy : public SchemeStrategy
{
public:
    Relief4DStrategy() : SchemeStrategy(SchemeType::Relief4D) {}

    // The page first, so that it exists when the models arrive; then the
    // rotary project, its coordinate system and the chosen files.
    void onSelectScheme(ISchemeContext* context, QList<QString> files) override;
    // The four-axis relief page, handed to the context, which owns it.
    void initSchemeUI(ISchemeContext* context) override;
    // The roughing operations, then the finishing ones, each in cutter
    // order; the roughing ones work on the page's rotary supports too.
    QList<Paths*> convertSchemeToPaths(ISchemeContext* context) override;
};
