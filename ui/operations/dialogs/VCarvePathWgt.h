#pragma once
// The V-carve dialog (kind 5): a form of its own, without the shared panels
// or the title strip. It reads and writes every value itself: the depth, the
// safe position, the V-bit chosen from the cutter library (V-bits only),
// and, while "Use Clearance Tools" is checked, the clearance tools with
// their strategy and ramping. The full V depth follows from the V-bit's
// diameter and included angle, limited by the flat depth when that is on.
// Calculate writes the operation handed in, saves it as the kind's
// defaults and asks the page to apply it, as the other dialogs do.
//
// Every load (and the reset) turns each of the six sections over, as the
// form always did: a section open before is closed after, with its summary.

#include "model/Tool.h"
#include "ui/operations/BasePathWgt.h"

#include <QString>

#include <functional>
#include <memory>

class LockerButton;
class QLabel;
class QWidget;
class VCarveClearanceTools;
class VCarvePath;

namespace Ui {
class VCarvePathWgt;
}

class VCarvePathWgt : public BasePathWgt
{
    Q_OBJECT
public:
    explicit VCarvePathWgt(QWidget* parent = nullptr);
    ~VCarvePathWgt() override;

    void reset() override;
    // A V-carve operation becomes the edited one and is loaded with its
    // name; the kind's defaults fill the form without theirs.
    void setPathInfo(Paths* path) override;

    // Loads `path` into the form; `withName` loads its title too.
    void setWindow(const VCarvePath& path, bool withName);
    // Mode 1 edits the operation at `index` of the coordinate system of
    // machining face `face`: it becomes the edited operation, loaded with
    // its name. Mode 0 leaves the edited operation as it is.
    void get_id(int* mode, int* face, int* index);

    // The V-bit from Choose Tool; a cutter of any other type is refused
    // with a box and changes nothing.
    void receiveTool(const Tool& tool);
    const Tool& vBit() const { return bit; }
    VCarveClearanceTools* clearanceTools() const { return clearance; }

signals:
    // After every Calculate that wrote the operation.
    void sendData(QString text);

protected:
    bool acceptsToolValues() override;
    void storeKindFields(Paths& operation) override;
    void storeForCheck(Paths& probe) const override;

private:
    struct Section
    {
        LockerButton* button;
        QLabel* summary;
        QWidget* body;
        std::function<QString()> text;
    };

    void toggle(const Section& section);
    void turnSectionsOver();
    void showStartPosition();
    void showRamping();
    void chooseParallel(bool parallel);
    void chooseFixedAngle(bool fixed);
    void chooseTool();
    void showBit();
    // Everything Calculate writes, and nothing else.
    void writeForm(VCarvePath& carve) const;
    // The refusal of the first required field that is empty or no number,
    // or an empty text.
    QString firstUnreadable() const;

    QString depthSummary() const;
    QString heightSummary() const;
    QString strategySummary() const;
    QString rampingSummary() const;

    std::unique_ptr<Ui::VCarvePathWgt> ui;
    VCarveClearanceTools* clearance = nullptr;
    QList<Section> sections;
    Tool bit;
    int editMode = 0;
    int editFace = 0;
    int editIndex = 0;
    QString editId;
};
