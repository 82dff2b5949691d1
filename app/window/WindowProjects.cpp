#include "app/window/WindowProjects.h"

#include "app/window/HomeWidget.h"
#include "app/window/MainWindow.h"
#include "app/window/MainWindowForm.h"
#include "base/AppSettings.h"
#include "base/FileDialogStart.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignArea.h"
#include "ui/device/ControlWidget.h"
#include "ui/schemes/ModeSelectorWidget.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <QCoreApplication>
#include <QDebug>
#include <QDir>
#include <QFileInfo>
#include <QPushButton>
#include <QStackedWidget>

// The texts keep the window's translation context (MainWindow::tr).

namespace {

const char* const kProjectFilter = "bwk File(*.bwk);;All files (*.*)";

QString previousSetting(const char* key)
{
    return AppSettings::openConfig()->value(QString::fromLatin1(key)).toString();
}

QString withProjectSuffix(const QString& path)
{
    return path.endsWith(QLatin1String(".bwk")) ? path : path + QStringLiteral(".bwk");
}

bool isReadableFile(const QString& path)
{
    const QFileInfo info(path);
    return info.isFile() && info.isReadable();
}

void removeFolder(const QString& path)
{
    QDir folder(path);
    if (folder.exists())
        folder.removeRecursively();
}

} // namespace

CutterPathDesignArea* WindowProjects::designArea() const
{
    return m_window->designArea();
}

void WindowProjects::setTitle(const QString& name)
{
    m_window->setWindowTitle(QStringLiteral("Brenwick-[") + name + QStringLiteral("]"));
}

void WindowProjects::warn(const QString& title, const QString& text)
{
    MyMessageBox::warning(m_window, title, text, QMessageBox::Ok);
}

QString WindowProjects::askSavePath()
{
    return ModalSeam::getSaveFileName(
        m_window, MainWindow::tr("Save File"),
        filedialogstart::startPath(previousSetting("Project/previousSave")),
        QString::fromLatin1(kProjectFilter));
}

bool WindowProjects::prepareNew()
{
    if (!settleChanges())
        return false;
    closeCurrent();
    return true;
}

bool WindowProjects::settleChanges()
{
    ProjectManager& manager = ProjectManager::getInstance();
    if (manager.getIsProjectChanged()) {
        MyMessageBox box(MyMessageBox::Information, MainWindow::tr("Tips"),
                         MainWindow::tr("Do you want to save the current project?"),
                         QMessageBox::Save | QMessageBox::Discard | QMessageBox::Cancel);
        box.setDefaultButton(QMessageBox::Save);
        box.setButtonText(QMessageBox::Save, MainWindow::tr("Save"));
        box.setButtonText(QMessageBox::Cancel, MainWindow::tr("Cancel"));
        box.setButtonText(QMessageBox::Discard, MainWindow::tr("Do not save"));
        const int answer = ModalSeam::execBox(box, box.modalRecord());
        if (answer == QMessageBox::Save) {
            QString target = manager.getProjectPath();
            if (manager.getIsNewProject() || target.isEmpty())
                target = askSavePath();
            if (target.isEmpty())
                return false;
            target = withProjectSuffix(target);
            m_window->__enterDesignTab();
            QString error;
            if (!manager.saveProjectFile(target, error)) {
                warn(MainWindow::tr("Save Project Failed"), error);
                return false;
            }
            m_form->widgetHome->updateRecentPrj();
        } else if (answer != QMessageBox::Discard) {
            return false;
        }
    }
    return true;
}

void WindowProjects::closeCurrent()
{
    ProjectManager& manager = ProjectManager::getInstance();
    if (manager.IsHaveProject()) {
        manager.setIsHaveProject(false);
        designArea()->closeProject();
        m_window->setWindowTitle(QStringLiteral("Brenwick"));
    }
    if (m_modeSelector) {
        ModeSelectorWidget* selector = m_modeSelector;
        m_modeSelector = nullptr;
        selector->close();
        selector->deleteLater();
    }
    m_pendingModelPath.clear();
    manager.resetProjectInfo();
    manager.setIsProjectChanged(false);
}

void WindowProjects::startNew()
{
    showSchemeSelect(QString(), SchemeAxisFilter::Any);
}

void WindowProjects::openChosen()
{
    qDebug() << "on_actionOpen_triggered";
    designArea()->closeCurrentChooseDlg();
    // The open project stays until a file is chosen: cancelling the file
    // dialog keeps it as it was.
    if (!settleChanges())
        return;
    QString folder = previousSetting("Project/previousOpen");
    const int slash = folder.lastIndexOf(QLatin1Char('/'));
    if (slash >= 0)
        folder = folder.left(slash);
    const QString path = ModalSeam::getOpenFileName(m_window, MainWindow::tr("Open File"),
                                                    filedialogstart::startPath(folder),
                                                    QStringLiteral("bwk File (*.bwk)"));
    if (path.isEmpty())
        return;
    open(path);
}

