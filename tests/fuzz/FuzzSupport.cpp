/*
 * Ends the process on a broken invariant and sets up what the targets share. The folder, the
 * application and the quiet set-up are function statics, so the first call makes them and later
 * inputs reuse them.
 */
#include "tests/fuzz/FuzzSupport.h"

#include <QCoreApplication>
#include <QTemporaryDir>
#include <QtGlobal>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

void fail(const std::string& what)
{
    std::fprintf(stderr, "fuzz invariant broken: %s\n", what.c_str());
    std::fflush(stderr);
    std::abort();
}

void requireReason(const std::exception& refusal)
{
    const char* said = refusal.what();
    bool words = false;
    // A null text skips the loop and fails like a blank one; " \n" fails too, while " x" passes at
    // its second character.
    for (const char* c = said; c && *c && !words; ++c)
        words = *c != ' ' && *c != '\t' && *c != '\n' && *c != '\r';
    require(words, "a refusal without a reason");
}

const QString& privateFolder()
{
    static QTemporaryDir folder;
    static const QString path = [] {
        if (!folder.isValid())
            fail("no private temporary folder: " + folder.errorString().toStdString());
        return folder.path();
    }();
    return path;
}

void ensureCoreApplication()
{
    if (QCoreApplication::instance())
        return;
    // QCoreApplication keeps references to these arguments, so they must live as long as it does.
    static int argc = 1;
    static char name[] = "brenwick-fuzz";
    static char* argv[] = {name, nullptr};
    static QCoreApplication app(argc, argv);
}

void silenceLogs()
{
    qInstallMessageHandler([](QtMsgType, const QMessageLogContext&, const QString&) {});
}

void prepareQuietCoreApplication()
{
    static const bool prepared = [] {
        silenceLogs();
        ensureCoreApplication();
        return true;
    }();
    (void)prepared;
}

} // namespace fuzz
