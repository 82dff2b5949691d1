#pragma once
// Small helpers shared by the project-file tests.

#include "library/MaterialDataCtrl.h"

#include <QString>
#include <QStringList>

#include <sys/resource.h>

// The keys as QJsonObject::keys() gives them: sorted.
QStringList sortedKeys(QStringList keys);

// Collects the program's log lines while it lives.
class LogCapture
{
public:
    LogCapture();
    ~LogCapture();
    LogCapture(const LogCapture&) = delete;
    LogCapture& operator=(const LogCapture&) = delete;

    bool contains(const QString& text) const;
    const QStringList& lines() const { return captured; }

private:
    QStringList captured;
};

// Files may not grow past `bytes` while it lives: writes beyond fail with
// EFBIG (the signal that would end the process is ignored meanwhile).
class FileSizeLimit
{
public:
    explicit FileSizeLimit(rlim_t bytes);
    ~FileSizeLimit();
    FileSizeLimit(const FileSizeLimit&) = delete;
    FileSizeLimit& operator=(const FileSizeLimit&) = delete;

private:
    rlimit previous{};
    void (*previousHandler)(int) = nullptr;
};

// Lowers ZipUtil's extraction limits while it lives (fields left at zero
// keep their default), and brings the defaults back afterwards.
class ExtractLimitsScope
{
public:
    ExtractLimitsScope(qint64 maxTotalBytes, qint64 maxEntries);
    ~ExtractLimitsScope();
    ExtractLimitsScope(const ExtractLimitsScope&) = delete;
    ExtractLimitsScope& operator=(const ExtractLimitsScope&) = delete;
};

// The material cache empty while it lives, and empty again afterwards, so
// no test sees another's machines or materials.
class MaterialCacheScope
{
public:
    MaterialCacheScope() { clear(); }
    ~MaterialCacheScope() { clear(); }
    MaterialCacheScope(const MaterialCacheScope&) = delete;
    MaterialCacheScope& operator=(const MaterialCacheScope&) = delete;

    MaterialDataCtrl& cache() const { return *MaterialDataCtrl::getInstance(); }

private:
    static void clear();
};
