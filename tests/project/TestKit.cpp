/*
 * Implements helpers that change process-wide state for a test and set it back at the end of their
 * scope. Log lines travel from Qt's message handler through a file-level pointer into the living
 * LogCapture. The other scopes act on the file size limit, ZipUtil's limits and the shared
 * material cache.
 */
#include "tests/project/TestKit.h"

#include "project/ZipUtil.h"

#include <QtGlobal>

#include <csignal>

namespace {
// A Qt message handler is a plain function without a context argument, so it finds the current
// capture through this pointer.
QStringList* sink = nullptr;

void collect(QtMsgType, const QMessageLogContext&, const QString& message)
{
    if (sink)
        sink->append(message);
}
} // namespace

LogCapture::LogCapture()
{
    sink = &captured;
    qInstallMessageHandler(collect);
}

LogCapture::~LogCapture()
{
    // The handler is removed before the pointer is cleared; passing nullptr restores Qt's default
    // handler.
    qInstallMessageHandler(nullptr);
    sink = nullptr;
}

bool LogCapture::contains(const QString& text) const
{
    for (const QString& line : captured)
        if (line.contains(text))
            return true;
    return false;
}

FileSizeLimit::FileSizeLimit(rlim_t bytes)
{
    // SIGXFSZ is ignored before the limit drops, since its default action ends the process.
    previousHandler = std::signal(SIGXFSZ, SIG_IGN);
    getrlimit(RLIMIT_FSIZE, &previous);
    rlimit limited = previous;
    // Only the soft limit changes. The hard limit stays, so an unprivileged process can raise the
    // soft one again later.
    limited.rlim_cur = bytes;
    setrlimit(RLIMIT_FSIZE, &limited);
}

FileSizeLimit::~FileSizeLimit()
{
    setrlimit(RLIMIT_FSIZE, &previous);
    std::signal(SIGXFSZ, previousHandler);
}

ExtractLimitsScope::ExtractLimitsScope(qint64 maxTotalBytes, qint64 maxEntries)
{
    ZipUtil::ExtractLimits limits;
    if (maxTotalBytes > 0)
        limits.maxTotalBytes = maxTotalBytes;
    if (maxEntries > 0)
        limits.maxEntries = maxEntries;
    ZipUtil::setExtractLimits(limits);
}

ExtractLimitsScope::~ExtractLimitsScope()
{
    ZipUtil::setExtractLimits({});
}

void MaterialCacheScope::clear()
{
    MaterialDataCtrl& cache = *MaterialDataCtrl::getInstance();
    cache.setLstMachine({});
    cache.setLstMaterial({});
    cache.setLstMaterialObj({});
    cache.setLstMaterialSpec({});
}

QStringList sortedKeys(QStringList keys)
{
    keys.sort();
    return keys;
}
