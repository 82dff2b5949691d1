#pragma once
// The strategies without scheme pages: the custom modes, where the user
// builds the operations by hand in the toolpath list, and the strategy of
// a mode the program does not know, which does nothing at all.

#include "schemes/core/SchemeStrategy.h"

// Custom 3-axis (`fourAxis` false) or 4-axis machining.
class CustomSchemeStrategy : public SchemeStrategy
{
public:
    explicit CustomSchemeStrategy(bool fourAxis)
        : SchemeStrategy(fourAxis ? SchemeType::Custom4D : SchemeType::Custom3D)
    {
    }

    void onSelectScheme(ISchemeContext* context, QList<QString> files) override;
    void initSchemeUI(ISchemeContext* context) override;
    QList<Paths*> convertSchemeToPaths(ISchemeContext* context) override;
};

class Custom3DStrategy : public CustomSchemeStrategy
{
public:
    Custom3DStrategy() : CustomSchemeStrategy(false) {}
};

class Custom4DStrategy : public CustomSchemeStrategy
{
public:
    Custom4DStrategy() : CustomSchemeStrategy(true) {}
};

// Any value outside the known modes: adds no page, changes nothing and
// converts to nothing, so the page reports a failed generation.
class DefaultSchemeStrategy : public SchemeStrategy
{
public:
    DefaultSchemeStrategy() : SchemeStrategy(SchemeType::None) {}

    SchemeType schemeType() const override { return SchemeType::None; }
    void onSelectScheme(ISchemeContext*, QList<QString>) override {}
    void initSchemeUI(ISchemeContext*) override {}
    QList<Paths*> convertSchemeToPaths(ISchemeContext*) override { return {}; }
};
