// The tool library exchange file: Export writes the current group's
// subtree with its cutters, cutting data and their materials; Import reads
// a whole file first and only then stores its groups below the current
// group, bringing back the materials this library lacks, in one
// transaction. The chosen paths are used as given.
#include "library/ui/CutterLibWgt.h"

#include "base/FileDialogStart.h"
#include "geometry/SafeFileWrite.h"
#include "library/CutterLibraryStore.h"
#include "library/MaterialCacheRefresh.h"
#include "library/ToolLibraryFile.h"
#include "ui_CutterLibWgt.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QDateTime>
#include <QDebug>
#include <QFile>
#include <QMessageBox>
#include <QTreeWidgetItem>

namespace {

void warnExchange(QWidget* parent, const QString& text)
{
    MyMessageBox::warning(parent, CutterLibWgt::tr("error"), text, QMessageBox::Ok,
                          QMessageBox::NoButton);
}

} // namespace

void CutterLibWgt::on_action_export_tools_triggered()
{
    QTreeWidgetItem* current = ui->treeWidget->currentItem();
    if (!current)
        return;
    QList<CutterGroupWrites::SubtreeGroup> groups;
    QList<QTreeWidgetItem*> items;
    collectSubtreeItems(current, -1, groups, items);
    ToolLibraryFile::Content content;
    QString error;
    if (!CutterGroupWrites::readForExport(groups, content.groups, content.materials, error)) {
        // A file without the cutters would look like a good export.
        qDebug().noquote() << "Tool library not exported:" << error;
        warnExchange(this, tr("Failed to write the tool library file."));
        return;
    }
    for (int i = 0; i < content.groups.size(); ++i)
        content.groups[i].setParentId(items[i]->text(2));

    // Nothing is remembered for these dialogs: an empty start would open
    // wherever the program was started from.
    const QString path =
        ModalSeam::getSaveFileName(this, tr("Save File"), filedialogstart::documentsFolder(),
                                   tr("toolslibrary File(*.tlslibrary)"));
    if (path.isEmpty())
        return;
    const QByteArray bytes = ToolLibraryFile::write(content);
    std::string why;
    if (!Utility::writeFileReplacing(QFile::encodeName(path).toStdString(), bytes.constData(),
                                     std::size_t(bytes.size()), why)) {
        qDebug().noquote() << "Tool library not exported:" << QString::fromStdString(why);
        warnExchange(this, tr("Failed to write the tool library file."));
    }
}

void CutterLibWgt::on_action_import_tools_triggered()
{
    QTreeWidgetItem* target = ui->treeWidget->currentItem();
    // Imports become user groups: never below the official root.
    if (!target || rootIndexOf(target) == 0)
        return;
    const QString path =
        ModalSeam::getOpenFileName(this, tr("Open File"), filedialogstart::documentsFolder(),
                                   tr("toolslibrary File(*.tlslibrary);;All files (*.*)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        warnExchange(this, tr("open file error!"));
        return;
    }
    if (!file.isReadable()) {
        warnExchange(this, tr("this file is not readable!"));
        return;
    }
    ToolLibraryFile::Content content;
    if (!ToolLibraryFile::read(file.readAll(), content)) {
        warnExchange(this, tr("Failed to parse tool library file. The file may be corrupted or "
                              "exported by an incompatible version."));
        return;
    }
    file.close();
    importContent(content.groups, content.materials, target);
}

void CutterLibWgt::UpdateTreeWidgetItem(QTreeWidgetItem* source, QTreeWidgetItem* target,
                                        QList<Tools> groups)
{
    if (!source || !target)
        return;
    QList<CutterGroupWrites::SubtreeGroup> placed;
    QList<QTreeWidgetItem*> items;
    collectSubtreeItems(source, -1, placed, items);
    QList<Tools> stored;
    int restored = 0;
    const CutterGroupWrites::Outcome outcome = CutterGroupWrites::storeImported(
        placed, groups, {}, target->text(1), QDateTime::currentDateTimeUtc(), stored, restored);
    if (!outcome.ok) {
        warnNotSaved(outcome.error);
        return;
    }
    if (outcome.changed)
        database_changed = true;
    showStoredGroups(placed, stored, target);
}

void CutterLibWgt::importContent(const QList<Tools>& groups,
                                 const QMap<QString, MaterialObj>& materials,
                                 QTreeWidgetItem* target)
{
    // The file's groups as a tree: the first is the top; a later one goes
    // below every placed group with its parent id, or is dropped.
    QList<CutterGroupWrites::SubtreeGroup> placed;
    std::unique_ptr<QTreeWidgetItem> top;
    if (!groups.isEmpty()) {
        const Tools& first = groups.first();
        top.reset(
            new QTreeWidgetItem(QStringList{first.getName(), first.getId(), first.getParentId()}));
        for (int i = 1; i < groups.size(); ++i) {
            const Tools& group = groups[i];
            if (group.getParentId() == first.getId())
                top->addChild(new QTreeWidgetItem(
                    QStringList{group.getName(), group.getId(), group.getParentId()}));
            else
                searchAndInsertItem(top.get(), group);
        }
        QList<QTreeWidgetItem*> items;
        collectSubtreeItems(top.get(), -1, placed, items);
    }
    QList<Tools> stored;
    int restored = 0;
    const CutterGroupWrites::Outcome outcome =
        CutterGroupWrites::storeImported(placed, groups, materials, target->text(1),
                                         QDateTime::currentDateTimeUtc(), stored, restored);
    if (!outcome.ok) {
        warnNotSaved(outcome.error);
        return;
    }
    if (outcome.changed)
        database_changed = true;
    if (restored > 0)
        refreshMaterialCache(QStringLiteral("CutterLibWgt_ImportMaterials"));
    showStoredGroups(placed, stored, target);
}
