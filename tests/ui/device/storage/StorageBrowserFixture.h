#pragma once
// The file browser page offscreen with a machine controller over a scripted
// link, the machine state's model number set by the test, and the page's
// request signals recorded.

#include "machine/protocol/CNCStateManager.h"
#include "tests/machine/control/ControllerTestSupport.h"
#include "ui/device/storage/CheckBoxHeaderView.h"
#include "ui/device/storage/ControlFileStorage.h"
#include "ui/device/storage/FileSystemItemDelegate.h"
#include "ui/device/storage/FileSystemModel.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QSignalSpy>
#include <QTableView>
#include <QTest>
#include <QToolButton>

namespace storage_test {

// One listing line in the machine's form.
inline QByteArray line(const char* name, int size = 10, const char* time = "20240101120000")
{
    return QByteArray(name) + " " + QByteArray::number(size) + " " + time + "\r\n";
}

struct Browser
{
    controller_test::ScriptedController machine;
    ControlFileStorage page;
    QSignalSpy ls{&page, &ControlFileStorage::requestCmdLsGCodes};
    QSignalSpy deletes{&page, &ControlFileStorage::requestCmdDelGCodes};
    QSignalSpy moves{&page, &ControlFileStorage::requestCmdMoveFileGCodes};
    QSignalSpy downloads{&page, &ControlFileStorage::requestCmdDownLoadFileGCodes};
    QSignalSpy folders{&page, &ControlFileStorage::requestCmdNewFolder};
    QSignalSpy uploads{&page, &ControlFileStorage::requestUpload};

    explicit Browser(bool connected = true, int width = 1400)
    {
        machine.link->setConnected(connected);
        page.setMachineController(machine.controller.get());
        page.resize(width, 700);
        page.show();
        page.initSDPath();
    }

    void setModel(int modelCode)
    {
        CNCStatus status = CNCStateManager::getInstance().getCurrentStatus();
        status.info.modelCode = modelCode;
        CNCStateManager::getInstance().updateStatus(status);
    }

    template <typename T = QWidget> T* find(const char* name) const
    {
        return page.findChild<T*>(QString::fromLatin1(name));
    }
    QTableView* table() const { return find<QTableView>("tableView"); }
    FileSystemModel* model() const { return page.fileModel(); }
    void list(const QByteArray& reply) { page.setUpResponse(reply); }

    QRect cell(int row, int column = 0) const
    {
        return table()->visualRect(model()->index(row, column));
    }
    // A click on a row's Date Modified cell, away from the row buttons.
    void clickRow(int row, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::mouseClick(table()->viewport(), Qt::LeftButton, modifiers, cell(row, 1).center());
    }
    // A user's double click: press and release, then the second press.
    void doubleClickRow(int row)
    {
        clickRow(row);
        QTest::mouseDClick(table()->viewport(), Qt::LeftButton, {}, cell(row, 1).center());
    }
    void click(const char* name) { QTest::mouseClick(find<QPushButton>(name), Qt::LeftButton); }
    void rightClick(const QPoint& pos)
    {
        QContextMenuEvent event(QContextMenuEvent::Mouse, pos,
                                table()->viewport()->mapToGlobal(pos));
        QApplication::sendEvent(table()->viewport(), &event);
    }
    QString rowName(int row) const { return model()->getItem(model()->index(row, 0)).name; }

    // The five action buttons that are visible, in toolbar order.
    QStringList toolbar() const
    {
        QStringList shown;
        for (const char* name : {"btnBrdrPreview", "btnBrdrSelected", "btnBrdrDownload",
                                 "btnBrdrRename", "btnBrdrDelete"})
            if (!find<QPushButton>(name)->isHidden())
                shown << QString::fromLatin1(name).mid(7);
        return shown;
    }

    // The path bar's entries as "text>target" for buttons and "/" for
    // separators, taken from its layout (old widgets are already out of it).
    QStringList pathBar() const
    {
        QStringList entries;
        QLayout* layout = find("widget_DirPath")->layout();
        for (int i = 0; i < layout->count(); ++i) {
            QWidget* w = layout->itemAt(i)->widget();
            if (auto* button = qobject_cast<QToolButton*>(w))
                entries << button->text() + ">" + button->property("path").toString();
            else if (qobject_cast<QLabel*>(w))
                entries << "/";
        }
        return entries;
    }
    QToolButton* pathButton(int index) const
    {
        QLayout* layout = find("widget_DirPath")->layout();
        int n = 0;
        for (int i = 0; i < layout->count(); ++i)
            if (auto* button = qobject_cast<QToolButton*>(layout->itemAt(i)->widget()))
                if (n++ == index)
                    return button;
        return nullptr;
    }
    QByteArray lastLs() const { return ls.isEmpty() ? QByteArray() : ls.last()[0].toByteArray(); }
};

} // namespace storage_test