void WindowProjects::open(const QString& path)
{
    CutterPathDesignArea* design = designArea();
    design->setIsLoadProjecting(true);
    m_window->__enterDesignTab();
    QCoreApplication::processEvents();
    ProjectManager& manager = ProjectManager::getInstance();
    QString error;
    // The open project goes only once the new one has been read whole; a
    // failed open leaves it where it was.
    if (manager.openProject(path, error, [this] { closeForReplacement(); })) {
        design->updateProject();
        setTitle(manager.getProjectInfo().strProjectName);
        AppSettings::openConfig()->setValue(QStringLiteral("Project/previousOpen"), path);
        manager.saveRecentProject(path);
        const QString notice = manager.openNotice();
        // A damaged picture is drawn anew by the next save: until then the
        // project differs from its file.
        manager.setIsProjectChanged(!notice.isEmpty());
        m_form->widgetHome->updateRecentPrj();
        design->setIsLoadProjecting(false);
        if (!notice.isEmpty())
            MyMessageBox::information(m_window, MainWindow::tr("Project Picture"), notice);
        return;
    }
    design->setIsLoadProjecting(false);
    warn(MainWindow::tr("Open Project Failed"), error);
    if (manager.IsHaveProject())
        return;
    design->manageEventFilter(false);
    m_form->stackedWidget->setCurrentWidget(m_form->widgetHome);
    m_form->btnHome->setChecked(true);
}

void WindowProjects::closeForReplacement()
{
    ProjectManager& manager = ProjectManager::getInstance();
    if (manager.IsHaveProject()) {
        manager.setIsHaveProject(false);
        designArea()->closeProjectForReplacement();
    }
    if (m_modeSelector) {
        ModeSelectorWidget* selector = m_modeSelector;
        m_modeSelector = nullptr;
        selector->close();
        selector->deleteLater();
    }
    m_pendingModelPath.clear();
}

void WindowProjects::openFromDevicePage(const QString& path)
{
    if (settleChanges())
        open(path);
}

bool WindowProjects::save(bool askPath, const char* logLabel)
{
    designArea()->closeCurrentChooseDlg();
    ProjectManager& manager = ProjectManager::getInstance();
    QString target = manager.getProjectPath();
    if (askPath || manager.getIsNewProject() || target.isEmpty())
        target = askSavePath();
    qDebug() << logLabel << target;
    if (target.isEmpty())
        return false;
    target = withProjectSuffix(target);
    designArea()->saveProject();
    m_window->__enterDesignTab();
    QString error;
    if (!manager.saveProjectFile(target, error)) {
        warn(MainWindow::tr("Save Project Failed"), error);
        return false;
    }
    m_form->widgetHome->updateRecentPrj();
    setTitle(manager.getProjectInfo().strProjectName);
    manager.setIsProjectChanged(false);
    return true;
}

bool WindowProjects::saveBeforeQuit()
{
    if (!ProjectManager::getInstance().getIsProjectChanged())
        return true;
    MyMessageBox box(MyMessageBox::Information, MainWindow::tr("Tips"),
                     MainWindow::tr("Do you want to save the current project?"));
    box.addButton(MainWindow::tr("Save"), MyMessageBox::AcceptRole);
    box.addButton(MainWindow::tr("Do not save"), MyMessageBox::DestructiveRole);
    const int answer = ModalSeam::execBox(box, box.modalRecord());
    // Only a completed save or an explicit "Do not save" lets the quit go on:
    // the auto-save is removed after it, so anything else would lose the
    // changes.
    const bool saved = answer == MyMessageBox::AcceptRole && save(false, "save_fileName:");
    return saved || answer == MyMessageBox::DestructiveRole;
}

void WindowProjects::openHandedOver(const QString& path)
{
    if (m_schemeBusy || path.isEmpty())
        return;
    const QString suffix = QFileInfo(path).suffix().toLower();
    if (suffix == QLatin1String("bwk")) {
        if (settleChanges())
            open(path);
        return;
    }
    if (MachiningModes::anyModeAccepts(suffix)) {
        if (prepareNew())
            showSchemeSelect(path, SchemeAxisFilter::Any);
        return;
    }
    m_form->btnControl->click();
    m_form->stackedWidget->setCurrentWidget(m_form->widgetControl);
    m_form->widgetControl->loadGCode(path);
}

void WindowProjects::openUploadedModel(const QString& path, int axisCount)
{
    if (path.isEmpty() || !QFileInfo(path).isFile())
        return;
    if (!prepareNew())
        return;
    ProjectManager::getInstance().newProjectFile();
    setTitle(MainWindow::tr("Undefined"));
    SchemeAxisFilter filter = SchemeAxisFilter::Any;
    if (axisCount == 0)
        filter = SchemeAxisFilter::ThreeAxis;
    else if (axisCount == 1)
        filter = SchemeAxisFilter::FourAxis;
    showSchemeSelect(path, filter);
}

