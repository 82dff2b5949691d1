// A save killed at any moment leaves a project file that opens and holds
// either the project as it was before that save or as that save wrote it:
// never a mix of two saves, never an empty or broken file.
//
// A child process saves through the manager's real save path in a loop; the
// parent kills it with SIGKILL at seeded random points. The points come from
// the child's own progress, never from the clock: the child writes 'S' to a
// pipe as each save starts and 'T' at the thumbnail, the step right before
// the container is written. The parent lets it reach the thumbnail of a
// random save, then kills it after a random number of polls (of the pipe and
// the file), up to a little more than a measured run needed from the
// thumbnail until the new file took the name.
#include "project/ProjectFolders.h"
#include "project/ProjectJsonFile.h"
#include "tests/project/ProjectFileFixture.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QJsonObject>

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <iostream>
#include <random>

namespace {

constexpr int kKills = 50;
constexpr char kSaveStarts = 'S';
constexpr char kThumbnail = 'T';

class DurableSave : public ProjectFileTest
{
protected:
    // Saves alternate between two projects: odd ones (A) in millimetres with
    // a parameter file and a small scene, even ones (B) in inches with no
    // parameter file and a large scene. Each also carries its number in the
    // record, the scene and the parameter file, so a file that mixes parts
    // of two saves shows.
    static int sceneBytesOf(int n) { return n % 2 ? 64 : 20000; }
    static QByteArray parametersOf(int n) { return "{\"save\":" + QByteArray::number(n) + "}"; }
    static QByteArray sceneOf(int n)
    {
        FakeWorkspace workspace;
        workspace.sceneBytes = sceneBytesOf(n);
        return workspace.sceneContent(n);
    }

    void arrangeSave(int n)
    {
        ProjectInfo& info = manager().getProjectInfo();
        info.emUnit = n % 2;
        info.strSchemeName = QString("save %1").arg(n);
        fake.sceneBytes = sceneBytesOf(n);
        fake.scenesWritten = n - 1; // the writer makes scene content n
        const QString parameterFile = ProjectFolders::projectParameters() + "Pocket2DPath.json";
        if (n % 2)
            writeFile(parameterFile, parametersOf(n));
        else
            QFile::remove(parameterFile);
    }

    struct Child
    {
        pid_t pid = -1;
        int pipe = -1;
        int started = 0; // 'S' bytes read so far: saves begun
    };

    // A child that saves `from + 1`, `from + 2`, ... until it is killed.
    Child startSaving(int from)
    {
        int channel[2];
        EXPECT_EQ(::pipe(channel), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(channel[0]);
            const int out = channel[1];
            // A small thumbnail keeps the loop quick; the container write
            // follows right after it.
            manager().services().saveProjectImg = [out](const QString& file, QString&) {
                (void)!::write(out, &kThumbnail, 1);
                QImage image(16, 16, QImage::Format_RGB32);
                image.fill(Qt::darkCyan);
                return image.save(file, "PNG");
            };
            // Bounded: the parent kills it long before; without a parent the
            // next write ends it (SIGPIPE).
            for (int n = from + 1; n <= from + 1000; ++n) {
                (void)!::write(out, &kSaveStarts, 1);
                arrangeSave(n);
                QString error;
                if (!manager().saveProjectFile(path, error))
                    ::_exit(2);
            }
            ::_exit(3);
        }
        ::close(channel[1]);
        return {pid, channel[0], 0};
    }

    // The next byte from the child, blocking; 0 once it is gone.
    static char next(Child& child)
    {
        char byte = 0;
        while (::read(child.pipe, &byte, 1) < 0 && errno == EINTR) {
        }
        if (byte == kSaveStarts)
            ++child.started;
        return byte;
    }

    static void readUntilThumbnail(Child& child, int thumbnails)
    {
        for (char byte = 1; thumbnails > 0 && byte != 0;)
            if ((byte = next(child)) == kThumbnail)
                --thumbnails;
    }

