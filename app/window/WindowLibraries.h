#pragma once
// The main window's library dialogs: the material and cutter libraries,
// the Design page's refresh after a material change, and the account check
// that follows any change of the user's library data and starts a sync
// cycle with the cloud. The window's library slots forward here; the
// dialogs' change signals still reach those slots, and a committed sync
// reaches the cutter library and the window.

class MainWindow;

class WindowLibraries
{
public:
    explicit WindowLibraries(MainWindow* window);

    void openMaterialLibrary();
    void openCutterLibrary();
    void onMaterialsChanged();
    // When the user is signed in and online, starts a sync cycle once the
    // access token is valid (refreshing it first when needed); tells why not
    // when offline.
    void syncAccountData();

private:
    MainWindow* m_window;
    // The cutter library is one instance for the program: connected once.
    bool m_cutterLibConnected = false;
};
