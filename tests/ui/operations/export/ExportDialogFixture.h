#pragma once
// A project of toolpaths on machined faces, made in code, and the export
// dialog opened on it the way the operation list opens it. Boxes are
// answered through the modal seam; the machine's limits come from the
// project record alone (a private home holds no limits file).

#include "model/Coordinates.h"
#include "model/Pocket2DPath.h"
#include "model/Tool.h"
#include "project/ProjectManager.h"
#include "tests/support/ModalScript.h"
#include "ui/operations/export/ExportPathsWidget.h"

#include <QAbstractButton>
#include <QByteArray>
#include <QMap>
#include <QMessageBox>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <memory>

namespace exporttest {

struct CutterSpec
{
    QString id;
    QString name;
    int type = 1;
    int number = 1;
    int feed = 1000;
};

inline Tool* makeCutter(const CutterSpec& spec)
{
    auto* tool = new Tool;
    tool->setId(spec.id);
    tool->setToolName(spec.name);
    tool->setToolType(spec.type);
    tool->setToolNumber(spec.number);
    tool->setFeedrate(spec.feed);
    tool->setPlungeFeedrate(spec.feed / 2);
    tool->setDiameter(6.0);
    return tool;
}

// Clicks the box's button of that text; the box's result otherwise.
inline ModalScript::Step clickButton(const QString& text)
{
    return [text](QDialog& dialog, const ModalSeam::BoxRecord&) {
        for (QAbstractButton* button : dialog.findChildren<QAbstractButton*>())
            if (button->text() == text) {
                button->click();
                break;
            }
        return dialog.result();
    };
}

class ExportDialogFixture : public testing::Test
{
protected:
    ExportDialogFixture()
    {
        previousHome = qgetenv("HOME");
        qputenv("HOME", home.path().toUtf8());
        QStandardPaths::setTestModeEnabled(true);
        manager.resetProjectInfo();
        manager.setIsProjectChanged(false);
    }
    ~ExportDialogFixture() override
    {
        dialog.reset();
        manager.resetProjectInfo();
        manager.setIsProjectChanged(false);
        QStandardPaths::setTestModeEnabled(false);
        qputenv("HOME", previousHome);
    }

    Coordinates* face(int key)
    {
        ProjectInfo& project = manager.getProjectInfo();
        if (!project.lstCoordinate.contains(key))
            project.lstCoordinate.insert(key, new Coordinates);
        return project.lstCoordinate.value(key);
    }

    // An operation of the face's coordinate system with its cutters.
    Paths* operation(int key, const QString& name, PathState state,
                     const QList<CutterSpec>& cutters = {})
    {
        auto* path = new Pocket2DPath;
        path->setId(("op-" + name + "-" + QString::number(++made)).toStdString());
        path->setPathName(name);
        path->setPathState(state);
        QList<Tool*> tools;
        for (const CutterSpec& spec : cutters)
            tools.append(makeCutter(spec));
        path->setTools(tools);
        Coordinates* system = face(key);
        QList<Paths*> paths = system->getPath();
        paths.append(path);
        system->setPath(paths);
        return path;
    }

    // The faces' operations, as the list groups them.
    QMap<int, QList<Paths*>> groups() const
    {
        QMap<int, QList<Paths*>> result;
        const ProjectInfo& project = manager.getProjectInfo();
        for (auto it = project.lstCoordinate.cbegin(); it != project.lstCoordinate.cend(); ++it)
            result.insert(it.key(), it.value()->getPath());
        return result;
    }

    // The owner's calling order for one opening.
    ExportPathsWidget& open(bool preview = false)
    {
        if (!dialog)
            dialog = std::make_unique<ExportPathsWidget>();
        dialog->clearTableData();
        dialog->setMapPathsList(groups());
        dialog->UpdateTreeWidgetNew(true);
        dialog->setPreviewToolPath(preview);
        dialog->show();
        return *dialog;
    }

    QTreeWidget* tree() const { return dialog->findChild<QTreeWidget*>("treeWidget_Paths"); }
    QTreeWidgetItem* group(int i) const { return tree()->topLevelItem(i); }
    template <typename T> T* named(const char* name) const { return dialog->findChild<T*>(name); }

    ProjectManager& manager = ProjectManager::getInstance();
    ModalScript script;
    QTemporaryDir home;
    QByteArray previousHome;
    std::unique_ptr<ExportPathsWidget> dialog;
    int made = 0;
};

} // namespace exporttest