    // The identity of the file under the project's name, which changes when
    // a save renames its new file over it.
    ino_t fileId() const
    {
        struct stat status
        {
        };
        return ::stat(QFile::encodeName(path).constData(), &status) == 0 ? status.st_ino : 0;
    }

    // One poll, the unit of the kill offsets: reads what the child wrote,
    // without waiting, and looks at the file. The byte read, 0 once the
    // child is gone, -1 when nothing came.
    int pollOnce(Child& child, ino_t& id) const
    {
        char byte = 0;
        const ssize_t got = ::read(child.pipe, &byte, 1);
        if (got == 1 && byte == kSaveStarts)
            ++child.started;
        id = fileId();
        return got == 1 ? byte : got == 0 ? 0 : -1;
    }

    void pollFor(Child& child, long polls) const
    {
        ::fcntl(child.pipe, F_SETFL, O_NONBLOCK);
        ino_t id = 0;
        for (long i = 0; i < polls && pollOnce(child, id) != 0; ++i) {
        }
        ::fcntl(child.pipe, F_SETFL, 0);
    }

    // The polls until a new file takes the project's name; -1 when the next
    // save starts first or the child is gone.
    long pollsUntilReplaced(Child& child) const
    {
        ::fcntl(child.pipe, F_SETFL, O_NONBLOCK);
        const ino_t before = fileId();
        ino_t id = before;
        long polls = 0;
        for (int byte = -1; id == before; ++polls) {
            byte = pollOnce(child, id);
            if (id == before && (byte == 0 || byte == kSaveStarts)) {
                polls = -1;
                break;
            }
        }
        ::fcntl(child.pipe, F_SETFL, 0);
        return polls;
    }

    // Kills the child and reads what it wrote before it died. False when it
    // had ended by itself (a save failed).
    bool killAndCollect(Child& child)
    {
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        while (next(child) != 0) {
        }
        // A settings lock the child left behind is the program's to take
        // over; the next child must not wait for it.
        ::close(child.pipe);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
    }

    // Opens the file and checks it is one whole save: `finished`, the last
    // save known to have finished, or `begun`, the one under way at the kill.
    // The save it holds.
    int expectOneWholeSave(int finished, int begun, int round)
    {
        QString error;
        if (!manager().openProject(path, error)) {
            ADD_FAILURE() << "after kill " << round << ": " << error.toStdString();
            return -1;
        }
        const ProjectInfo& info = manager().getProjectInfo();
        const int n = info.strSchemeName.mid(5).toInt();
        EXPECT_TRUE(n == finished || n == begun) << "after kill " << round << ": save " << n
                                                 << ", expected " << finished << " or " << begun;
        EXPECT_EQ(info.emUnit, n % 2) << "after kill " << round;
        EXPECT_EQ(fake.lastLoadedScene, sceneOf(n)) << "after kill " << round;
        const QString parameters = ProjectFolders::projectParameters();
        EXPECT_EQ(ProjectSandbox::filesBelow(parameters),
                  n % 2 ? QStringList{"Pocket2DPath.json"} : QStringList{})
            << "after kill " << round;
        if (n % 2) {
            EXPECT_EQ(readFile(parameters + "Pocket2DPath.json"), parametersOf(n));
        }
        return n;
    }

    // The temporaries that killed container writes left beside the file.
    int leftovers() const
    {
        return QDir(QFileInfo(path).absolutePath())
            .entryList({".Part.bwk.tmp-*"}, QDir::Files | QDir::Hidden)
            .size();
    }

