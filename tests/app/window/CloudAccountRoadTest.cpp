// The cloud account by hand in the program's own window: a stored user
// name and no tokens, and the network up only once the window is made, so
// the Home page's first show asks to log in; Ok
// sends the test browser to the fake identity provider, whose redirect
// comes back through the single-instance channel as a second copy would
// send it. The login button then shows the profile's name, a sync cycle
// pulls the cloud's official and user rows into the library, the cutter
// library opened from the project menu shows the pulled group, a material
// added by hand in the material library is pushed, and a click
// on the button signs out through the provider's end-session page. No
// secret reaches the log or "config.ini". The window's picture is saved.
#include "app/window/HomeWidget.h"
#include "app/window/HomeWidgetForm.h"
#include "app/window/InstanceGuard.h"
#include "app/window/InstanceRequests.h"
#include "app/window/MainWindowForm.h"
#include "app/window/WebHandoffWiring.h"
#include "base/AppSettings.h"
#include "cloud/Auth0Manager.h"
#include "cloud/LibrarySyncRunner.h"
#include "library/ui/MaterialItemWidget.h"
#include "tests/app/window/ByHand.h"
#include "tests/app/window/FakeNetwork.h"
#include "tests/app/window/RoadSteps.h"
#include "tests/app/window/WindowFixture.h"
#include "tests/base/LogCollector.h"
#include "tests/support/WaitFor.h"
#include "tests/support/fakecloud/FakeCloud.h"
#include "tests/support/fakecloud/FakeCloudApi.h"
#include "tests/support/fakecloud/FakeIdentityProvider.h"

#include <QJsonArray>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTimer>
#include <QTreeWidget>

namespace {

using testwait::pumpUntil;

const QString kKey = QStringLiteral("BrenwickCloudRoad");
const QString kApiKey = QStringLiteral("Tq3wXmB7vRzK9nHcLp2YdGfJ6sWuAe4NbVhM8kQtZoE");

class CloudAccountRoad : public WindowFixture
{
protected:
    void SetUp() override
    {
        WindowFixture::SetUp();
        FakeHttpsServer::trustTestCertificate();
        ASSERT_TRUE(server.listening());
        {
            QSettings settings(settingsDir.filePath("setting.ini"), QSettings::IniFormat);
            settings.setValue("ServerUrl/identity", server.baseUrl().toString());
            settings.setValue("ServerUrl/api", server.baseUrl().toString());
            settings.setValue("ServerUrl/resource", "https://api.brenwick.test/");
            settings.setValue("ServerUrl/apiKey", kApiKey);
        }
        AppSettings::setServerSettingsDir(settingsDir.path());
        AppSettings::openConfig()->setValue("UserInfor/user_name", "Ada Before");
        ASSERT_TRUE(roadsteps::seedLibrary(library, {}));
        cloud.publishOfficial("t_MaterialCategory",
                              QJsonArray{QJsonObject{{"materialCategoryID", "{cloud-cat}"},
                                                     {"materialCategoryName", "Cloud metals"}}},
                              "2090-06-01T00:00:00Z", "7");
        cloud.pushUser(
            "2000-01-01T00:00:00Z",
            QJsonObject{{"tables",
                         QJsonObject{{"t_CustomerCutterGroup",
                                      QJsonArray{QJsonObject{{"cutterGroupid", "{cloud-group}"},
                                                             {"name", "Cloud group"},
                                                             {"parentId", QJsonValue()},
                                                             {"lastUpdateDate", "2089-01-01"}}}}}}},
            [](const CloudLibraryAnswer&) {});
        // The first copy's channel, wired as start-up wires it.
        ASSERT_TRUE(first.isListening());
        QObject::connect(&first, &InstanceGuard::messageAvailable, Auth0Manager::instance(),
                         &Auth0Manager::onCodeReceived);
        QObject::connect(&first, &InstanceGuard::sigLogoutUserInfo, Auth0Manager::instance(),
                         &Auth0Manager::sltLogoutUaserInfo);
        Auth0Manager::instance()->setPrompts(WebHandoffWiring::cloudPrompts(nullptr));
        previousOpener = BrowserSeam::setOpener([this](const QUrl& url) {
            visited << url;
            QTimer::singleShot(0, [this, url] { follow(url); });
            return true;
        });
    }
    void TearDown() override
    {
        BrowserSeam::setOpener(previousOpener);
        Auth0Manager::instance()->setPrompts(CloudPrompts());
        WindowFixture::TearDown();
        AppSettings::setServerSettingsDir(QString());
    }

