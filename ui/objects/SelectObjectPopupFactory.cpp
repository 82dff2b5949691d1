/*
 * Picks and builds the popup for a choose-objects button from two inputs, the operation's kind and
 * a card type. An unset card type is looked up in a table indexed by kind, and a second table
 * reduces a card type to the layout the card shows. Building tries the dedicated contour and
 * chamfer dialogs first and falls back to the general selection card.
 */
#include "ui/objects/SelectObjectPopupFactory.h"

#include "model/Paths.h"
#include "ui/objects/ChooseObj3DChamferDlg.h"
#include "ui/objects/ChooseObj3DChamferSchemeDlg.h"
#include "ui/objects/ChooseObj3DContourDlg.h"
#include "ui/objects/SelectObject3DCard.h"

#include <array>

namespace {

constexpr int kFirstTabledKind = static_cast<int>(PathType::Pocket3D);
// Pocket3D to Chamfer3D.
constexpr std::array<CurrentCard, 8> kCardOfKind = {
    Card3DPocketCustom, Card3DContour, CardObjects, Card3DDrill,
    CardObjects,        Card3DThread,  CardObjects, Card3DChamfer,
};

// Card types 2 to 14.
constexpr std::array<CurrentCard, 13> kDisplayOfCard = {
    Card3DFine, Card3DThread, Card3DDrill, CardObjects,  CardObjects,  CardObjects, Card3DFine,
    Card3DFine, CardObjects,  CardObjects, Card2DPocket, Card2DThread, Card2DDrill,
};

} // namespace

CurrentCard SelectObjectPopupFactory::resolveCardType(Paths* path, CurrentCard card)
{
    if (card != CardUnset)
        return card;
    if (!path)
        return CardObjects;
    // The kind becomes an offset from Pocket3D, so Pocket3D itself gives 0 and Card3DPocketCustom;
    // kinds before it or beyond the eighth entry get the plain card.
    const int index = static_cast<int>(path->getType()) - kFirstTabledKind;
    if (index < 0 || index >= static_cast<int>(kCardOfKind.size()))
        return CardObjects;
    return kCardOfKind[static_cast<size_t>(index)];
}

CurrentCard SelectObjectPopupFactory::resolveDisplayCardType(CurrentCard card)
{
    const int value = static_cast<int>(card);
    if (value < 2 || value > 14)
        return CardObjects;
    // Card type 12 reads entry 10, Card2DPocket.
    return kDisplayOfCard[static_cast<size_t>(value - 2)];
}

SelectObjectPopupBase* SelectObjectPopupFactory::create(Paths* path, CurrentCard card,
                                                        QWidget* parent)
{
    // An explicit CardObjects skips the dedicated dialogs even for contour and chamfer operations;
    // an unset card does not, as it is resolved only further down.
    if (path && card != CardObjects) {
        if (card != Card3DContourScheme && path->getType() == PathType::Contour3D) {
            auto* panel = new ChooseObj3DContourDlg(parent);
            panel->setWindowFlags(Qt::FramelessWindowHint);
            return panel;
        }
        if (path->getType() == PathType::Chamfer3D) {
            if (card == Card3DChamferScheme) {
                auto* panel = new ChooseObj3DChamferSchemeDlg(parent);
                panel->setWindowFlags(Qt::FramelessWindowHint);
                return panel;
            }
            return new ChooseObj3DChamferDlg(parent);
        }
    }
    if (card == CardUnset)
        card = resolveCardType(path, CardUnset);
    auto* selectCard = new SelectObject3DCard(parent);
    selectCard->setCardType(card);
    selectCard->setWindowFlags(Qt::Tool | Qt::FramelessWindowHint);
    return selectCard;
}