    const QString path = sandbox.path("jobs/Part.bwk");
};

TEST_F(DurableSave, AKilledSaveLeavesTheOldOrTheNewProjectWhole)
{
    arrangeSave(0);
    QString error;
    ASSERT_TRUE(manager().saveProjectFile(path, error)) << error.toStdString();

    // How many polls one container write takes here: from the thumbnail of
    // save 2 (the first one runs cold) until its file has taken the name.
    // On a busy machine the child can finish that save before this process
    // first looks at the file, and the probe sees no replacement: a few
    // probes give one that saw it, while a save that never replaces the
    // file fails them all.
    int onDisk = 0;
    long pollsPerWrite = -1;
    for (int probes = 0; probes < 5 && pollsPerWrite <= 0 && !HasFailure(); ++probes) {
        Child probe = startSaving(onDisk);
        readUntilThumbnail(probe, 2);
        pollsPerWrite = pollsUntilReplaced(probe);
        ASSERT_TRUE(killAndCollect(probe)) << "the saving child ended by itself";
        onDisk = expectOneWholeSave(onDisk + probe.started - 1, onDisk + probe.started, 0);
    }
    ASSERT_GT(pollsPerWrite, 0) << "the save put no new file under the project's name";

    std::mt19937 random(20250309);
    std::uniform_int_distribution<int> savesToPass(1, 2);
    std::uniform_int_distribution<long> pollsIntoTheWrite(0, pollsPerWrite + pollsPerWrite / 4);
    for (int round = 1; round <= kKills && !HasFailure(); ++round) {
        Child child = startSaving(onDisk);
        readUntilThumbnail(child, savesToPass(random));
        pollFor(child, pollsIntoTheWrite(random));
        ASSERT_TRUE(killAndCollect(child)) << "the saving child ended by itself in round " << round;
        ASSERT_GT(child.started, 0);
        const int from = onDisk;
        onDisk = expectOneWholeSave(from + child.started - 1, from + child.started, round);
    }
    // Not a condition (it depends on the schedule), but shows that kills
    // landed inside container writes.
    std::cout << "container writes interrupted: " << leftovers() << " of " << kKills << "\n";
}

// Saves and auto-saves in turn, killed at any moment: the project file and
// the recovery file are each, every time, either the one before or the one
// under way, and both open.
class SaveSurvivesKill : public DurableSave
{
protected:
    static constexpr char kAutoSaveStarts = 'A';

    // A child that runs operation `from + 1`, `from + 2`, ... until killed:
    // odd ones save the project, even ones auto-save it, each writing the
    // record, scene and parameters of its own number. Writes 'S' or 'A' as
    // each begins.
    Child startWorking(int from)
    {
        int channel[2];
        EXPECT_EQ(::pipe(channel), 0);
        std::fflush(nullptr);
        const pid_t pid = ::fork();
        if (pid == 0) {
            ::close(channel[0]);
            const int out = channel[1];
            manager().services().saveProjectImg = [](const QString& file, QString&) {
                QImage image(16, 16, QImage::Format_RGB32);
                image.fill(Qt::darkCyan);
                return image.save(file, "PNG");
            };
            for (int n = from + 1; n <= from + 1000; ++n) {
                const bool save = n % 2;
                (void)!::write(out, save ? &kSaveStarts : &kAutoSaveStarts, 1);
                arrangeSave(n);
                QString error;
                if (save && !manager().saveProjectFile(path, error))
                    ::_exit(2);
                if (!save) {
                    manager().setIsProjectChanged(true);
                    manager().sltAutoSaveProject();
                    if (manager().getIsProjectChanged() && readRecovery() != n)
                        ::_exit(4);
                }
            }
            ::_exit(3);
        }
        ::close(channel[1]);
        return {pid, channel[0], 0};
    }

    // The operation the recovery file holds, -1 when it does not open or
    // its scene is not the one its record names.
    static int readRecovery()
    {
        const QString folder = ProjectFolders::autoSave();
        QJsonObject root;
        if (!ProjectJsonFile::read(folder + "/temp_tovrin.prj", root))
            return -1;
        ProjectInfo info;
        info.fromJson(root.value("project").toObject());
        const int n = info.strSchemeName.mid(5).toInt();
        return readFile(folder + "/temp_tovrin.bin") == sceneOf(n) ? n : -1;
    }

    // Polls the pipe without waiting, `polls` times or until the child ends.
    static void pollAhead(Child& child, long polls)
    {
        ::fcntl(child.pipe, F_SETFL, O_NONBLOCK);
        char byte = 0;
        for (long i = 0; i < polls; ++i) {
            const ssize_t got = ::read(child.pipe, &byte, 1);
            if (got == 0)
                break;
            if (got == 1)
                ++child.started;
        }
        ::fcntl(child.pipe, F_SETFL, 0);
    }

