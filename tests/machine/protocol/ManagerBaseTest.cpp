// The manager base's hooks and the Logger lines they fall back to.
#include "machine/protocol/EscapeSystemManager.h"
#include "machine/protocol/Logger.h"
#include "machine/protocol/ModuleBase.h"

#include <gtest/gtest.h>

#include <QtGlobal>

#include <stdexcept>
#include <string>
#include <vector>

namespace {

// The strings are copied out of the handler's arguments, and for the file only its presence is
// kept, so nothing here points into a message that is already gone.
struct CapturedMessage
{
    QtMsgType type;
    std::string category;
    bool hasFile;
    int line;
    std::string text;
};

// Qt takes a plain function as message handler, with no room for an object, so the captured lines
// have to live in a global. DebugChannel clears it when it starts, not when it ends.
std::vector<CapturedMessage> g_captured;

void capture(QtMsgType type, const QMessageLogContext& context, const QString& text)
{
    // The category pointer may be null, and building a std::string from null is undefined, hence
    // the empty text in its place.
    g_captured.push_back({type, context.category ? context.category : "", context.file != nullptr,
                          context.line, text.toStdString()});
}

// Collects what reaches Qt's debug channel while it lives.
class DebugChannel
{
public:
    DebugChannel()
    {
        g_captured.clear();
        m_previous = qInstallMessageHandler(capture);
    }
    // Puts the earlier handler back, so lines logged after this scope no longer reach g_captured.
    ~DebugChannel() { qInstallMessageHandler(m_previous); }

private:
    QtMessageHandler m_previous = nullptr;
};

TEST(ManagerBase, LinesWithoutLogCallbackGoThroughLogger)
{
    EscapeSystemManager manager;
    // Created after the manager, so nothing logged by its constructor is counted, and destroyed
    // before it, so nothing from its destructor is either.
    DebugChannel channel;
    manager.logWarn("heads up");
    manager.logCritical("bad");
    Logger::info("plain");
    ASSERT_EQ(g_captured.size(), 3u);
    const CapturedMessage& warn = g_captured[0];
    // Warnings, critical lines and info all arrive as Qt debug messages; the level survives only
    // as the tag in the text.
    EXPECT_EQ(warn.type, QtDebugMsg);
    EXPECT_EQ(warn.category, "default");
    EXPECT_FALSE(warn.hasFile);
    EXPECT_EQ(warn.line, 0);
    // The debug stream quotes text: "\"[WARN]hh:mm:ss.mmm - heads up\"".
    EXPECT_EQ(warn.text.rfind("\"[WARN]", 0), 0u) << warn.text;
    // The time of day cannot be known in advance, so only the length is compared, with zeros
    // standing in for the digits.
    EXPECT_EQ(warn.text.size(), std::string("\"[WARN]00:00:00.000 - heads up\"").size())
        << warn.text;
    EXPECT_NE(warn.text.find(" - heads up\""), std::string::npos);
    // A critical line is tagged UNKNOWN because levelToString has no name for that level.
    EXPECT_EQ(g_captured[1].text.rfind("\"[UNKNOWN]", 0), 0u) << g_captured[1].text;
    EXPECT_EQ(g_captured[2].text.rfind("\"[INFO]", 0), 0u);
}

TEST(ManagerBase, HooksReplaceTheDefaults)
{
    EscapeSystemManager manager;
    DebugChannel channel;
    // The two hooks differ when unset: a message is dropped quietly, while a command throws, so it
    // cannot get lost unnoticed.
    EXPECT_NO_THROW(manager.sendMessage(1, "nobody listens"));
    try {
        manager.executeCommand("status");
        FAIL() << "expected a throw";
    } catch (const std::runtime_error& e) {
        EXPECT_STREQ(e.what(), "Command executor not set in EscapeSystemManager");
    }

    // All three callbacks write into one list, so the final comparison checks the order across
    // them as well as the texts.
    std::vector<std::string> calls;
    manager.setCommandExecutor(
        [&](const std::string& command) { calls.push_back("cmd " + command); });
    manager.setMessageCallback([&](int code, const std::string& text) {
        calls.push_back("msg " + std::to_string(code) + " " + text);
    });
    manager.setLogCallback([&](LogLevel level, const std::string& text) {
        calls.push_back("log " + Logger::levelToString(level) + " " + text);
    });
    manager.executeCommand("home");
    manager.sendMessage(2, "hi");
    manager.logDebug("d");
    manager.logError("e");
    EXPECT_EQ(calls,
              (std::vector<std::string>{"cmd home", "msg 2 hi", "log DEBUG d", "log ERROR e"}));
    // Once a log callback is set it takes the place of Logger: the two lines logged above did not
    // reach Qt as well.
    EXPECT_TRUE(g_captured.empty());
}

TEST(ManagerBase, LevelNamesAndTimestamp)
{
    EXPECT_EQ(Logger::levelToString(LogLevel::Debug), "DEBUG");
    EXPECT_EQ(Logger::levelToString(LogLevel::Error), "ERROR");
    EXPECT_EQ(Logger::levelToString(LogLevel::Critical), "UNKNOWN");
    EXPECT_EQ(Logger::levelToString(static_cast<LogLevel>(-1)), "UNKNOWN");

    // The base is a whole second, so the added milliseconds are the entire fraction: 9 must be
    // padded to .009.
    const auto base = std::chrono::system_clock::from_time_t(1700000000);
    const std::string stamp = Logger::formatTimestamp(base + std::chrono::milliseconds(9));
    ASSERT_EQ(stamp.size(), 12u);
    EXPECT_EQ(stamp.substr(8), ".009");
    EXPECT_EQ(stamp[2], ':');
    // The clock part is taken from the stamp above instead of being spelled out, so the check
    // holds in whatever time zone the formatter works.
    const std::string line = Logger::formatLine(LogLevel::Info, "CommandDispatcher initialized",
                                                base + std::chrono::milliseconds(45));
    EXPECT_EQ(line, "[INFO]" + stamp.substr(0, 8) + ".045 - CommandDispatcher initialized");

    EXPECT_EQ(Logger::getLevel(), LogLevel::Info);
    // The level is stored but does not filter: a debug line is still written while the level is
    // Error. It is static state shared by all tests, so it is set back to Info afterwards.
    Logger::setLevel(LogLevel::Error);
    DebugChannel channel;
    Logger::debug("still written");
    Logger::setLevel(LogLevel::Info);
    EXPECT_EQ(g_captured.size(), 1u);
}

// A line said over and over in a row is written three times, then once
// more with the count of the rest when another line follows; lines between
// repeats start a run of their own.
TEST(LoggerRepeats, ALineSaidAgainAndAgainIsWrittenWithItsCount)
{
    struct Case
    {
        int times;
        std::vector<std::string> written; // the texts after " - "
    };
    // Three lines are written in full and the rest are counted: 4 leaves 1, with "time" in the
    // singular, and 100000 leaves 99997.
    const Case cases[] = {
        {1, {"again"}},
        {3, {"again", "again", "again"}},
        {4, {"again", "again", "again", "again [repeated 1 more time]"}},
        {100000, {"again", "again", "again", "again [repeated 99997 more times]"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.times);
        // Logger remembers its last line across loop rounds and tests. Flushing before the channel
        // opens sends any open count to the old handler instead of into this round's lines.
        Logger::flushRepeats();
        DebugChannel channel;
        for (int i = 0; i < c.times; ++i)
            Logger::debug("again");
        // A different line ends the run, and that is what makes the pending count come out.
        Logger::info("then another line");
        std::vector<std::string> texts;
        for (const CapturedMessage& m : g_captured)
            texts.push_back(m.text.substr(m.text.find(" - ") + 3));
        std::vector<std::string> expected;
        for (const std::string& text : c.written)
            expected.push_back(text + "\"");
        expected.push_back("then another line\"");
        EXPECT_EQ(texts, expected);
        // The count keeps the level of the repeated line.
        if (c.times > 3) {
            // Index 3 is the line with the count, written after the three full ones.
            EXPECT_EQ(g_captured[3].text.rfind("\"[DEBUG]", 0), 0u) << g_captured[3].text;
        }
    }

    // Another level or text ends the run; a flush writes a count still open.
    Logger::flushRepeats();
    DebugChannel channel;
    for (int i = 0; i < 5; ++i)
        Logger::warn("w");
    Logger::error("w");
    for (int i = 0; i < 5; ++i)
        Logger::warn("w");
    Logger::flushRepeats();
    std::vector<std::string> texts;
    // Joins the tag and the text and drops the time. The opening quote is at 0, so starting at 1
    // and taking as many characters as the position of ']' ends exactly on the bracket.
    for (const CapturedMessage& m : g_captured)
        texts.push_back(m.text.substr(1, m.text.find(']')) + m.text.substr(m.text.find(" - ") + 3));
    // Each run of five gives three lines and a count of 2. The first count is forced out by the
    // error line, which has the same text but another level, and the second by the flush.
    EXPECT_EQ(texts, (std::vector<std::string>{"[WARN]w\"", "[WARN]w\"", "[WARN]w\"",
                                               "[WARN]w [repeated 2 more times]\"", "[ERROR]w\"",
                                               "[WARN]w\"", "[WARN]w\"", "[WARN]w\"",
                                               "[WARN]w [repeated 2 more times]\""}));
}

} // namespace
