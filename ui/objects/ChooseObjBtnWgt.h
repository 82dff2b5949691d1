#pragma once
// The choose-objects button of an operation card, popup or scheme card. The
// Design page registers the button of the running choosing session and asks
// it where a click belongs; its popup and card are not built yet, so the
// open states are kept as plain flags its owner sets.

#include <QWidget>

#include <string>
#include <vector>

class Paths;
// Same-2D group modes (Same2DGroupCache.h): 0 none, 1 equal circles, 2
// equal circles, rectangles and boxes.
enum class Choose2DSameGroupMode : int;

class ChooseObjBtnWgt : public QWidget
{
    Q_OBJECT

public:
    explicit ChooseObjBtnWgt(QWidget* parent = nullptr);

    bool isDialogOpen() const { return dialogOpen; }
    bool isSelectObjectCardOpen() const { return cardOpen; }
    bool isInsideOpenChoosePopup() const { return insideOpenPopup; }
    bool getIsEndChoose() const { return endChoose; }
    // The widget is the button, inside it, or one of the widgets registered
    // as part of its choosing context.
    bool isClickInsideChooseContext(const QWidget* widget) const;

    // Ends the session from outside: the selection is committed.
    void forceFinishSelection();
    // The live or final choice.
    void setChooseObjList(const std::vector<std::string>& ids, int count, bool end);

    void setDialogOpen(bool open) { dialogOpen = open; }
    void setSelectObjectCardOpen(bool open) { cardOpen = open; }
    void setInsideOpenChoosePopup(bool inside) { insideOpenPopup = inside; }
    void addChooseContextWidget(const QWidget* widget) { contextWidgets.push_back(widget); }

    // The operation the button chooses for; null when none (not owned).
    Paths* getPathInfo() const { return path; }
    void setPathInfo(Paths* chosenFor) { path = chosenFor; }

    // The type of the card the button sits on. The 2D pocket (12), 2D
    // thread (13) and 2D drill (14) scheme cards pick groups of equal 2D
    // shapes with one click.
    int getCardType() const { return cardType; }
    void setCardType(int type) { cardType = type; }
    // SameShape for the pocket card, SameCircle for the thread and drill
    // cards, None for every other.
    Choose2DSameGroupMode getSameGroupPickMode() const;
    bool supportsSameGroupPick() const;
    // The open card's same-diameter option, else the stored flag; false
    // for a card without same-group picking.
    bool isAutoSelectSameGroupEnabled() const;
    void setAutoSelectSameGroup(bool on) { autoSelectSameGroup = on; }
    void setCardSameDiameterOption(bool on) { cardSameDiameter = on; }

    // What reached the button.
    const std::vector<std::string>& chosenIds() const { return ids; }
    int chosenCount() const { return count; }
    std::vector<std::string> getObjectIDList() const { return ids; }
    int getObjCount() const { return count; }
    // The kind of choosing the button starts (0 whole objects).
    int getChooseType() const { return chooseType; }
    void setChooseType(int type) { chooseType = type; }
    // Empties the chosen list.
    void clearChoose();
    // Starts the object choosing of its card, as a click on it does.
    void startChoose();

signals:
    void sigStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget, int emChooseType);
    void sigEndChooseObj(bool bContour);
    void sigClearChooseObjs();

private:
    bool dialogOpen = false;
    bool cardOpen = false;
    bool insideOpenPopup = false;
    bool endChoose = false;
    Paths* path = nullptr;
    int cardType = -1;
    bool autoSelectSameGroup = false;
    bool cardSameDiameter = false;
    std::vector<const QWidget*> contextWidgets;
    std::vector<std::string> ids;
    int count = 0;
    int chooseType = 0;
};
