#pragma once

#include "machine/transport/XMODEM.h"

#include <functional>
#include <string>

// The file side of a stream's own block transfer, shared by the streams that
// carry one: opens the file, runs the engine and logs the outcome. The hooks
// run right before and after the engine, so a stream can hold back its other
// traffic meanwhile.
struct XmodemTransferHooks
{
    std::function<void()> before;
    std::function<void()> after;
};

bool uploadFileWithXmodem(XMODEM& engine, const std::string& filePath, const std::string& md5,
                          XMODEM::ProgressFunction progress, const XmodemTransferHooks& hooks = {});

// The blocks go to a file beside filePath, which is replaced only when every
// block arrived: an existing file survives an MD5 match and every failure.
bool downloadFileWithXmodem(XMODEM& engine, const std::string& filePath, const std::string& md5,
                            XMODEM::ProgressFunction progress,
                            const XmodemTransferHooks& hooks = {});
