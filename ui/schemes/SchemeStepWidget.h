#pragma once
// A page of a guided scheme: the operations of one kind (and stage) that
// the scheme will create, one item card each. The page numbers, activates,
// sizes and deletes its cards, keeps them in the open project's scheme list
// of its kind, refreshes their tools from the recommender and checks them
// before the Design page moves on or generates.
//
// The work lives in free functions beside the class (the step texts, the
// card factory, the persistence, tool and validation rules); the class
// holds the widget tree and the state they share. User-interface thread
// only.

#include "model/PathType.h"
#include "project/SchemeType.h"
#include "recommend/RecommendedToolResult.h"
#include "schemes/core/SchemeStepConfig.h"

#include <QList>
#include <QPointer>
#include <QSize>
#include <QString>
#include <QWidget>

#include <string>
#include <vector>

class BaseDragDropListWidget;
class ImagePulseHighlighter;
class Paths;
class QLabel;
class QListWidgetItem;
class QPushButton;
class Interaction;
class ToolRecommendationSession;

class SchemeStepWidget : public QWidget
{
    Q_OBJECT

public:
    // `facade`: the workspace whose selection the page and its cards take.
    SchemeStepWidget(const SchemeStepConfig& config, Interaction* facade,
                     QWidget* parent = nullptr);
    ~SchemeStepWidget() override;

    const SchemeStepConfig& config() const { return stepConfig; }
    PathType pagePathType() const { return stepConfig.pathType; }
    // The page of that kind and stage.
    bool matchesSchemePage(PathType type, bool finishing) const;

    // Plays the pulse over the step picture (the page became current).
    void playImagePulse();
    // The objects new cards start with.
    void setInitialSelectedMeshes(const std::vector<std::string>& ids, int count);
    const std::vector<std::string>& initialSelection() const { return initialIds; }
    int initialSelectionCount() const { return initialCount; }

    // Makes the card of the row active and scrolls it to the top; false,
    // with nothing changed, for a row without a card.
    bool activateSchemeItem(int index);
    // The row of the active card, -1 for none.
    int activeSchemeItem() const;
    // The cards in row order.
    QList<QWidget*> schemeItems() const;

    // --- the project's scheme list of the page ---
    // Replaces the page's list in the open project with its cards' records.
    void saveSchemeToPrj();
    // Rebuilds the cards from the page's list in the open project. The
    // project counts as changed only when stored records could not be shown.
    void updateUIFromPrj();

    // --- tools ---
    // Relief pages are rebuilt from the recommendation (failures into
    // `session` when given); on the others the cards' tools are marked
    // stale.
    void updateRecommendedTools(ToolRecommendationSession* session);
    // On a 3D relief page: every card has a current cutter (an id and a
    // name; a blank "None" is none).
    bool hasValidCutter() const;
    // On a 3D relief page, the first card without a cutter, named: on the
    // finishing page with the collet or cutter that would serve it, on the
    // others with what its recommendation said; empty on the other pages
    // and where every card has one.
    QString missingCutterNotice() const;

    // --- checks before leaving the step or generating ---
    // 3D CNC pages: every card has objects and its tools; the reason goes to
    // `error` (may be null) and the failing card becomes active.
    bool validateRequiredInputs(QString* error = nullptr);
    // The finishing 3D pocket page: asks, parented to `parent` (the page
    // when null), whether to go on when a finishing card works on a model
    // no rough item covers.
    bool confirmPocketFinishingRoughCoverage(QWidget* parent);
    // 2D and 3D CNC pages: the cards' own rules, each refusal in a warning
    // box parented to `parent`.
    bool validateSchemeItems(QWidget* parent) const;

signals:
    void sigStartChooseObj(std::vector<std::string> lstObjID, QWidget* widget,
                           int emChooseType = 0);
    void sigEndChooseObj(bool bContour = false);
    void sigClearChooseObj();
    void sigGenerateContour(Paths* pPathInfo);
    void sigClearContour(Paths* pPathInfo);
    void sigCloseChooseDlg(Paths* pPathInfo);
    void sigEnableMenuList(bool bEnable);
    void sigHideSchemePreviewContours();

public slots:
    void sltChangeItemHeight(QSize size);
    void sltDeleteListItem();
    void sltStartChooseObj(std::vector<std::string> ids, QWidget* widget, int emChooseType = 0);
    void on_btnTxtAddPath_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The selected shapes a new card of a laser page takes: all of the
    // selection when it is all of the page's kind, else none.
    void preselectedShapes(std::vector<std::string>& ids, int& count);
    // Makes and appends one card; null when the page has no card kind or
    // its one-card limit is reached (`warnAtLimit` shows the box then).
    QWidget* addListItem(const QList<RecommendedToolResult>& recommendations,
                         ToolRecommendationSession* session, bool warnAtLimit = true);
    // Every card goes, numbering restarts; `markChanged` marks the project.
    void clearListWidget(bool markChanged = true);
    void setActiveSchemeItem(QWidget* card);
    void refreshSchemeItemNumbers();
    void installActivationFilter(QWidget* card);
    void refreshSchemeItemStyle(QWidget* card);
    void markAllSchemeItemToolsDirty();
    void relayoutItems();
    int rowOf(const QWidget* card) const;
    void takeRow(int row);

    SchemeStepConfig stepConfig;
    Interaction* facade = nullptr;
    std::vector<std::string> initialIds;
    int initialCount = 0;
    int nextNumber = 1;
    ImagePulseHighlighter* pulse = nullptr;

    QLabel* lblSchemeStepName = nullptr;
    QLabel* lblSchemeStepImage = nullptr;
    QLabel* lblSchemeStepDetail = nullptr;
    QPushButton* btnTxtAddPath = nullptr;
    BaseDragDropListWidget* listWidget = nullptr;
};
