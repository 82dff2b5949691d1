#pragma once
// The Home page: the signed-in user on the login button, "Create Project"
// and "Open Project", and the recently used projects as cards (thumbnail,
// file name, time of the last change). A card opens its project; a card
// whose file is gone may be dropped from the list. The page starts the
// cloud login, checks the login state when it is first shown in a program
// run, and stops a database synchronisation worker handed to it.
//
// The recent list itself is ProjectManager's; the page only shows it.
// Online state comes from NetworkState, modal boxes go through ModalSeam
// and the browser through BrowserSeam.

#include <QImage>
#include <QPointer>
#include <QString>
#include <QWidget>

class GridLayoutManager;
class QThread;

namespace Ui {
class HomeWidget;
}

class HomeWidget : public QWidget
{
    Q_OBJECT

public:
    static constexpr int kItemWidth = 310;
    static constexpr int kItemHeight = 270;
    // How long a synchronisation thread is given to stop.
    static constexpr int kSyncQuitWaitMs = 5000;

    explicit HomeWidget(QWidget* parent = nullptr);
    ~HomeWidget() override;

    Ui::HomeWidget* form() const { return ui; }
    GridLayoutManager* gridManager() const { return grid; }
    QWidget* selectedRow() const { return selected; }
    // Whether the scroll area shows the empty-state picture.
    bool showsEmptyState() const;

    // Takes over a synchronisation run on `thread` with its `worker`; the
    // page stops them when the run ends or when it is destroyed, giving the
    // thread `quitWaitMs` to stop.
    void adoptSyncWorker(QThread* thread, QObject* worker, int quitWaitMs = kSyncQuitWaitMs);

    void updateRecentPrj();
    void startLoginFlow();
    void creatorRecentFile(const QImage& image, const QString& filePath, const QString& timeText);

    // Whether the first-show steps already ran in this program run.
    static bool firstShowDone();
    // Forgets the first show, for tests that start afresh in one process:
    // the next show of a page runs the first-show steps again.
    static void resetFirstShow();

signals:
    void sigNewProject();
    void sigOpenProject();
    void sigOpenPrjFilePath(const QString& openFilePath);

public slots:
    void sltUpdateUserInfo(const QString& userName, const QString& userId);
    void sltUpdateAllDataBase();
    void sltSyncDataBaseFinished(bool success, const QString& message);
    void sltStackedCurrentRowChanged(int index);
    void on_btnTxtMainCreatePrj_clicked();
    void on_btnTxtOpenProject_clicked();
    void on_btnTxtClear_clicked();
    void on_btnTxtLoginOrRegister_clicked();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void showEvent(QShowEvent* event) override;

private:
    void __setupGridManager();
    void __InitUi();
    void __handleWidgetClick(QWidget* widget);
    void __setSelectedWidget(QWidget* widget);
    void __initRecenFile();
    void __cleanupSyncThread();
    void __setEmptyState(bool empty);
    void __onCardClicked(QWidget* card, const QString& path);
    // Warns and returns false when the network is down or not active.
    bool __checkNetwork();

    Ui::HomeWidget* ui = nullptr;
    GridLayoutManager* grid = nullptr;
    QWidget* selected = nullptr;
    QThread* syncThread = nullptr;
    int syncQuitWaitMs = kSyncQuitWaitMs;
    QPointer<QObject> syncWorker;
};
