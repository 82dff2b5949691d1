#pragma once
// The file-transfer manager against the fake machine on a real link, with
// everything it reports recorded on the test's thread.

#include "machine/protocol/CNCStateManager.h"
#include "machine/transfer/FileTransferManager.h"
#include "machine/transport/SerialPortStream.h"
#include "machine/transport/WIFIStream.h"
#include "tests/machine/transfer/TransferTestSupport.h"
#include "tests/support/fakemachine/FakeMachine.h"

#include <QDirIterator>

#include <memory>
#include <string>
#include <vector>

namespace transfer_test {

enum class LinkKind { Tcp, Pty };

inline std::string linkName(LinkKind kind)
{
    return kind == LinkKind::Tcp ? "Tcp" : "Pty";
}

// The fake machine and the program's stream to it.
struct MachineLink
{
    // Declared before the stream, so the stream is destroyed first, while the machine at its other
    // end still exists.
    fakemachine::FakeMachine machine;
    std::unique_ptr<BaseStream> stream;

    // The machine has to be started before the stream connects, and its port or path is asked for
    // only once the start has succeeded. The stream is stored only after it has opened, so a
    // failed first call leaves the pointer null.
    bool open(LinkKind kind)
    {
        if (kind == LinkKind::Tcp) {
            auto wifi = std::make_unique<WIFIStream>();
            if (!machine.startTcp() || !wifi->open("127.0.0.1:" + std::to_string(machine.port())))
                return false;
            stream = std::move(wifi);
        } else {
            auto serial = std::make_unique<SerialPortStream>();
            if (!machine.startPty() || !serial->open(machine.ptyPath()))
                return false;
            stream = std::move(serial);
        }
        return true;
    }
    // The program's idea of the machine's file type, and the fake's.
    void setFileType(const std::string& type)
    {
        // Both sides have to be told, or the program and the fake would work with different file
        // types. The state manager is not owned by this link, so the type set here is not undone
        // when the link goes away.
        CNCStateManager::getInstance().parseNormalInfo("ftype = " + type);
        machine.withCore([&](fakemachine::FakeMachineCore& core) { core.setFileType(type); });
    }
    fakemachine::Bytes file(const std::string& path)
    {
        return machine.withCore(
            [&](fakemachine::FakeMachineCore& core) { return core.file(path); });
    }
    void putFile(const std::string& path, const QByteArray& content)
    {
        machine.withCore([&](fakemachine::FakeMachineCore& core) {
            core.putFile(path, fakemachine::Bytes(content.begin(), content.end()));
        });
    }
};

inline QByteArray toQBytes(const fakemachine::Bytes& bytes)
{
    // The explicit length keeps zero bytes in the content, and the constructor copies the data, so
    // the result does not depend on the source.
    return QByteArray(reinterpret_cast<const char*>(bytes.data()), int(bytes.size()));
}

// What the manager reports, in the order it reaches the test's thread.
class TransferRecorder
{
public:
    explicit TransferRecorder(FileTransferManager& manager)
    {
        using M = FileTransferManager;
        // With m_context as receiver, a signal from another thread is queued and handled on the
        // thread that created the recorder, once its event loop runs. The lists therefore need no
        // lock.
        QObject::connect(&manager, &M::transferStarted, &m_context,
                         [this](bool, QString) { add("started"); });
        QObject::connect(&manager, &M::uploadChecksumStarting, &m_context,
                         [this] { add("checksum"); });
        QObject::connect(&manager, &M::uploadCompressionProgress, &m_context, [this](int percent) {
            compression.push_back(percent);
            add("compression");
        });
        QObject::connect(&manager, &M::sigCompressFileFinished, &m_context, [this](int blocks) {
            compressedBlocks.push_back(blocks);
            add("compressed");
        });
        QObject::connect(&manager, &M::uploadTransferStarting, &m_context,
                         [this] { add("transferStarting"); });
        QObject::connect(&manager, &M::transferProgress, &m_context,
                         [this](qlonglong, qlonglong, double percent) {
                             lastPercent = percent;
                             add("progress");
                         });
        QObject::connect(&manager, &M::transferFinished, &m_context,
                         [this](TransState transState, QString text, bool upload) {
                             // The result is stored in the same handler that raises the count, so
                             // all of it is present when waitForEnd returns.
                             ++finishedCount;
                             state = transState;
                             message = text;
                             isUpload = upload;
                             add("finished");
                         });
    }

    testing::AssertionResult waitForEnd()
    {
        // The count is never reset, so a recorder that has seen one transfer end returns at once
        // and cannot wait for a second.
        return pumpUntil("the end of the transfer", [this] { return finishedCount > 0; });
    }
    // The event names with repeats of the same name folded into one.
    std::vector<std::string> folded() const
    {
        // Only neighbours are folded: started, progress, progress, finished becomes started,
        // progress, finished, while a name that returns after a different one is listed again.
        std::vector<std::string> out;
        for (const std::string& e : events)
            if (out.empty() || out.back() != e)
                out.push_back(e);
        return out;
    }

    std::vector<std::string> events;
    std::vector<int> compression;
    std::vector<int> compressedBlocks;
    double lastPercent = 0;
    int finishedCount = 0;
    // A placeholder until the finished signal arrives; it means something only when finishedCount
    // is above 0.
    TransState state = DownloadException;
    QString message;
    bool isUpload = false;

private:
    void add(const char* name) { events.emplace_back(name); }
    // The last member, so it is destroyed first and ends the connections before the lists they
    // write to are gone.
    QObject m_context;
};

// The fixture shared by the upload and download tests.
class TransferFixture
{
protected:
    TransferFixture()
    {
        CNCStateManager::getInstance(); // its timer belongs to this thread
        manager.setSqueezerPath(squeezerProgram());
        manager.setUploadSilenceLimit(3.0);
    }

    QString workFile(const QString& name, const QByteArray& content)
    {
        const QString path = QDir(folders.work()).filePath(name);
        // The name may contain subfolders, which must exist before the file can be written.
        QDir().mkpath(QFileInfo(path).path());
        writeFile(path, content);
        return path;
    }
    QString workPath(const QString& name) const { return QDir(folders.work()).filePath(name); }
    QString mirror(const QString& relative) const { return folders.appData() + "/" + relative; }
    // Every file and folder under the application data folder.
    QStringList appDataEntries() const
    {
        QStringList entries;
        QDirIterator it(folders.appData(), QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden,
                        QDirIterator::Subdirectories);
        while (it.hasNext())
            entries << it.next().mid(folders.appData().size());
        // The iterator promises no order, so the list is sorted to make it comparable with a fixed
        // one.
        entries.sort();
        return entries;
    }

    PrivateFolders folders;
    StandIns standIns;
    FileTransferManager manager;
};

} // namespace transfer_test
