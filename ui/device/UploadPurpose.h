#pragma once
// Why the Device page's current upload runs; it decides what follows the
// machine's report of the upload.

enum class UploadPurpose {
    None = 0,
    Firmware = 1,
    LoadAndUpload = 2,
    RunUpload = 3,
    StorageUpload = 4,
};
