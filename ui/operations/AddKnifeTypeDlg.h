#pragma once
// "Select Path Type": the frameless, application-modal chooser of a new
// operation's kind. One picture card per offered kind, grouped under 2D, 3D
// and four-axis headings; a card's button "pushButton" holds the kind's
// number in its "pathType" property. A click sends the kind with the meshes
// that were selected when the chooser opened (none for the 3D kinds that
// choose their faces afterwards) and closes the chooser. Each card carries
// an information icon whose tool tip describes the operation
// (CardInfoIcons).
//
// The Design page keeps one hidden instance as its child and shows it again
// for every new operation.

#include "model/PathType.h"
#include "widgets/CardInfoIcons.h"

#include <QWidget>

#include <memory>
#include <string>
#include <vector>

class CustomGridWidget;
class UiClock;

class AddKnifeTypeDlg : public QWidget
{
    Q_OBJECT

public:
    explicit AddKnifeTypeDlg(QWidget* parent = nullptr);
    ~AddKnifeTypeDlg() override;

    // The meshes selected when the chooser opened, in selection order.
    void setCurSelectMeshes(const std::vector<std::string>& ids) { selected = ids; }
    const std::vector<std::string>& curSelectMeshes() const { return selected; }
    // The user picked `type` (for hosts that choose without the cards).
    void chooseKind(PathType type) { emit sigAddCutterPath(type, selected); }

    // The translated name of a kind, "Toolpath" outside 0 to 17.
    static QString __getPathTypeName(const PathType& type);

    // Seam for tests: the clock of the information icons' hide.
    void setClock(std::shared_ptr<UiClock> clock) { m_icons.setClock(std::move(clock)); }
    const CardInfoIcons& infoIcons() const { return m_icons; }

signals:
    void sigAddCutterPath(PathType type, std::vector<std::string> vecCurSelectMeshes);

public slots:
    void on_btnImgCloseWindow_clicked();
    void on_btnMainCancel_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void showEvent(QShowEvent* event) override;

private slots:
    void sltKnifeButtonClicked();

private:
    void __createWidget(const PathType& type, const int& group, const QString& picture,
                        const QString& description);

    std::vector<std::string> selected;
    CustomGridWidget* m_grids[3] = {};
    CardInfoIcons m_icons;
};
