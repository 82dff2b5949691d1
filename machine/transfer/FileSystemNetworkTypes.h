#pragma once

#include <QList>
#include <QMetaType>

#include <cstdint>
#include <string>
#include <vector>

// The parsed forms of the machine's file-system, Wi-Fi and configuration
// replies, handed to the user interface by value. Text is UTF-8.

// One entry of a directory listing.
struct FileInfo
{
    std::string name;
    std::string permissions; // permission column of a long listing
    int64_t size = 0;        // bytes; 0 when unknown
    std::string modified;    // the three date and time columns of a long listing
    bool isDirectory = false;
};

struct DirectoryListing
{
    std::vector<FileInfo> files;
    std::vector<FileInfo> directories;
    int32_t fileCount = 0;
    int32_t directoryCount = 0;
    int64_t totalSize = 0; // over files and directories
};

struct WiFiNetwork
{
    std::string ssid;
    std::string bssid;
    int32_t rssi = 0; // as the machine reports it
    bool encrypted = false;
    bool connected = false; // the machine is joined to this network
};

// One stored configuration value; `type` is "bool", "int", "float" or "string".
struct ConfigItem
{
    std::string key;
    std::string value;
    std::string comment;
    std::string type;
};

Q_DECLARE_METATYPE(FileInfo)
Q_DECLARE_METATYPE(DirectoryListing)
Q_DECLARE_METATYPE(WiFiNetwork)
Q_DECLARE_METATYPE(QList<WiFiNetwork>)
