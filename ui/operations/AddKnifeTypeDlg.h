#pragma once
// The chooser of a new operation's kind. Its kind buttons are not built
// yet; it keeps the meshes it is given and sends them with the kind.

#include "model/PathType.h"

#include <QWidget>

#include <string>
#include <vector>

class AddKnifeTypeDlg : public QWidget
{
    Q_OBJECT

public:
    explicit AddKnifeTypeDlg(QWidget* parent = nullptr) : QWidget(parent)
    {
        setObjectName(QStringLiteral("AddKnifeTypeDlg"));
    }

    // The meshes selected when the chooser opened, in selection order.
    void setCurSelectMeshes(const std::vector<std::string>& ids) { selected = ids; }
    const std::vector<std::string>& curSelectMeshes() const { return selected; }
    // The user picked `type`.
    void chooseKind(PathType type) { emit sigAddCutterPath(type, selected); }

signals:
    void sigAddCutterPath(PathType type, std::vector<std::string> selectedMeshIds);

private:
    std::vector<std::string> selected;
};