    // The browser: the provider's page sends it on, and the desktop hands
    // the program's address to a second copy, which forwards it.
    void follow(const QUrl& url)
    {
        const QUrl back = url.path() == QLatin1String("/oauth2/authorize")
                              ? provider.authorize(url)
                              : provider.endSession(url);
        ASSERT_TRUE(back.isValid()) << provider.refusal.toStdString();
        InstanceGuard second(kKey, runtime.path());
        ASSERT_TRUE(second.isRunning());
        const QString message = InstanceRequests::messageForArgument(back.toString());
        ASSERT_FALSE(message.isEmpty());
        EXPECT_TRUE(second.sendMessage(message, 1000));
    }
    // Clicks the entry of an open menu, once the menu is on screen.
    static void pickMenuEntry(QMenu* menu, const char* text)
    {
        ASSERT_TRUE(pumpUntil("the menu open", [&] { return menu->isVisible(); }));
        for (QAction* action : menu->actions())
            if (action->text() == QLatin1String(text)) {
                QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier,
                                  menu->actionGeometry(action).center());
                return;
            }
        ADD_FAILURE() << "no menu entry " << text;
        menu->close();
    }
    // In the shown material library: a click on the category's row, its add
    // button, the name typed and Return; true once the row holds the name.
    static bool addMaterialByHand(QDialog& dialog, const QString& category, const QString& name)
    {
        auto* list = dialog.findChild<QListWidget*>(QStringLiteral("listWidget"));
        if (!list || !pumpUntil("the dialog on screen", [&] { return byhand::onScreen(list); }))
            return false;
        QListWidgetItem* row = nullptr;
        for (int i = 0; i < list->count(); ++i)
            if (auto* widget = qobject_cast<MaterialItemWidget*>(list->itemWidget(list->item(i))))
                if (widget->findChild<QLineEdit*>(QStringLiteral("lineEdit"))->text() == category)
                    row = list->item(i);
        if (!row) {
            QStringList shown;
            for (QLineEdit* line : list->findChildren<QLineEdit*>(QStringLiteral("lineEdit")))
                shown << line->text();
            ADD_FAILURE() << "no category row " << category.toStdString() << " among "
                          << shown.join(", ").toStdString();
            return false;
        }
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::NoModifier,
                          list->visualItemRect(row).center());
        auto* add = list->itemWidget(row)->findChild<QPushButton*>(QStringLiteral("btnAdd"));
        if (!add || !pumpUntil("the add button", [&] { return byhand::onScreen(add); }) ||
            !byhand::click(add))
            return false;
        QLineEdit* edit = nullptr;
        if (!pumpUntil("the new row in edit", [&] {
                for (QLineEdit* line : list->findChildren<QLineEdit*>(QStringLiteral("lineEdit")))
                    if (!line->isReadOnly() && line->isEnabled())
                        edit = line;
                return edit != nullptr;
            }))
            return false;
        edit->selectAll();
        QTest::keyClicks(edit, name);
        QTest::keyClick(edit, Qt::Key_Return);
        return static_cast<bool>(
            pumpUntil("the row named", [&] { return edit->isReadOnly() && edit->text() == name; }));
    }
    QStringList libraryRows(const char* statement)
    {
        QSqlDatabase db = library.arrange();
        QSqlQuery query(QString::fromLatin1(statement), db);
        QStringList rows;
        while (query.next())
            rows << query.value(0).toString();
        return rows;
    }

    FakeNetwork network{true, true};
    QTemporaryDir settingsDir;
    QTemporaryDir runtime;
    librarytest::LibraryFile library;
    FakeHttpsServer server;
    fakecloud::FakeIdentityProvider provider{server};
    fakecloud::FakeCloud cloud;
    fakecloud::FakeCloudApi api{
        server, cloud, [this](const QString& token) { return provider.isLive(token); }, kApiKey};
    InstanceGuard first{kKey, runtime.path()};
    QList<QUrl> visited;
    BrowserSeam::Opener previousOpener;
};

} // namespace

