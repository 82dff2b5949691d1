/*
 * Runs the transfer engine between a local file and the machine and reduces its numeric result to
 * success or failure. Both functions open the file first, so the hooks run only around a transfer
 * that really starts, and the after hook runs before the result is looked at.
 */
#include "machine/transport/XmodemFileTransfer.h"

#include "machine/protocol/Logger.h"
#include "machine/transport/SaveFileBuffer.h"

#include <QSaveFile>
#include <QString>

#include <fstream>
#include <ostream>

namespace {

// Calling an empty std::function would throw, so an unset hook is skipped.
void runHook(const std::function<void()>& hook)
{
    if (hook)
        hook();
}

} // namespace

bool uploadFileWithXmodem(XMODEM& engine, const std::string& filePath, const std::string& md5,
                          XMODEM::ProgressFunction progress, const XmodemTransferHooks& hooks)
{
    std::ifstream file(filePath, std::ios::binary);
    if (!file.is_open()) {
        Logger::error("Cannot open file for upload: " + filePath);
        return false;
    }
    Logger::info("Starting upload: " + filePath + " MD5: " + md5);
    runHook(hooks.before);
    const int result = engine.send(file, md5, 50, 5.0, false, std::move(progress));
    file.close();
    runHook(hooks.after);
    if (result == 6) {
        Logger::info("Upload completed successfully: " + filePath);
        return true;
    }
    // Other results also return false, but without an error line here.
    if (result == 7 || result == 8 || result == 10)
        Logger::error("Upload failed: " + filePath);
    return false;
}

bool downloadFileWithXmodem(XMODEM& engine, const std::string& filePath, const std::string& md5,
                            XMODEM::ProgressFunction progress, const XmodemTransferHooks& hooks)
{
    // QSaveFile writes to a temporary file and replaces the target on commit, so an existing file
    // survives a broken download.
    QSaveFile target(QString::fromStdString(filePath));
    if (!target.open(QIODevice::WriteOnly)) {
        Logger::error("Cannot create file for download: " + filePath);
        return false;
    }
    Logger::info("Starting download: " + filePath + " Expected MD5: " + md5);
    runHook(hooks.before);
    SaveFileBuffer buffer(target);
    std::ostream output(&buffer);
    const int result = engine.recv(output, md5, 1, 50, 5.0, 0.1, false, std::move(progress));
    runHook(hooks.after);
    if (result == 0) {
        if (!target.commit()) {
            Logger::error("Download failed: " + filePath + " - " +
                          target.errorString().toStdString());
            return false;
        }
        Logger::info("Download completed successfully: " + filePath);
        return true;
    }
    // Also reached for result 1, where nothing was written and the file already in place must
    // stay.
    target.cancelWriting();
    if (result == 1) {
        Logger::info("This File has been downloaded before!");
        return true;
    }
    if (result == 3 || result == 4 || result == 5 || result == 13)
        Logger::error("Download failed: " + filePath);
    return false;
}
