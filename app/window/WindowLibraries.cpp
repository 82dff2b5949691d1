/*
 * Opens the library dialogs and passes their changes on in two directions: to the widgets that
 * show library data and to the account sync. Dialog signals go to window slots, and a sync's own
 * result comes back through libraryChanged. The material dialog is made anew for each opening,
 * while the cutter library is a shared instance that must not be deleted here.
 */
#include "app/window/WindowLibraries.h"

#include "app/window/MainWindow.h"
#include "base/AppSettings.h"
#include "cloud/Auth0Manager.h"
#include "cloud/LibrarySyncRunner.h"
#include "cloud/NetworkState.h"
#include "library/ui/CutterLibWgt.h"
#include "library/ui/MaterialLibDialog.h"
#include "project/ProjectManager.h"
#include "ui/design/CutterPathDesignArea.h"
#include "widgets/ModalSeam.h"
#include "widgets/MyMessageBox.h"

#include <memory>

// The texts keep the window's translation context (MainWindow::tr).

WindowLibraries::WindowLibraries(MainWindow* window) : m_window(window)
{
    // Rows a sync committed: the cutter library and the window's material
    // users read the database again.
    QObject::connect(
        LibrarySyncRunner::instance(), &LibrarySyncRunner::libraryChanged, m_window,
        [window] {
            // Queued, so this runs from the window's event loop and not inside the sync's emit.
            // With the window as context object, the connection ends when the window is destroyed.
            CutterLibWgt::getInstance()->onLibraryChanged();
            window->sltMaterialLibDataChanged();
        },
        Qt::QueuedConnection);
}

void WindowLibraries::openMaterialLibrary()
{
    auto* dialog = new MaterialLibDialog(m_window);
    // Qt calls slots in the order they were connected, so the window takes up the changed
    // materials before the sync is considered.
    QObject::connect(dialog, &MaterialLibDialog::sigDataBaseChanged, m_window,
                     &MainWindow::sltMaterialLibDataChanged);
    QObject::connect(dialog, &MaterialLibDialog::sigDataBaseChanged, m_window,
                     &MainWindow::sltSyncCustomerDataBase);
    ModalSeam::execDialog(*dialog);
    dialog->deleteLater();
}

void WindowLibraries::openCutterLibrary()
{
    CutterLibWgt* library = CutterLibWgt::getInstance();
    library->set_butten_enabled(false);
    // The instance outlives each opening; connecting every time would make one change start as
    // many sync checks as there had been openings.
    if (!m_cutterLibConnected) {
        m_cutterLibConnected = true;
        QObject::connect(library, &CutterLibWgt::sigDataBaseChanged, m_window,
                         &MainWindow::sltSyncCustomerDataBase, Qt::UniqueConnection);
    }
    ModalSeam::execDialog(*library);
}

void WindowLibraries::onMaterialsChanged()
{
    // The cutter library refreshes with or without a project, but the design widgets only when a
    // project is open.
    CutterLibWgt::getInstance()->refreshMaterialAssociations();
    if (ProjectManager::getInstance().IsHaveProject())
        m_window->designArea()->refreshProjectMaterialWidgets();
}

// Checks run from cheap to costly. No stored user name or no valid refresh token ends it silently,
// since there is no session to sync; network trouble is reported to the user.
void WindowLibraries::syncAccountData()
{
    const QString user =
        AppSettings::openConfig()->value(QStringLiteral("UserInfor/user_name")).toString();
    if (user.isEmpty())
        return;
    const NetworkState& network = NetworkState::current();
    if (!network.isOnline()) {
        MyMessageBox::warning(
            m_window, MainWindow::tr("Network Error"),
            MainWindow::tr(
                "Currently not connected to the Internet, please check your network settings."),
            QMessageBox::Ok);
        return;
    }
    if (!network.isConfigurationActive()) {
        MyMessageBox::warning(m_window, MainWindow::tr("Network Error"),
                              MainWindow::tr("Network configuration is not activated."),
                              QMessageBox::Ok);
        return;
    }
    Auth0Manager* account = Auth0Manager::instance();
    if (!account->isRefreshtokenValid())
        return;
    if (account->isTokenValid()) {
        LibrarySyncRunner::instance()->request();
        return;
    }
    // The lambda must end its own connection, whose handle exists only after connect() returns;
    // the shared pointer lets it read the handle later. Without the disconnect, each later token
    // refresh would start another sync cycle.
    auto once = std::make_shared<QMetaObject::Connection>();
    *once = QObject::connect(account, &Auth0Manager::tokenRefreshed, m_window, [once] {
        QObject::disconnect(*once);
        LibrarySyncRunner::instance()->request();
    });
    // Called after connecting, so that even a refresh that finishes at once is noticed.
    account->refreshToken();
}
