// Escaping of command arguments, file paths and real-time characters.
#include "machine/protocol/EscapeSystemManager.h"

#include <QSignalSpy>

#include <gtest/gtest.h>

#include <string>

namespace {

using Mode = EscapeSystemManager::EscapeMode;

class Escaping : public ::testing::Test
{
protected:
    // gtest builds a new fixture for each test, so a mode or rule set in one test does not carry
    // over. A fresh manager is in Tovrin mode, and the tests below that pass Auto or change the
    // mode start from that.
    EscapeSystemManager escaper;
};

TEST_F(Escaping, EscapeTablePerMode)
{
    struct Case
    {
        Mode mode;
        std::string text, escaped;
    };
    const Case cases[] = {
        {Mode::Tovrin, "my file?.nc",
         "my\x01"
         "file\x02.nc"},
        {Mode::Tovrin, "*!~", "\x03\x04\x05"},
        {Mode::Tovrin, "dir\\a.nc", "dir/a.nc"},
        {Mode::Tovrin, "line\n", "line\\x0a"},
        {Mode::Tovrin, "caf\xc3\xa9", "caf\xc3\xa9"},
        {Mode::GRBL, "!~?\x18", "!~?\\x18"},
        {Mode::GRBL, "a b", "a b"},
        {Mode::Linux, "it's $HOME/`x` \"q\" \\", "it\\'s\\ \\$HOME/\\`x\\`\\ \\\"q\\\"\\ \\\\"},
        {Mode::Windows, "a&b|c<d>e^f g", "a^&b^|c^<d^>e^^f^ g"},
        {Mode::Windows, "tab\t\x7f", "tab\\x09\\x7f"},
    };
    // EXPECT lets the remaining rows run after a mismatch, and the streamed text names the row
    // that failed.
    for (const auto& c : cases)
        EXPECT_EQ(escaper.escapeString(c.text, c.mode), c.escaped) << c.text;
}

TEST_F(Escaping, UnescapeRestoresText)
{
    struct Case
    {
        Mode mode;
        std::string escaped, text;
    };
    // Sequences that cannot be decoded come back as they stand: \xZZ has no hex digits, \x4 has
    // one instead of two, and a final backslash has nothing after it. Tovrin paths do not
    // round-trip, since escaping turns backslashes into slashes and unescaping turns slashes into
    // backslashes, even those that were slashes to begin with.
    const Case cases[] = {
        {Mode::Tovrin,
         "my\x01"
         "file\x02.nc",
         "my file?.nc"},
        {Mode::Tovrin, "/sd/gcodes/a.nc", "\\sd\\gcodes\\a.nc"}, // every slash turns back
        {Mode::Tovrin, "line\\x0a", "line\n"},
        {Mode::Linux, "it\\'s\\ \\$HOME", "it's $HOME"},
        {Mode::Windows, "a^&b^^c", "a&b^c"},
        {Mode::Tovrin, "\\xZZ", "\\xZZ"},
        {Mode::Tovrin, "\\x4", "\\x4"},
        {Mode::Tovrin, "\\t\\n\\\\", "\t\n\\"},
        {Mode::GRBL, "\\x18", "\x18"},
        {Mode::Tovrin, "end\\", "end\\"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(escaper.unescapeString(c.escaped, c.mode), c.text) << c.escaped;
}

TEST_F(Escaping, RefusedTextsAndSignals)
{
    // A spy records only what is emitted after it is attached, so all three are set up before the
    // first call. The errors list grows through the whole test, and the fixed indexes below depend
    // on the order of the calls.
    QSignalSpy errors(&escaper, &EscapeSystemManager::escapeError);
    QSignalSpy escapes(&escaper, &EscapeSystemManager::escapePerformed);
    QSignalSpy unescapes(&escaper, &EscapeSystemManager::unescapePerformed);

    EXPECT_EQ(escaper.escapeString(std::string(), Mode::Tovrin), "");
    // ASSERT, because at(0) on an empty spy would read out of range.
    ASSERT_EQ(errors.count(), 1);
    EXPECT_EQ(errors.at(0), (QList<QVariant>{"Input string is empty", "escapeString"}));

    // An over-long text is refused, never handed back unescaped for sending.
    const std::string tooLong(10001, 'a');
    EXPECT_EQ(escaper.escapeString(tooLong, Mode::Tovrin), "");
    EXPECT_EQ(errors.at(1), (QList<QVariant>{"Input string too long", "escapeString"}));
    // The length is judged on the whole argument, here 10002 characters. This refusal and the one
    // from buildCommand fill error entries 1 + 1 and 1 + 2, which is why unescapeString is looked
    // up at index 4.
    EXPECT_EQ(escaper.escapeCommandArgument(std::string(10000, 'a') + " b", Mode::Tovrin), "");
    // One refused argument empties the whole command, so a "delete" can never go out with part of
    // its argument list.
    EXPECT_EQ(escaper.buildCommand("delete", {"keep", tooLong}, Mode::Tovrin), "");
    EXPECT_EQ(escaper.unescapeString(tooLong, Mode::Tovrin), tooLong) << "shown, not sent";
    EXPECT_EQ(errors.at(4), (QList<QVariant>{"Input string too long", "unescapeString"}));
    // This holds even though buildCommand was also handed the valid argument "keep": building a
    // command that is refused announces no escape.
    EXPECT_EQ(escapes.count(), 0);
    EXPECT_EQ(unescapes.count(), 0);

    // Exactly 10000 characters is still accepted, which puts the limit between this text and the
    // 10001 used above. The signal counted below comes from this call, although the text has
    // nothing to replace.
    EXPECT_EQ(escaper.escapeString(std::string(10000, 'a'), Mode::Tovrin).size(), 10000u);
    escaper.unescapeString("a/b", Mode::Tovrin);
    ASSERT_EQ(escapes.count(), 1);
    EXPECT_EQ(escapes.at(0).at(2).toString(), "Tovrin");
    ASSERT_EQ(unescapes.count(), 1);
    // The signal carries the input, the result and the mode name, in that order.
    EXPECT_EQ(unescapes.at(0), (QList<QVariant>{"a/b", "a\\b", "Tovrin"}));
}

TEST_F(Escaping, CommandArgumentsAndCommands)
{
    EXPECT_EQ(escaper.escapeCommandArgument("a b", Mode::Auto), "a\x01"
                                                                "b");
    EXPECT_EQ(escaper.escapeCommandArgument("a b", Mode::Linux), "a\\ b");
    // The separators stay real spaces while a space inside an argument becomes 0x01, so the
    // command can still be split into "play", the file name and "x" plus 0x02.
    EXPECT_EQ(escaper.buildCommand("play", {"my file.nc", "x?"}, Mode::Tovrin), "play my\x01"
                                                                                "file.nc x\x02");
    EXPECT_EQ(escaper.escapeStringList({"a b", "c"}, Mode::Tovrin),
              (std::vector<std::string>{"a\x01"
                                        "b",
                                        "c"}));
    // The QString overload has to go through UTF-8 and back without damage: the two bytes of ä are
    // kept and only the space changes.
    EXPECT_EQ(escaper.escapeString(QString::fromUtf8("ä b"), Mode::Tovrin),
              QString::fromUtf8("ä\x01"
                                "b"));
}

TEST_F(Escaping, PathsAndDetection)
{
    // With true the result uses slashes, and the drive colon gives way to a leading slash: C:\data
    // becomes /C/data. With false only the slashes are turned round.
    EXPECT_EQ(EscapeSystemManager::normalizePath("C:\\data\\a.nc", true), "/C/data/a.nc");
    EXPECT_EQ(EscapeSystemManager::normalizePath("/a/b", false), "\\a\\b");
    // For file paths Auto is settled by the path itself: the drive prefix selects the Windows
    // caret, and the path in the next check gets the Linux backslash. The backslashes that
    // separate directories are left alone here.
    EXPECT_EQ(escaper.escapeFilePath("C:\\my dir\\a.nc", Mode::Auto), "C:\\my^ dir\\a.nc");
    EXPECT_EQ(escaper.escapeFilePath("/home/u/my file", Mode::Auto), "/home/u/my\\ file");
    EXPECT_EQ(escaper.escapeFilePath("sd\\a b.nc", Mode::Tovrin), "sd/a\x01"
                                                                  "b.nc");

    EXPECT_EQ(escaper.detectEscapeMode("C:\\dir"), Mode::Windows);
    EXPECT_EQ(escaper.detectEscapeMode("~/dir"), Mode::Linux);
    EXPECT_EQ(escaper.detectEscapeMode("a\x02"), Mode::Tovrin);
    EXPECT_EQ(escaper.detectEscapeMode("\x18"), Mode::GRBL);
    // Nothing in "abc" hints at a mode, so the current one is the answer: Tovrin at first, Linux
    // once it has been set below.
    EXPECT_EQ(escaper.detectEscapeMode("abc"), Mode::Tovrin);
    escaper.setEscapeMode(Mode::Linux);
    EXPECT_EQ(escaper.detectEscapeMode("abc"), Mode::Linux);
}

TEST_F(Escaping, SingleCharactersAndSequences)
{
    // escapeChar is asked to escape, not whether it should: a letter without a rule is written as
    // its hex code, 0x61 for 'a', while '!' has a rule in GRBL that keeps it.
    EXPECT_EQ(escaper.escapeChar('a', Mode::GRBL), "\\x61");
    EXPECT_EQ(escaper.escapeChar('!', Mode::GRBL), "!");
    EXPECT_FALSE(escaper.needsEscape('!', Mode::GRBL));
    EXPECT_TRUE(escaper.needsEscape('\x18', Mode::GRBL));
    EXPECT_TRUE(escaper.needsEscape(' ', Mode::GRBL)) << "falls back to the current mode's rules";
    EXPECT_FALSE(escaper.needsEscape('a', Mode::Linux));
    // Backslash sequences mean the same in each mode. Digits are octal, so \101 is 64 + 1 = 65,
    // the same 'A' as \x41. A lone backslash yields 0, just like \0, so the result alone does not
    // tell a zero byte from a failure.
    for (Mode mode : {Mode::GRBL, Mode::Tovrin, Mode::Linux, Mode::Windows, Mode::Auto}) {
        EXPECT_EQ(escaper.unescapeSequence("\\7", mode), '\x07');
        EXPECT_EQ(escaper.unescapeSequence("\\0", mode), 0);
        EXPECT_EQ(escaper.unescapeSequence("\\x41", mode), 'A');
        EXPECT_EQ(escaper.unescapeSequence("\\101", mode), 'A');
        EXPECT_EQ(escaper.unescapeSequence("\\", mode), 0);
    }
    // The caret is an escape sign in Windows mode; in Tovrin mode the same two characters are no
    // sequence and give 0.
    EXPECT_EQ(escaper.unescapeSequence("^&", Mode::Windows), '&');
    EXPECT_EQ(escaper.unescapeSequence("^&", Mode::Tovrin), 0);

    EXPECT_TRUE(escaper.isProperlyEscaped("my\x01"
                                          "file",
                                          Mode::Tovrin));
    EXPECT_FALSE(escaper.isProperlyEscaped("a?b", Mode::Tovrin));
    EXPECT_TRUE(escaper.isProperlyEscaped("", Mode::Tovrin));
    EXPECT_TRUE(escaper.isProperlyEscaped("a b\n", Mode::Linux))
        << "spaces and controls are not checked";
}

TEST_F(Escaping, ModeSwitching)
{
    QSignalSpy modes(&escaper, &EscapeSystemManager::modeChanged);
    escaper.setEscapeMode(Mode::Tovrin);
    // Setting the mode that is already active is not a change and stays silent.
    EXPECT_EQ(modes.count(), 0);
    escaper.setEscapeMode(Mode::Auto);
    ASSERT_EQ(modes.count(), 1);
    EXPECT_EQ(modes.at(0).at(0).toString(), "Auto");
    // The rules of the previous mode stay in force for the current-rule lookups.
    EXPECT_TRUE(escaper.needsEscape('?', Mode::Auto));
    // Escaping in Auto with no rule set of its own touches only controls.
    EXPECT_EQ(escaper.escapeString("a b\n", Mode::Auto), "a b\\x0a");
    escaper.setEscapeMode(Mode::Windows);
    EXPECT_EQ(modes.at(1).at(0).toString(), "Windows");
}

TEST_F(Escaping, CustomRules)
{
    // A custom rule is given no mode: the checks below see it at work when escaping in Tovrin and
    // Linux and when unescaping in Windows.
    escaper.addCustomEscapeRule('#', "\x06", "Hash",
                                EscapeSystemManager::CharCategory::SpecialCharacter);
    EXPECT_EQ(escaper.escapeString("a#b", Mode::Tovrin), "a\x06"
                                                         "b");
    EXPECT_EQ(escaper.escapeString("a#b", Mode::Linux), "a\x06"
                                                        "b");
    EXPECT_EQ(escaper.unescapeString("a\x06"
                                     "b",
                                     Mode::Windows),
              "a#b");

    // An empty sequence could never be unescaped: refused.
    escaper.setLogCallback([](LogLevel, const std::string&) {});
    // The callback set just before discards log lines, so whatever the refusal logs stays out of
    // the test output.
    escaper.addCustomEscapeRule('%', "", "Percent",
                                EscapeSystemManager::CharCategory::SpecialCharacter);
    // Both directions leave the percent sign alone, which shows that the refused rule was not
    // stored for either.
    EXPECT_EQ(escaper.escapeString("5%", Mode::Tovrin), "5%");
    EXPECT_EQ(escaper.unescapeString("5%", Mode::Tovrin), "5%");
}

} // namespace
