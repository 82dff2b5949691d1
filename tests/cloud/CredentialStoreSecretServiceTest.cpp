// The desktop credential store against a real secret service: a private
// session bus (dbus-run-session) with its own unlocked keyring daemon in a
// private home, and probe programs that each do one step, so a token
// written by one process is read and deleted by others.
#include "tests/base/AppSandbox.h"

#include <QProcess>
#include <QProcessEnvironment>
#include <QStandardPaths>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

class CredentialStoreSecretService : public ::testing::Test
{
protected:
    // Runs `script` under bash with the probe as $PROBE in a private home;
    // its output.
    QString runScript(const QString& script, bool sessionBus)
    {
        QProcess shell;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("HOME", home.path());
        env.insert("XDG_DATA_HOME", home.filePath("data"));
        env.insert("XDG_RUNTIME_DIR", home.path());
        env.insert("PROBE", CREDENTIAL_STORE_PROBE);
        env.remove("DBUS_SESSION_BUS_ADDRESS");
        shell.setProcessEnvironment(env);
        shell.setProcessChannelMode(QProcess::MergedChannels);
        if (sessionBus)
            shell.start("dbus-run-session", {"--", "bash", "-c", script});
        else
            shell.start("bash", {"-c", script});
        EXPECT_TRUE(shell.waitForFinished(60000));
        return QString::fromUtf8(shell.readAll());
    }

    QTemporaryDir home;
};

TEST_F(CredentialStoreSecretService, TokensWrittenByOneProcessAreReadAndDeletedByOthers)
{
    if (QStandardPaths::findExecutable("dbus-run-session").isEmpty() ||
        QStandardPaths::findExecutable("gnome-keyring-daemon").isEmpty())
        GTEST_SKIP() << "dbus-run-session or gnome-keyring-daemon missing (scripts/setup)";
    const QString output = runScript(
        // A throwaway login keyring in the private home, unlocked with a
        // password of its own.
        "printf 'test' | gnome-keyring-daemon --unlock --components=secrets >/dev/null 2>&1\n"
        // The daemon takes its bus name only once it runs in the
        // background. A probe asking before that has the bus start a second
        // daemon, whose words end up in this output: wait for the name.
        "for i in $(seq 600); do\n"
        "  dbus-send --session --print-reply --dest=org.freedesktop.DBus /org/freedesktop/DBus \\\n"
        "    org.freedesktop.DBus.NameHasOwner string:org.freedesktop.secrets 2>/dev/null |\n"
        "    grep -q 'boolean true' && break\n"
        "  sleep 0.05\n"
        "done\n"
        "\"$PROBE\" write refresh_token 'REFRESH ü 1' && echo wrote\n"
        "\"$PROBE\" read refresh_token\n"
        "\"$PROBE\" remove refresh_token && echo removed\n"
        "\"$PROBE\" read refresh_token\n",
        true);
    const QStringList lines =
        output.split('\n', Qt::SkipEmptyParts)
            .filter(QRegularExpression("^(wrote|removed|found:|missing|unreachable)"));
    EXPECT_EQ(lines, (QStringList{"wrote", "found:REFRESH ü 1", "removed", "missing"}))
        << output.toStdString();
}

TEST_F(CredentialStoreSecretService, WithoutASecretServiceTheStoreIsUnreachable)
{
    const QString output = runScript("\"$PROBE\" read refresh_token; "
                                     "\"$PROBE\" write refresh_token x",
                                     false);
    EXPECT_EQ(output.count("unreachable"), 2) << output.toStdString();
}

} // namespace
