#pragma once
// The PCB wizard's "layer_mapping" page: one card per imported PCB file, on
// which the user sets the board side and layer type, sees which files still
// need attention, hides and shows files in the 3D view, selects a file and
// deletes it. The panel keeps its own rows and never writes the project:
// every change leaves as a signal, and the wizard controller feeds the
// project's sources back through setSources.

#include "pcb/model/PCBEnums.h"

#include <QList>
#include <QSet>
#include <QString>
#include <QWidget>

class PCBSourceRecord;
class QCheckBox;
class QGroupBox;
class QLabel;
class QScrollArea;
class QVBoxLayout;

class PCBLayerMappingPanel : public QWidget
{
    Q_OBJECT
public:
    struct MappingItem
    {
        QString sourceId;
        QString shownName;
        QString filePath;
        int sourceSide = int(PCBSourceSide::Unknown);
        int layerType = int(PCBLayerType::Unknown);
        bool mappingFlagged = false;
        bool keepImportPosition = false;
        bool parseFailed = false;
        bool emptyLayer = false;
    };

    explicit PCBLayerMappingPanel(QWidget* parent = nullptr);

    void setSources(const QList<PCBSourceRecord>& sources);
    void setMappings(const QList<MappingItem>& items);
    QList<MappingItem> mappings() const { return items; }
    void appendFiles(const QStringList& paths);
    void clearMappings();
    void clearSelection();

    QString selectedSource() const { return selectedSourceId; }
    QSet<QString> hiddenSources() const { return hiddenSourceIds; }

    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void sigMappingChanged(const QString& sourceId, int sourceSide, int layerType);
    void sigSourceSelected(const QString& sourceId);
    void sigDeleteSourceRequested(const QString& sourceId);
    void sigItemsChanged();
    void sigSourceVisibilityChanged();

private:
    void __buildForm();
    void __retranslate();
    QGroupBox* __buildCard(const MappingItem& item);
    QGroupBox* __findCard(const QString& id) const;

    void __rebuildRows();
    void __refreshSummary();
    void __refreshVisibilityButtons();
    void __setSelectedSource(const QString& id, bool notify);
    bool __needsReview(const MappingItem& item) const;
    void __updateRowStatus(const QString& id);
    void __updateMapping(const QString& id, PCBSourceSide side, PCBLayerType type);
    int __findMapping(const QString& id) const;

    void __toggleSourceVisibility(const QString& id);
    void __showAllClicked(bool checked);
    QStringList __otherOutlineNames(const QString& id) const;

    QList<MappingItem> items;
    QString selectedSourceId;
    QSet<QString> hiddenSourceIds;

    QLabel* labelTitle = nullptr;
    QLabel* labelDescription = nullptr;
    QLabel* labelSummary = nullptr;
    QCheckBox* chkIsShowMappingAll = nullptr;
    QLabel* labelEmpty = nullptr;
    QScrollArea* scrollArea = nullptr;
    QWidget* scrollAreaWidgetContents = nullptr;
    QVBoxLayout* verticalLayoutMappings = nullptr;
    QLabel* labelHint = nullptr;
};
