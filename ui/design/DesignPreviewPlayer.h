#pragma once
// The simulation preview of the Design page: the floating playback bar over
// the view, the preview's entry and exit, the preview panel's display
// toggles, and the two polls of the preview (its loading, then its progress
// while playing). The simulation runs on the preview's own thread; the
// player only polls it from the user-interface thread.
//
// The page owns one player; the bar's widgets are children of the page.

#include "project/MachiningAngle.h"

#include <QList>
#include <QObject>
#include <QString>
#include <QTimer>

#include <functional>
#include <memory>
#include <string>
#include <unordered_set>

class Interaction;
class MenuListWidget;
class Paths;
class PreviewFacade;
class QButtonGroup;
class QLabel;
class QProgressDialog;
class QPushButton;
class QSlider;
class QWidget;
struct CutterPathDesignAreaForm;

class DesignPreviewPlayer : public QObject
{
public:
    // What the player uses of its page.
    struct Page
    {
        QWidget* widget = nullptr; // parent of the bar and of message boxes
        CutterPathDesignAreaForm* form = nullptr;
        MenuListWidget* menu = nullptr;
        QProgressDialog* progress = nullptr;
        Interaction* interaction = nullptr;
        // Switches the page's work coordinate view.
        std::function<void(MachiningAngle)> changeCoordinate;
        // Applies the stored show states of layers and operations.
        std::function<void()> restoreShowStates;
    };
    // Where the preview comes from: the workspace's tri-dexel preview when
    // unset; a source may answer null (no preview).
    using Source = std::function<PreviewFacade*()>;

    explicit DesignPreviewPlayer(Page page);
    ~DesignPreviewPlayer() override;

    // The play button's icon: pause for "pause", play for anything else.
    static void setPlayIcon(QPushButton* button, const QString& state);

    void setSource(Source source);
    bool isActive() const { return m_active; }
    void start(const QList<Paths*>& paths);
    void exit();
    // Stops the polls and the simulation; the preview stays open.
    void stop();
    // Stops everything for good (the page goes).
    void shutDown();
    // Keeps the bar centred at the bottom of the view.
    void placeBar();

    // The preview panel's display toggles; nothing while no preview is open.
    void showToolPath(bool visible);
    void showMaterial(bool visible);
    void showTool(bool visible);
    void showTexture(bool visible);
    void showFastSpeed(bool fast);
    void showModels(int checkState);

    // The polls' handlers.
    void onLoadPoll();
    void onProgressTick();

    QTimer* loadTimer() { return &m_loadTimer; }
    QTimer* progressTimer() { return &m_progressTimer; }
    bool isPlaying() const { return m_playing; }
    int speedLevel() const { return m_speedLevel; }
    const std::unordered_set<std::string>& modelMeshIds() const { return m_modelMeshIds; }

private:
    void buildBar();
    PreviewFacade* preview();
    void syncSpeedButtons(int level);
    void closeProgress();
    void hideBar();
    void collectModelMeshIds(const QList<Paths*>& paths);
    void onPlayToggle();
    void onSeek(int value);
    void onSpeedSelected(int id);

    Page m_page;
    Source m_source;
    // The adapter over the workspace's preview, and the preview it wraps.
    std::unique_ptr<PreviewFacade> m_dexelAdapter;
    const void* m_dexelForAdapter = nullptr;
    QTimer m_loadTimer;
    QTimer m_progressTimer;
    bool m_active = false;
    bool m_playing = false;
    int m_speedLevel = 4;
    MachiningAngle m_savedAngle = MachiningAngle(0);
    std::unordered_set<std::string> m_modelMeshIds;
    // The playback bar (children of the page).
    QWidget* m_bar = nullptr;
    QWidget* m_playback = nullptr;
    QWidget* m_loading = nullptr;
    QPushButton* m_playButton = nullptr;
    QSlider* m_slider = nullptr;
    QButtonGroup* m_speedGroup = nullptr;
    QLabel* m_loadingLabel = nullptr;
};
