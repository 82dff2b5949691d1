#pragma once
// The main window's library dialogs: the material and cutter libraries,
// the Design page's refresh after a material change, and the account check
// that follows any change of the user's library data. The window's library
// slots forward here; the dialogs' change signals still reach those slots.

class MainWindow;

class WindowLibraries
{
public:
    explicit WindowLibraries(MainWindow* window) : m_window(window) {}

    void openMaterialLibrary();
    void openCutterLibrary();
    void onMaterialsChanged();
    // Refreshes the account's token when the user is signed in and online;
    // tells why not when offline.
    void syncAccountData();

private:
    MainWindow* m_window;
    // The cutter library is one instance for the program: connected once.
    bool m_cutterLibConnected = false;
};
