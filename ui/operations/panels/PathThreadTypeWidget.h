#pragma once
// The "Thread Type" panel of the thread dialogs: the thread's hand and, for
// the 2D thread, internal or external. Its folded summary names the thread
// diameter the dialog hands it.

#include "model/PathType.h"
#include "ui/operations/panels/FoldStatePanel.h"

#include <map>

class Paths;
class QAbstractButton;
class QLabel;

namespace Ui {
class PathThreadTypeWidget;
}

class PathThreadTypeWidget : public FoldStatePanel
{
    Q_OBJECT

public:
    explicit PathThreadTypeWidget(QWidget* parent = nullptr);
    ~PathThreadTypeWidget() override;

    void setCurrentPathType(const PathType& type);
    void getCurrentPathThreadType(Paths* path);
    void setCurrentPathThreadType(Paths* path);
    // The diameter the summary names; shows at the next fold change.
    void setThreadSize(double size);

    // A press on a picture checks its radio button and clicks it.
    bool eventFilter(QObject* watched, QEvent* event) override;

private slots:
    void on_btnWgtTitle_clicked();

protected:
    void __applyFoldState() override;
    void __updateHeight() override;

private:
    void __initUI();
    void __updateUI(PathType type);
    void __initConnection();
    QString __msgTipThreadType(QString fallback) const;

    Ui::PathThreadTypeWidget* ui;
    PathType m_type{};
    QString m_fallbackSummary;
    double m_threadSize = 0.0;
    std::map<QLabel*, QAbstractButton*> m_pictureButtons;
};
