#pragma once
// The chooser of a new operation's kind: one button per offered kind, named
// "pushButton" with the kind's number in its "pathType" property and the
// kind's name as its text. A click sends the kind with the meshes it was
// given (none for the kinds that choose their faces afterwards) and closes
// the chooser. The picture cards come later; these buttons stand for them.

#include "model/PathType.h"

#include <QWidget>

#include <string>
#include <vector>

class AddKnifeTypeDlg : public QWidget
{
    Q_OBJECT

public:
    explicit AddKnifeTypeDlg(QWidget* parent = nullptr);

    // The meshes selected when the chooser opened, in selection order.
    void setCurSelectMeshes(const std::vector<std::string>& ids) { selected = ids; }
    const std::vector<std::string>& curSelectMeshes() const { return selected; }
    // The user picked `type`.
    void chooseKind(PathType type) { emit sigAddCutterPath(type, selected); }

    // The translated name of a kind, "Toolpath" outside 0 to 17.
    static QString __getPathTypeName(const PathType& type);

signals:
    void sigAddCutterPath(PathType type, std::vector<std::string> selectedMeshIds);

protected:
    void showEvent(QShowEvent* event) override;

private slots:
    void sltKnifeButtonClicked();

private:
    std::vector<std::string> selected;
};