void WindowProjects::showSchemeSelect(const QString& path, SchemeAxisFilter filter)
{
    if (m_schemeBusy)
        return;
    const bool fileGiven = !path.isEmpty();
    if (fileGiven && !isReadableFile(path)) {
        warn(MainWindow::tr("Open Model Failed"),
             MainWindow::tr("Cannot read the model file: %1").arg(path));
        return;
    }
    const QFileInfo file(path);
    const MachiningModes::Offer offer =
        MachiningModes::offerFor(filter, fileGiven, file.suffix().toLower());
    if (offer.offered.isEmpty()) {
        warn(MainWindow::tr("Open Model Failed"),
             MainWindow::tr(
                 "No machining mode supports this file for the requested axis configuration: %1")
                 .arg(file.fileName()));
        return;
    }
    if (!fileGiven) {
        const bool wasBusy = m_schemeBusy;
        m_schemeBusy = true;
        m_window->__enterDesignTab();
        designArea()->closeCurrentChooseDlg();
        const bool prepared = prepareNew();
        m_schemeBusy = wasBusy;
        if (!prepared)
            return;
    }
    if (!m_modeSelector) {
        m_modeSelector = m_makeSelector(m_window);
        QObject::connect(m_modeSelector, &ModeSelectorWidget::sigModeSelector, m_window,
                         [this](const ModeSelectorType& mode) {
                             createProjectForScheme(static_cast<int>(mode));
                         });
        QObject::connect(m_modeSelector, &ModeSelectorWidget::sigCanceled, m_window,
                         [this] { m_pendingModelPath.clear(); });
    }
    m_pendingModelPath = fileGiven ? file.absoluteFilePath() : QString();
    m_modeSelector->setWindowTitle(
        fileGiven ? MainWindow::tr("Choose a Machining Mode - %1").arg(file.fileName())
                  : MainWindow::tr("Choose a Machining Mode"));
    m_modeSelector->customShow(offer.offered, offer.hidden);
}

void WindowProjects::createProjectForScheme(int mode)
{
    const bool wasBusy = m_schemeBusy;
    m_schemeBusy = true;
    struct RestoreBusy
    {
        bool& flag;
        bool value;
        ~RestoreBusy() { flag = value; }
    } restore{m_schemeBusy, wasBusy};
    const QString path = m_pendingModelPath;
    m_pendingModelPath.clear();

    const SchemeType scheme = MachiningModes::schemeFor(mode);
    if (scheme == SchemeType::None)
        return;
    ProjectManager& manager = ProjectManager::getInstance();
    if (!path.isEmpty()) {
        if (!isReadableFile(path)) {
            warn(MainWindow::tr("Open Model Failed"),
                 MainWindow::tr("Cannot read the model file: %1").arg(path));
            return;
        }
        m_window->__enterDesignTab();
        designArea()->closeCurrentChooseDlg();
        if (!prepareNew())
            return;
    }
    manager.newProjectFile();
    setTitle(MainWindow::tr("Undefined"));
    CutterPathDesignArea* design = designArea();
    design->sltModeSelectorType(static_cast<ModeSelectorType>(mode));
    QList<QString> files;
    if (!path.isEmpty())
        files.append(path);
    design->sltSelectScheme(scheme, files);
    if (!files.isEmpty() && scheme != SchemeType::PCB) {
        if (manager.getProjectInfo().nGraphihcessMaxNum <= 0)
            warn(MainWindow::tr("Open Model Failed"),
                 MainWindow::tr("No model could be imported from: %1")
                     .arg(QFileInfo(path).fileName()));
        else
            manager.setIsProjectChanged(true);
    }
}

void WindowProjects::checkRecovery()
{
    ProjectManager& manager = ProjectManager::getInstance();
    if (!manager.getIsTempPrj())
        return;
    const int answer = MyMessageBox::information(
        m_window, MainWindow::tr("Recovery Notification"),
        MainWindow::tr("The program didn't exit normally last time. Restore the auto-saved file?"),
        QMessageBox::Yes | QMessageBox::No, QMessageBox::NoButton);
    if (answer == QMessageBox::Yes) {
        QString error;
        if (manager.openTempProject(error)) {
            m_window->__enterDesignTab();
            designArea()->updateProject();
            manager.setIsProjectChanged(true);
            manager.getProjectInfo().strProjectName.clear();
            setTitle(MainWindow::tr("Undefined"));
        } else {
            warn(MainWindow::tr("Recovery Failed"), error);
        }
        return;
    }
    // Only an explicit No gives the auto-save up; a box closed any other way
    // keeps it, so the offer comes again at the next start.
    if (answer == QMessageBox::No)
        removeFolder(AppSettings::appDataDir() + QStringLiteral("/temp/autosave"));
}

void WindowProjects::clearTempFiles()
{
    removeFolder(AppSettings::appDataDir() + QStringLiteral("/temp"));
}

void WindowProjects::sendToMachine(const QString& path)
{
    m_form->btnControl->click();
    m_form->widgetControl->sendToMachine(path);
}
