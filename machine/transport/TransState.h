#pragma once

#include <QMetaType>

#include <cstdint>

// Result of one file transfer with a machine. Crosses threads in queued
// signals, so it is registered with the meta-type system as "TransState".
enum TransState : int32_t {
    DownloadSuccess = 0,           // every block received and written
    DownloadSameMD5 = 1,           // the local copy already has the machine's MD5
    DownloadAlarm = 2,             // alarm information arrived during the download
    DownloadCanceledByUser = 3,    // stopped on this side
    DownloadCanceledByMachine = 4, // the machine cancelled
    DownloadFailed = 5,            // too many failed exchanges, or writing failed
    UploadSuccess = 6,             // the machine reported the whole file received
    UploadCanceledByUser = 7,      // stopped on this side
    UploadFailed = 8,              // the upload failed
    UploadAlarm = 9,               // alarm information arrived during the upload
    UploadCanceledByMachine = 10,  // the machine cancelled
    DownloadCreateFileFailed = 11, // the local file cannot be created
    DownloadException = 12,        // any other failure of a download
    DownloadOpenFileFailed = 13,   // the machine cannot open the requested file
};

Q_DECLARE_METATYPE(TransState)

// Registers TransState under its name (idempotent).
void registerTransStateMetaType();
