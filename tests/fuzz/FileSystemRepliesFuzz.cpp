// The machine's replies to file-system, Wi-Fi and configuration requests,
// from a hostile machine. The input is a script: requests the program
// makes, reply pieces and load ends the machine sends, and single reply
// lines, in any order.
//
// Invariants: a listing's counts and total agree with its entries and each
// entry sits in the list its kind says; scanned networks have a name; kept
// configuration items have a trimmed key and a known type; a load's end
// empties the reply buffer and ends the load.
#include "tests/fuzz/FuzzSupport.h"
#include "tests/support/ManualClock.h"

#include "machine/transfer/FileSystemNetworkManager.h"

#include <QByteArray>
#include <QList>

#include <limits>
#include <string>

namespace {

// The explicit length keeps zero bytes inside a piece, where a plain C string would end at the
// first one. Pieces hold at most 255 bytes, so the narrowing to int loses nothing.
QByteArray bytesOf(const std::string& text)
{
    return QByteArray(text.data(), static_cast<int>(text.size()));
}

bool isTrimmed(const std::string& text)
{
    // Only space and tab count as blanks, so a trailing line break passes. The empty test comes
    // first because front() and back() need at least one character.
    auto blank = [](char c) { return c == ' ' || c == '\t'; };
    return text.empty() || (!blank(text.front()) && !blank(text.back()));
}

void checkListing(const DirectoryListing& listing)
{
    fuzz::require(listing.fileCount == static_cast<int32_t>(listing.files.size()) &&
                      listing.directoryCount == static_cast<int32_t>(listing.directories.size()),
                  "listing counts differ from its entries");
    // The total stops at the largest count.
    int64_t total = 0;
    // Walking the two lists by address lets the entry check below tell from the pointer which kind
    // of entry belongs in the list.
    for (const auto* list : {&listing.files, &listing.directories}) {
        for (const FileInfo& entry : *list) {
            fuzz::require(entry.size >= 0, "a listing entry of negative size");
            fuzz::require(entry.isDirectory == (list == &listing.directories),
                          "a listing entry in the wrong list");
            // Comparing with the room left avoids signed overflow, which would be undefined. With
            // total 5 below the maximum and an entry of 10, room is 5, so total becomes the
            // maximum; an entry of 3 is simply added. This relies on sizes being non-negative, as
            // required above.
            const int64_t room = std::numeric_limits<int64_t>::max() - total;
            total = entry.size > room ? std::numeric_limits<int64_t>::max() : total + entry.size;
        }
    }
    fuzz::require(listing.totalSize == total, "listing total differs from its sizes");
}

void checkNetworks(const QList<WiFiNetwork>& networks)
{
    for (const WiFiNetwork& network : networks)
        fuzz::require(!network.ssid.empty(), "a scanned network without a name");
}

void checkConfigItem(const ConfigItem& item)
{
    fuzz::require(isTrimmed(item.key) && isTrimmed(item.value) && isTrimmed(item.comment),
                  "a configuration item keeps blanks at its ends");
    // A line may parse to an item without a key, and its type is then left unchecked.
    if (item.key.empty())
        return;
    fuzz::require(item.type == "bool" || item.type == "int" || item.type == "float" ||
                      item.type == "string",
                  "a configuration item of unknown type");
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    // Runs before the manager is built, so the application object already exists when the manager
    // needs it.
    fuzz::prepareQuietCoreApplication();

    FileSystemNetworkManager fs;
    // Commands are dropped here, so the replies come from the script alone.
    fs.setCommandExecutor([](const std::string&) {});
    fs.setLogCallback([](LogLevel, const std::string&) {});
    fs.setMessageCallback([](int, const std::string&) {});
    fs.setClock(std::make_shared<ManualClock>(1000));
    // Connections to a plain function run directly inside the emitting call, so a bad listing
    // aborts during the very action that produced it.
    QObject::connect(&fs, &FileSystemNetworkManager::fileListReceived, checkListing);
    QObject::connect(&fs, &FileSystemNetworkManager::wifiNetworksScanned, checkNetworks);

    fuzz::Input in(data, size);
    // Each pass takes at least one byte, so the script ends. For example, bytes 22, 2, 'o', 'k'
    // give 22 % 16 = 6, and then a piece of length 2, "ok", goes to onLoadInfo.
    while (!in.empty()) {
        const std::uint8_t action = in.byte();
        switch (action % 16) {
        case 0:
            fs.listDirectory("/", in.flag());
            break;
        case 1:
            fs.scanWiFiNetworks();
            break;
        case 2:
            fs.connectToWiFi("Workshop", "secret");
            break;
        case 3:
            fs.disconnectWiFi();
            break;
        case 4:
            fs.createDirectory("/gcodes/new");
            break;
        case 5:
            fs.uploadFileSetOP();
            break;
        case 6:
            fs.onLoadInfo(bytesOf(in.piece()));
            // An empty buffer is accepted; otherwise the closing line break keeps the next piece
            // from running on into this one's last line.
            if (!fs.replyBuffer().empty())
                fuzz::require(fs.replyBuffer().back() == '\n', "a reply piece left unterminated");
            break;
        // Both endings share one body because the same two conditions must hold whether the load
        // finished or failed.
        case 7:
        case 8: {
            const QByteArray end = bytesOf(in.piece());
            if (action % 16 == 7)
                fs.onLoadFinish(end);
            else
                fs.onLoadError(end);
            fuzz::require(fs.replyBuffer().empty(), "a load's end kept its reply");
            fuzz::require(!fs.isParsing(), "a load's end left the load running");
            break;
        }
        case 9:
            fs.onNormalInfoReceived(bytesOf(in.piece()));
            break;
        case 10:
            fs.processTextLine(in.piece());
            break;
        case 11:
            fs.handleConfigResponse(in.piece());
            break;
        case 12:
            fs.handleTransferResponse(in.piece());
            fuzz::require(fs.getTransferProgress() >= 0 && fs.getTransferProgress() <= 100,
                          "transfer progress outside 0 to 100");
            break;
        case 13:
            checkConfigItem(fs.parseConfigLine(in.piece()));
            break;
        case 14: {
            const FileInfo entry = fs.parseFileInfoLine(in.piece());
            fuzz::require(entry.size >= 0, "a listing line of negative size");
            break;
        }
        case 15: {
            const WiFiNetwork network = fs.parseWiFiLine(in.piece());
            fuzz::require(isTrimmed(network.ssid), "a network name keeps blanks at its ends");
            break;
        }
        }
    }
    // Kept items are checked once after the whole script, whichever actions stored them. Unlike a
    // freshly parsed line, a kept item must have a key, so the type check in checkConfigItem
    // applies to each.
    for (const auto& entry : fs.configurations()) {
        fuzz::require(entry.first == entry.second.key, "a configuration item under another key");
        fuzz::require(!entry.first.empty(), "a configuration item without a key");
        checkConfigItem(entry.second);
    }
    for (const WiFiNetwork& network : fs.scannedNetworks())
        fuzz::require(!network.ssid.empty(), "a kept network without a name");
    return 0;
}
