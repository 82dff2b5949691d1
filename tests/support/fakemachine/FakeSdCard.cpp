// The fake machine's SD card commands, in the machine's own forms:
//   ls [-l] -e -s PATH   listing frames (0x83) "name size yyyyMMddhhmmss\r\n",
//                        a folder's name ending in "/", then a finish (0x84)
//   mkdir PATH -e        finish, or an error (0x85) when the path exists or
//                        its parent does not
//   mv FROM TO -e        finish, or an error when FROM is missing or TO exists
//   rm PATH -e           finish, or an error for a missing path or a folder
//                        that is not empty ("Error: cannot remove PATH ...",
//                        the path being the fourth word, as hosts read it)
// Paths arrive escaped and are kept so; a trailing "/" is ignored.
#include "tests/support/fakemachine/FakeMachineCore.h"

#include <sstream>

namespace fakemachine {

namespace {

constexpr uint8_t kLoadInfo = 0x83;
constexpr uint8_t kLoadFinished = 0x84;
constexpr uint8_t kLoadError = 0x85;

Frame textFrame(uint8_t type, const std::string& text)
{
    return {type, Bytes(text.begin(), text.end())};
}

// The root "/" is kept, while "/sd/a//" becomes "/sd/a".
std::string withoutSlash(std::string path)
{
    while (path.size() > 1 && path.back() == '/')
        path.pop_back();
    return path;
}

// Expects a path without a trailing slash. "/sd/a/b" gives "/sd/a"; "/sd" and a name without a
// slash give "/".
std::string parentOf(const std::string& path)
{
    const size_t slash = path.rfind('/');
    return slash == std::string::npos || slash == 0 ? std::string("/") : path.substr(0, slash);
}

bool startsWith(const std::string& text, const std::string& prefix)
{
    return text.compare(0, prefix.size(), prefix) == 0;
}

std::vector<std::string> words(const std::string& text)
{
    std::istringstream in(text);
    std::vector<std::string> result;
    for (std::string word; in >> word;)
        result.push_back(word);
    return result;
}

} // namespace

// A folder exists when it was made or when something lies below it: a file "/sd/jobs/a.nc" is
// enough for "/sd/jobs". The slash added to the prefix keeps "/sd/jobs2/a.nc" from counting for
// it.
bool FakeMachineCore::hasFolder(const std::string& path) const
{
    const std::string folder = withoutSlash(path);
    if (folder == "/" || folder == "/sd" || m_folders.count(folder))
        return true;
    const std::string prefix = folder + "/";
    for (const auto& entry : m_files)
        if (startsWith(entry.first, prefix))
            return true;
    for (const std::string& other : m_folders)
        if (startsWith(other, prefix))
            return true;
    return false;
}

// True means the command was a card command and was answered, even with an error. The word counts
// are exact apart from "ls", so "rm PATH" without "-e" is left to the caller.
bool FakeMachineCore::handleCardCommand(const std::string& text, Emissions& out)
{
    const std::vector<std::string> w = words(text);
    if (w.empty())
        return false;
    // An empty error text stands for success, the form moveEntry and removeEntry return too.
    const auto answer = [&](const std::string& error) {
        send(Phase::Reply,
             error.empty() ? textFrame(kLoadFinished, "ok") : textFrame(kLoadError, error), out,
             false);
    };
    if (w[0] == "ls" && w.size() >= 2) {
        // The path is the last word; the options before it are not looked at.
        listFolder(w.back(), out);
        return true;
    }
    if (w[0] == "mkdir" && w.size() == 3 && w[2] == "-e") {
        const std::string path = withoutSlash(w[1]);
        if (m_files.count(path) || hasFolder(path))
            answer("Error: " + path + " already exists");
        else if (!hasFolder(parentOf(path)))
            answer("Error: no folder " + parentOf(path));
        else {
            // Folders are made one level at a time, as the parent was required above.
            m_folders.insert(path);
            answer({});
        }
        return true;
    }
    if (w[0] == "mv" && w.size() == 4 && w[3] == "-e") {
        answer(moveEntry(withoutSlash(w[1]), withoutSlash(w[2])));
        return true;
    }
    if (w[0] == "rm" && w.size() == 3 && w[2] == "-e") {
        answer(removeEntry(withoutSlash(w[1])));
        return true;
    }
    return false;
}

// Lists direct children, subfolders before files. Deeper entries show up as the subfolder that
// leads to them, and the finish frame is sent even for an empty folder.
void FakeMachineCore::listFolder(const std::string& path, Emissions& out)
{
    const std::string folder = withoutSlash(path);
    if (!hasFolder(folder)) {
        send(Phase::Reply, textFrame(kLoadError, "Error: no folder " + folder), out, false);
        return;
    }
    // The root already ends in a slash; adding one would match nothing.
    const std::string prefix = folder == "/" ? folder : folder + "/";
    // A set, because many files may lie below the same subfolder, which is to be listed once.
    std::set<std::string> subfolders;
    std::vector<std::string> lines;
    const auto noteFolder = [&](const std::string& inner) {
        // Takes the first part of a deeper path: "x/y/1.nc" notes "x".
        const size_t slash = inner.find('/');
        if (slash != std::string::npos)
            subfolders.insert(inner.substr(0, slash));
    };
    for (const auto& entry : m_files) {
        if (!startsWith(entry.first, prefix))
            continue;
        const std::string inner = entry.first.substr(prefix.size());
        if (inner.find('/') == std::string::npos) {
            const auto time = m_times.find(entry.first);
            // A file of 120 bytes with no recorded time reads "a.nc 120 20240101120000".
            lines.push_back(inner + " " + std::to_string(entry.second.size()) + " " +
                            (time == m_times.end() ? "20240101120000" : time->second));
        } else {
            noteFolder(inner);
        }
    }
    for (const std::string& other : m_folders)
        if (startsWith(other, prefix)) {
            const std::string inner = other.substr(prefix.size());
            if (inner.find('/') == std::string::npos)
                subfolders.insert(inner);
            else
                noteFolder(inner);
        }
    // The machine keeps its own folders in the job folder and lists them.
    if (folder == "/sd/gcodes") {
        // These exist in the listing alone; hasFolder and removeEntry do not count them.
        subfolders.insert(".lz");
        subfolders.insert(".md5");
    }
    for (const std::string& name : subfolders)
        send(Phase::Reply, textFrame(kLoadInfo, name + "/ 0 20240101120000\r\n"), out, false);
    for (const std::string& line : lines)
        send(Phase::Reply, textFrame(kLoadInfo, line + "\r\n"), out, false);
    send(Phase::Reply, textFrame(kLoadFinished, "ls finished"), out, false);
}

std::string FakeMachineCore::removeEntry(const std::string& path)
{
    // A folder that existed just through this file is gone with it, while one made by "mkdir"
    // stays.
    if (m_files.erase(path)) {
        m_times.erase(path);
        return {};
    }
    // The two top folders are refused with the same text as a missing path.
    if (!hasFolder(path) || path == "/" || path == "/sd")
        return "Error: cannot remove " + path + " no such file or folder";
    const std::string prefix = path + "/";
    for (const auto& entry : m_files)
        if (startsWith(entry.first, prefix))
            return "Error: cannot remove " + path + " folder not empty";
    for (const std::string& other : m_folders)
        if (startsWith(other, prefix))
            return "Error: cannot remove " + path + " folder not empty";
    // With nothing below it, the folder can only have passed hasFolder through m_folders, so this
    // erase finds it.
    m_folders.erase(path);
    return {};
}

// Gives an empty text on success. A folder moves by rewriting the path of what lies below it,
// since the card is kept as flat paths.
std::string FakeMachineCore::moveEntry(const std::string& from, const std::string& to)
{
    // A folder may be moved onto its own name, but a file may not, as its target counts as taken.
    if (m_files.count(to) || (hasFolder(to) && to != from))
        return "Error: " + to + " already exists";
    if (m_files.count(from)) {
        m_files[to] = std::move(m_files[from]);
        m_times[to] = m_times[from];
        m_files.erase(from);
        m_times.erase(from);
        return {};
    }
    if (!hasFolder(from))
        return "Error: no such file or folder " + from;
    const std::string prefix = from + "/";
    // Moved files are collected apart, so that the loop does not meet a new path again as it walks
    // m_files.
    std::map<std::string, Bytes> files;
    for (auto it = m_files.begin(); it != m_files.end();) {
        if (startsWith(it->first, prefix)) {
            // Moving "/sd/a" to "/sd/b" turns "/sd/a/x/1.nc" into "/sd/b/x/1.nc".
            const std::string moved = to + "/" + it->first.substr(prefix.size());
            files[moved] = std::move(it->second);
            m_times[moved] = m_times[it->first];
            // Done while the iterator still holds the old path; the next line erases that entry
            // and steps on.
            m_times.erase(it->first);
            it = m_files.erase(it);
        } else {
            ++it;
        }
    }
    m_files.insert(files.begin(), files.end());
    // Elements of a set cannot be changed in place, so a new set is built and swapped in.
    std::set<std::string> folders;
    for (const std::string& other : m_folders)
        if (other == from)
            folders.insert(to);
        else if (startsWith(other, prefix))
            folders.insert(to + "/" + other.substr(prefix.size()));
        else
            folders.insert(other);
    m_folders.swap(folders);
    // Records the target even if the source was known just by its files, so it remains when
    // emptied later.
    m_folders.insert(to);
    return {};
}

} // namespace fakemachine
