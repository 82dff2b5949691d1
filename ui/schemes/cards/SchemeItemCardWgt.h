#pragma once
// What every scheme item card shares: the header with its title and delete
// button, the body widget "widget" that holds the card's fields, the
// choose-objects button "wgtChooseObj" with the card's object choice, and
// the signals the scheme page connects. The card kinds add their record and
// fields.

#include "ui/schemes/base/BaseItem.h"

#include <QSize>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class ChooseObjBtnWgt;
class PathControlHeaderWgt;
class QVBoxLayout;

class SchemeItemCardWgt : public QWidget, public BaseItem
{
    Q_OBJECT

public:
    // Shows the title in the header, keeps it as the item title and presets
    // the object choice.
    SchemeItemCardWgt(const QString& title, const int& objectCount,
                      const std::vector<std::string>& meshIds, QWidget* parent);

    PathControlHeaderWgt* header() const { return headerRow; }
    ChooseObjBtnWgt* chooser() const { return chooseButton; }
    int objectCount() const;
    std::vector<std::string> objectIds() const;
    void setObjects(const std::vector<std::string>& ids, int count);

signals:
    void sigDeleteWdg();
    void sigHeightChanged(QSize size);
    void sigStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType = 0);
    void sigEndChooseObj(bool bContour = false);
    void sigClearChooseObj();
    void sigEnableMenuList(bool bEnable);

protected:
    // The body's layout, for the card kinds' fields.
    QVBoxLayout* bodyLayout() const { return body; }

private:
    PathControlHeaderWgt* headerRow = nullptr;
    QWidget* bodyWidget = nullptr;
    QVBoxLayout* body = nullptr;
    ChooseObjBtnWgt* chooseButton = nullptr;
};