TEST_F(CloudAccountRoad, LoginSyncAndSignOutByHand)
{
    LogCollector log;
    HomeWidget::resetFirstShow();
    script.answer(QMessageBox::Ok);
    QSignalSpy cycles(LibrarySyncRunner::instance(), &LibrarySyncRunner::cycleFinished);
    // The network comes up between the window's making and its first show,
    // so the stored name stays until the page asks.
    network.online = network.active = false;
    window = new MainWindow(&translator, nullptr);
    network.online = network.active = true;
    window->resize(1280, 900);
    window->show();
    ASSERT_TRUE(pumpUntil("the window on screen", [&] { return window->isVisible(); }));

    // The first show asked, and Ok started the login in the browser.
    ASSERT_GE(script.boxes.size(), 1u);
    EXPECT_EQ(script.boxes[0].title, "Tips");
    EXPECT_TRUE(script.boxes[0].text.startsWith("No user is logged in."));
    QPushButton* login = window->homeWidget()->form()->btnTxtLoginOrRegister;
    ASSERT_TRUE(
        pumpUntil("the profile on the button", [&] { return login->text() == "Ada Fake"; }));
    EXPECT_EQ(provider.codeExchanges, 1);
    auto settings = AppSettings::openConfig();
    EXPECT_EQ(settings->value("UserInfor/user_name").toString(), "Ada Fake");
    EXPECT_EQ(settings->value("UserInfor/user_id").toString(), "u-42");
    EXPECT_EQ(settings->value("UserInfor/user_email").toString(), "ada@fake.test");
    EXPECT_EQ(settings->value("UserInfor/auth0_id").toString(), "fake|42");

    // The cycle after the login pulled the cloud's rows.
    ASSERT_TRUE(pumpUntil("the sync cycle", [&] { return cycles.count() >= 1; }));
    EXPECT_TRUE(cycles[0][0].toBool()) << cycles[0][1].toString().toStdString();
    EXPECT_TRUE(libraryRows("SELECT materialCategoryName FROM t_MaterialCategory")
                    .contains("Cloud metals"));
    EXPECT_EQ(libraryRows("SELECT name FROM t_CustomerCutterGroup"), QStringList{"Cloud group"});
    byhand::saveGrab(window, QStringLiteral("CloudAccountRoad-signed-in"));

    // The cutter library, from the project menu, shows the pulled group.
    QStringList groupsShown;
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        if (auto* tree = dialog.findChild<QTreeWidget*>())
            for (QTreeWidgetItem* item :
                 tree->findItems(QStringLiteral("*"), Qt::MatchWildcard | Qt::MatchRecursive))
                groupsShown << item->text(0);
        dialog.reject();
        return 0;
    });
    QPushButton* projectMenu = window->form()->btnProjectMenu;
    QTimer::singleShot(0, [&] { pickMenuEntry(projectMenu->menu(), "Tool Lib"); });
    ASSERT_TRUE(byhand::click(projectMenu));
    ASSERT_TRUE(pumpUntil("the cutter library shown", [&] { return !groupsShown.isEmpty(); }));
    EXPECT_TRUE(groupsShown.contains("Cloud group")) << groupsShown.join(", ").toStdString();

    // A material added by hand in the material library goes up with the
    // cycle its change starts.
    const int pushesBefore = cloud.pushesStored;
    bool added = false;
    script.act([&](QDialog& dialog, const ModalSeam::BoxRecord&) {
        dialog.show();
        added = addMaterialByHand(dialog, "Non-metal", "Cloud oak");
        // The seam's answer: the window closed.
        dialog.close();
        return 0;
    });
    QTimer::singleShot(0, [&] { pickMenuEntry(projectMenu->menu(), "Material Lib"); });
    ASSERT_TRUE(byhand::click(projectMenu));
    ASSERT_TRUE(pumpUntil("the material library closed", [&] { return added; }));
    ASSERT_TRUE(pumpUntil("the push of the new material", [&] {
        for (const QJsonObject& row : cloud.userRows("t_CustomerMaterialList"))
            if (row.value("materialSubcategoryName").toString() == "Cloud oak")
                return cloud.pushesStored > pushesBefore;
        return false;
    }));

    // A click on the name signs out through the provider's page.
    ASSERT_TRUE(byhand::click(login));
    ASSERT_TRUE(pumpUntil("signed out", [&] { return login->text() == "Login/Register"; }));
    EXPECT_FALSE(Auth0Manager::instance()->isRefreshtokenValid());
    EXPECT_FALSE(AppSettings::openConfig()->contains("UserInfor/user_name"));
    ASSERT_EQ(visited.size(), 2);
    EXPECT_EQ(visited[1].path(), "/oauth2/end-session");

    const QString config = readUtf8File(AppSettings::configFile());
    for (const QString& secret : provider.secrets) {
        EXPECT_FALSE(log.text().contains(secret)) << secret.toStdString();
        EXPECT_FALSE(config.contains(secret)) << secret.toStdString();
    }
    byhand::saveGrab(window, QStringLiteral("CloudAccountRoad"));
}
