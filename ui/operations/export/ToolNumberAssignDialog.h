#pragma once
// Batch numbering: lists every distinct cutter of the export dialog's
// table once (the first occurrence wins, with its number), lets the user
// change each number in place and, on Confirm, hands back identity key to
// number. The caller applies the mapping; Cancel leaves it empty.

#include <QDialog>
#include <QMap>
#include <QString>

#include <vector>

class HoverRowDelegate;
class QPushButton;
class QScrollBar;
class QTableWidget;
class ToolNumberEditWidget;

class ToolNumberAssignDialog : public QDialog
{
    Q_OBJECT
public:
    // Parallel lists, one entry per cutter occurrence; the key list may be
    // shorter or hold empty entries (then name, "|" and type text key it).
    ToolNumberAssignDialog(const std::vector<QString>& toolNames,
                           const std::vector<QString>& toolTypes,
                           const std::vector<QString>& toolNumbers, QWidget* parent,
                           const std::vector<QString>& identityKeys);
    ~ToolNumberAssignDialog() override;

    QMap<QString, int> getToolNumberMapping() const { return mapping; }

    void buildTable();
    void fixToolNumberCellWidgets();
    void updateHoverHighlight(int row);
    void updateCellWidgetBg(int row);
    bool eventFilter(QObject* watched, QEvent* event) override;

    int hoveredRow() const { return hovered; }
    ToolNumberEditWidget* editWidget(int row) const;

public slots:
    void onConfirmClicked();
    void onCancelClicked();
    void onEditWidgetMouseEntered(int row);
    void onEditWidgetMouseLeft(int row);

private:
    struct Row
    {
        QString key;
        QString name;
        QString typeText;
        int number = 0;
    };

    void scheduleFix();

    QTableWidget* table = nullptr;
    QScrollBar* scrollBar = nullptr;
    QPushButton* btnConfirm = nullptr;
    QPushButton* btnCancel = nullptr;
    HoverRowDelegate* delegate = nullptr;
    std::vector<Row> rows;
    int hovered = -1;
    bool fixing = false;
    QMap<QString, int> mapping;
};