    // Blocks until the child has begun `count` more operations (or is gone).
    static void readOperations(Child& child, int count)
    {
        char byte = 0;
        while (count > 0) {
            const ssize_t got = ::read(child.pipe, &byte, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                return;
            ++child.started;
            --count;
        }
    }

    // Kills the child; the count of operations it began. -1 when it ended
    // by itself.
    static int killCounting(Child& child)
    {
        ::kill(child.pid, SIGKILL);
        int status = 0;
        ::waitpid(child.pid, &status, 0);
        ::fcntl(child.pipe, F_SETFL, 0);
        char byte = 0;
        for (;;) {
            const ssize_t got = ::read(child.pipe, &byte, 1);
            if (got < 0 && errno == EINTR)
                continue;
            if (got <= 0)
                break;
            ++child.started;
        }
        ::close(child.pipe);
        return WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL ? child.started : -1;
    }

    // The last project save and the last auto-save among operations
    // `1 .. upTo` (0 when there was none).
    static int lastSave(int upTo) { return upTo <= 0 ? 0 : upTo % 2 ? upTo : upTo - 1; }
    static int lastAutoSave(int upTo) { return upTo < 2 ? 0 : upTo % 2 ? upTo - 1 : upTo; }
};

TEST_F(SaveSurvivesKill, ProjectAndRecoveryFilesAreOldOrNewAfterEveryKill)
{
    // Operation 0: a first save, so the project file exists from the start;
    // operation 1 arranges no recovery file yet.
    arrangeSave(1);
    QString error;
    ASSERT_TRUE(manager().saveProjectFile(path, error)) << error.toStdString();
    manager().setIsProjectChanged(true);
    arrangeSave(2);
    manager().sltAutoSaveProject();
    ASSERT_EQ(readRecovery(), 2);
    int done = 2; // operations known to have finished

    // How many polls one save and one auto-save take here, so the kills
    // spread over both: from the start of an operation to the start of the
    // one after the next.
    long pollsPerPair = 0;
    {
        Child probe = startWorking(done);
        readOperations(probe, 2);
        ::fcntl(probe.pipe, F_SETFL, O_NONBLOCK);
        char byte = 0;
        for (int seen = 0; seen < 2 && pollsPerPair < 100000000; ++pollsPerPair) {
            const ssize_t got = ::read(probe.pipe, &byte, 1);
            if (got == 0)
                break;
            if (got == 1) {
                ++probe.started;
                ++seen;
            }
        }
        const int started = killCounting(probe);
        ASSERT_GT(started, 0) << "the working child ended by itself";
        done += started - 1;
    }
    ASSERT_GT(pollsPerPair, 0);

    std::mt19937 random(20261229);
    std::uniform_int_distribution<int> operationsToPass(1, 3);
    std::uniform_int_distribution<long> pollsInto(0, pollsPerPair);
    for (int round = 1; round <= kKills && !HasFailure(); ++round) {
        const int from = done;
        Child child = startWorking(from);
        readOperations(child, operationsToPass(random));
        pollAhead(child, pollsInto(random));
        const int started = killCounting(child);
        ASSERT_GT(started, 0) << "the working child ended by itself in round " << round;
        const int finished = from + started - 1; // every one before the last
        const int underWay = from + started;

        const int project = expectOneWholeSave(lastSave(finished), lastSave(underWay), round);
        EXPECT_EQ(project % 2, 1) << "after kill " << round;
        const int recovery = readRecovery();
        EXPECT_TRUE(recovery == lastAutoSave(finished) || recovery == lastAutoSave(underWay))
            << "after kill " << round << ": recovery holds " << recovery << ", expected "
            << lastAutoSave(finished) << " or " << lastAutoSave(underWay);
        EXPECT_TRUE(manager().getIsTempPrj()) << "after kill " << round;
        done = finished;
    }
}

} // namespace
