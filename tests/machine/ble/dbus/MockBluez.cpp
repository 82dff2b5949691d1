/*
 * Runs a private D-Bus system bus with a python-dbusmock BlueZ on it, and lets tests place
 * adapters and devices there and read back calls and properties. The single instance starts it all
 * on first use: a folder, the bus daemon, its address in the environment, the mock, then a wait
 * for the BlueZ name. A step that fails records its reason in failure_ and ends the start. The
 * address must be set before anything in the process asks Qt for the system bus, because Qt keeps
 * that connection. Later requests are blocking calls over it.
 */
#include "tests/machine/ble/dbus/MockBluez.h"

#include "tests/support/WaitFor.h"

#include <QDBusArgument>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMetaType>
#include <QDBusVariant>

#include <cerrno>
#include <csignal>
#include <cstdlib>
#include <cstring>
#include <fcntl.h>
#include <filesystem>
#include <fstream>
#include <poll.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>
#include <vector>

namespace ble_dbus_test {

namespace {

const QString kBluez = QStringLiteral("org.bluez");
// The first interface carries the template's own methods for adding and removing things; the
// second is dbusmock's general one, used to reset the mock and to read its call log.
const QString kMockInterface = QStringLiteral("org.bluez.Mock");
const QString kDbusMockInterface = QStringLiteral("org.freedesktop.DBus.Mock");
// python-dbusmock is Debian's package, so Debian's interpreter runs it
// whatever interpreter comes first on the PATH.
const char* const kPython = "/usr/bin/python3";

// Set once the process's bus address has been replaced and never cleared, so it stays true even if
// the mock itself then fails to start.
bool g_running = false;

// Forks a child that dies with this process; its output goes to `outFd`
// (or stays ours when -1) and its errors to `errPath`.
pid_t spawn(const std::vector<std::string>& argv, int outFd, const std::string& errPath)
{
    // Everything the child needs is made before the fork: the test's other
    // threads may hold the allocator's lock meanwhile.
    std::vector<char*> args;
    // The pointers lead into the strings of `argv`, which stay alive through the fork; the child
    // has its own copy of that memory.
    for (const std::string& arg : argv)
        args.push_back(const_cast<char*>(arg.c_str()));
    // execvp finds the end of the arguments by this null.
    args.push_back(nullptr);
    const int err = ::open(errPath.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    const pid_t pid = ::fork();
    // The parent and a failed fork both leave here. A failure returns -1, which stop() and
    // mockExited() take as no process.
    if (pid != 0) {
        if (err >= 0)
            ::close(err);
        return pid;
    }
    ::prctl(PR_SET_PDEATHSIG, SIGKILL);
    // dup2 does not carry over the close-on-exec flag, so the copies on the standard streams
    // survive the exec while the original descriptors close.
    if (outFd >= 0)
        ::dup2(outFd, STDOUT_FILENO);
    if (err >= 0)
        ::dup2(err, STDERR_FILENO);
    ::execvp(args[0], args.data());
    ::_exit(127);
}

// The first line the child writes, within the hang limit.
std::string readLine(int fd)
{
    std::string line;
    const auto deadline = std::chrono::steady_clock::now() + testwait::kLimit;
    while (std::chrono::steady_clock::now() < deadline) {
        // Each poll waits a second at most, so the time limit is looked at again even when the
        // child stays silent.
        pollfd p{fd, POLLIN, 0};
        if (::poll(&p, 1, 1000) <= 0)
            continue;
        char c = 0;
        const ssize_t n = ::read(fd, &c, 1);
        // A closed pipe ends the line as a newline does. An empty result therefore means that the
        // child wrote nothing before it ended or the limit passed.
        if (n <= 0 || c == '\n')
            break;
        line += c;
    }
    return line;
}

// A file that cannot be opened gives an empty text, so a failure message can still be put
// together.
std::string fileText(const std::string& path)
{
    std::ifstream in(path);
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

// The guard matters: kill() takes 0 as the caller's whole process group and -1 as every process it
// may signal. Waiting afterwards reaps the child, so nothing still uses the folder when it is
// removed.
void stop(pid_t pid)
{
    if (pid <= 0)
        return;
    ::kill(pid, SIGTERM);
    int status = 0;
    ::waitpid(pid, &status, 0);
}

} // namespace

// The first call starts the bus and the mock. The static object is destroyed at process exit,
// which stops both.
MockBluez& MockBluez::instance()
{
    static MockBluez bluez;
    return bluez;
}

bool MockBluez::running()
{
    return g_running;
}

MockBluez::MockBluez()
{
    start();
}

// The mock goes before the bus it is connected to, and the folder last, since it holds the socket
// and the logs. The error code keeps remove_all from throwing out of a destructor.
MockBluez::~MockBluez()
{
    stop(mock);
    stop(daemon);
    std::error_code ignored;
    if (!folder.empty())
        std::filesystem::remove_all(folder, ignored);
}

// Asks without blocking. A child found dead is reaped here, and its number is dropped at once so
// that stop() cannot signal an unrelated process that got it later. Also true when the mock was
// never started.
bool MockBluez::mockExited()
{
    int status = 0;
    if (mock > 0 && ::waitpid(mock, &status, WNOHANG) == mock) {
        mock = -1;
        return true;
    }
    return mock <= 0;
}

void MockBluez::start()
{
    const char* templatePath = std::getenv("BRENWICK_BLUEZ_TEMPLATE");
    if (!templatePath || !std::filesystem::exists(templatePath)) {
        failure_ = "BRENWICK_BLUEZ_TEMPLATE does not name the BlueZ mock template";
        return;
    }
    // mkdtemp writes the chosen name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/brenwick-bluez-XXXXXX";
    if (!::mkdtemp(pattern)) {
        failure_ = std::string("no folder for the private bus: ") + std::strerror(errno);
        return;
    }
    folder = pattern;
    // The stream below lives in its own block, so the file is flushed and closed before the daemon
    // reads it.
    const std::string config = folder + "/bus.conf";
    {
        // A bus that lets this user do everything and activates nothing.
        std::ofstream out(config);
        out << "<busconfig>\n"
               "  <listen>unix:dir="
            << folder
            << "</listen>\n"
               "  <auth>EXTERNAL</auth>\n"
               "  <policy context=\"default\">\n"
               "    <allow user=\"*\"/>\n"
               "    <allow own=\"*\"/>\n"
               "    <allow send_destination=\"*\" eavesdrop=\"true\"/>\n"
               "    <allow eavesdrop=\"true\"/>\n"
               "  </policy>\n"
               "</busconfig>\n";
    }
    int pipeFds[2];
    if (::pipe2(pipeFds, O_CLOEXEC) != 0) {
        failure_ = "no pipe for the bus address";
        return;
    }
    // With --nofork the process we started is the daemon itself, so its number can be used to stop
    // it. It picks a socket name inside the folder and prints the full address on descriptor 1,
    // which is the pipe.
    daemon = spawn({"dbus-daemon", "--config-file=" + config, "--nofork", "--print-address=1"},
                   pipeFds[1], folder + "/daemon.log");
    ::close(pipeFds[1]);
    // Our own write end is closed by now. Were it open, a daemon that died would not end the pipe,
    // and the read would last until the limit.
    const std::string address = readLine(pipeFds[0]);
    ::close(pipeFds[0]);
    if (address.empty()) {
        failure_ = "dbus-daemon printed no address: " + fileText(folder + "/daemon.log");
        return;
    }
    // From here on this process's system bus is the private one.
    ::setenv("DBUS_SYSTEM_BUS_ADDRESS", address.c_str(), 1);
    g_running = true;
    // The mock logs every call; that stays in its folder.
    const int calls =
        ::open((folder + "/calls.log").c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600);
    // Started after the environment was changed, because --system makes the mock look up the same
    // address that it inherits from us.
    mock = spawn({kPython, "-m", "dbusmock", "--system", "--template", templatePath}, calls,
                 folder + "/mock.log");
    if (calls >= 0)
        ::close(calls);
    // This must come after setenv: the first request for the system bus fixes the address for the
    // whole process.
    QDBusConnection bus = QDBusConnection::systemBus();
    if (!bus.isConnected()) {
        failure_ = "cannot reach the private bus: " + bus.lastError().message().toStdString();
        return;
    }
    // pumpUntil turns this thread's event loop: Qt holds back the delivery
    // of a new default bus's signals until the application's event loop has
    // run, which in the program happens long before any Bluetooth call.
    const bool up = testwait::pumpUntil("the BlueZ mock on the private bus", [&] {
        // A mock that has died ends the wait at once and does not use up the limit. The condition
        // is then true as well, so the exit is checked again below.
        return mockExited() || bus.interface()->isServiceRegistered(kBluez).value();
    });
    if (!up || mockExited())
        failure_ = "the BlueZ mock did not start: " + fileText(folder + "/mock.log");
}

QDBusMessage MockBluez::call(const QString& path, const QString& interface, const QString& method,
                             const QVariantList& args)
{
    QDBusMessage message = QDBusMessage::createMethodCall(kBluez, path, interface, method);
    message.setArguments(args);
    // Waits up to 30 seconds for the answer. A failure comes back as an error message and not as
    // an exception.
    return QDBusConnection::systemBus().call(message, QDBus::Block, 30000);
}

void MockBluez::reset()
{
    call(QStringLiteral("/"), kDbusMockInterface, QStringLiteral("Reset"));
}

QString MockBluez::addAdapter(const QString& name, const QString& alias)
{
    const QDBusMessage reply =
        call(QStringLiteral("/"), kMockInterface, QStringLiteral("AddAdapter"), {name, alias});
    return reply.arguments().value(0).toString();
}

void MockBluez::removeAdapter(const QString& name)
{
    call(QStringLiteral("/"), kMockInterface, QStringLiteral("RemoveAdapter"), {name});
}

QString MockBluez::addMachine(const QString& adapter, const QString& address, const QString& name,
                              int rssi)
{
    // BlueZ gives RSSI as a 16-bit signed integer, and a plain int would go out as a 32-bit one.
    const QDBusMessage reply =
        call(QStringLiteral("/"), kMockInterface, QStringLiteral("AddBlufiMachine"),
             {adapter, address, name, QVariant::fromValue(static_cast<qint16>(rssi))});
    return reply.arguments().value(0).toString();
}

QString MockBluez::addDevice(const QString& adapter, const QString& address, const QString& name)
{
    const QDBusMessage reply = call(QStringLiteral("/"), kMockInterface,
                                    QStringLiteral("AddDevice"), {adapter, address, name});
    return reply.arguments().value(0).toString();
}

QList<QVariantList> MockBluez::methodCalls(const QString& path, const QString& method)
{
    // a(tav): a time stamp and the arguments of each call.
    const QDBusMessage reply =
        call(path, kDbusMockInterface, QStringLiteral("GetMethodCalls"), {method});
    QList<QVariantList> out;
    // The type is checked first because an error reply can carry arguments too, namely its text.
    // Callers see a failed request as an empty list.
    if (reply.type() != QDBusMessage::ReplyMessage || reply.arguments().isEmpty())
        return out;
    // Const on purpose: on a const argument beginArray and beginStructure read, while the
    // non-const overloads write.
    const QDBusArgument calls = reply.arguments().at(0).value<QDBusArgument>();
    calls.beginArray();
    while (!calls.atEnd()) {
        quint64 stamp = 0;
        QVariantList args;
        calls.beginStructure();
        // The time stamp is not used, but has to be read to reach the arguments behind it.
        calls >> stamp;
        calls.beginArray();
        while (!calls.atEnd()) {
            QDBusVariant value;
            calls >> value;
            QVariant plain = value.variant();
            // Simple values such as strings arrive ready to use. Byte arrays and maps are unpacked
            // here so that tests can call toByteArray() and toMap(); other marshalled types are
            // passed on as they are.
            if (plain.canConvert<QDBusArgument>()) {
                // An ay or a{sv} arrives marshalled.
                const QDBusArgument inner = plain.value<QDBusArgument>();
                if (inner.currentSignature() == QLatin1String("ay")) {
                    QByteArray bytes;
                    inner >> bytes;
                    plain = bytes;
                } else if (inner.currentSignature() == QLatin1String("a{sv}")) {
                    QVariantMap map;
                    inner >> map;
                    plain = map;
                }
            }
            args << plain;
        }
        // The containers are closed in the reverse order of their opening, which moves the reader
        // on to the next call.
        calls.endArray();
        calls.endStructure();
        out << args;
    }
    calls.endArray();
    return out;
}

QVariant MockBluez::property(const QString& path, const QString& interface, const QString& name)
{
    const QDBusMessage reply = call(path, QStringLiteral("org.freedesktop.DBus.Properties"),
                                    QStringLiteral("Get"), {interface, name});
    // The value arrives wrapped in a D-Bus variant. An error reply holds none, so the result is
    // then an invalid QVariant, whose toBool() is false.
    return reply.arguments().value(0).value<QDBusVariant>().variant();
}

} // namespace ble_dbus_test
