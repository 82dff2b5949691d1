#pragma once
// The "Strategy" panel: how the passes of an operation are laid out. One
// class serves eleven dialogs; the kind and the variant the dialog gives
// decide which groups show. The choices and their rules live in
// StrategyChoices (ui/operations/rules): every rule reads the widgets into
// that record, applies itself and shows the record again, so the widgets
// never hold a state the rules do not know.

#include "model/PathType.h"
#include "ui/operations/panels/FoldStatePanel.h"
#include "ui/operations/rules/StrategyChoices.h"

#include <map>

class Paths;
class QAbstractButton;
class QLabel;

namespace Ui {
class PathStrategyWidget;
}

class PathStrategyWidget : public FoldStatePanel
{
    Q_OBJECT

public:
    explicit PathStrategyWidget(QWidget* parent = nullptr);
    ~PathStrategyWidget() override;

    // Called once by the dialog before anything else; opens the panel.
    void setCurrentPathType(const PathType& type, StrategyType variant = OwnStrategy);
    // Operation to panel and panel to operation, by the operation's kind.
    void getCurrentPathStrategy(Paths* path);
    void setCurrentPathStrategy(Paths* path);

    void updateParallelClicked(bool parallel);
    bool isParallelChecked() const;
    bool isSpiralChecked() const;
    bool spiralCheckedBeforeParallel() const { return m_spiralBeforeParallel; }
    void setSpiralEnabled(bool enabled);
    void leaveSpiralPlunge();
    void restoreSpiralPlunge();
    // Now and once more after the event loop has run.
    void refreshHeight();

    // A left press on a picture checks its radio button and clicks it.
    bool eventFilter(QObject* watched, QEvent* event) override;

signals:
    void sigBtnParallelClicked(bool isParalle);

private slots:
    void on_btnWgtTitle_clicked();
    void on_radioBtnOffset_clicked();
    void on_radioBtnParallel_clicked();
    void on_radioBtnSpiral_clicked();
    void on_radioBtnDirectly_clicked();
    void on_radioBtnPositionInSide_clicked();
    void on_radioBtnPositionOutSide_clicked();
    void on_radioBtnPositionOnVector_clicked();
    void on_checkBox_Multilayer_clicked(bool clicked);
    void on_radioBtn_vector_bound_clicked();
    void on_radioBtn_material_bound_clicked();
    void on_radioBtn_model_bound_clicked();

protected:
    void __applyFoldState() override;
    void __updateHeight() override;

private:
    void __initUI();
    void __initConnection() {}
    void __setupLabelRadioConnections();
    void __updateUI(PathType type);
    QString __msgTipStrategy(QString fallback) const;

    // The widgets as a record, and the record into the widgets.
    StrategyChoices __readChoices() const;
    void __showChoices(const StrategyChoices& choices);
    // Reads, applies `rule`, shows.
    template <class Rule> void __apply(Rule&& rule);

    Ui::PathStrategyWidget* ui;
    std::map<QLabel*, QAbstractButton*> m_labelButtons;
    QString m_fallbackSummary; // never changed
    PathType m_type = static_cast<PathType>(-1);
    Paths* m_path = nullptr; // the operation last copied, not owned
    StrategyType m_variant = OwnStrategy;
    bool m_spiralBeforeParallel = false;
};
