#pragma once
// Runs a Python script in freecadcmd for the benchmarks that measure our
// engines against FreeCAD. The script times its own work and prints one line
// "BENCH_SECONDS <seconds> <fields...>", so FreeCAD's start-up does not
// count. Header-only: each benchmark program includes it once.

#include <QByteArray>
#include <QFile>
#include <QList>
#include <QProcess>
#include <QStandardPaths>
#include <QString>
#include <QTemporaryDir>

#include <charconv>
#include <string>

namespace benchfreecad {

// A number in a Python script, in the same text in every locale.
inline std::string scriptNumber(double value)
{
    char buffer[32];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    return std::string(buffer, end);
}

struct ScriptRun
{
    // Empty when the run gave its time line.
    std::string error;
    double seconds = 0.0;
    // The words after the seconds on the time line.
    QList<QByteArray> fields;
};

// Writes `script` into a temporary folder as `fileName` and runs it in
// freecadcmd, waiting at most `timeoutMs`. Without freecadcmd the error says
// that scripts/bench installs it.
inline ScriptRun runScript(const std::string& script, const QString& fileName,
                           int timeoutMs = 600000)
{
    ScriptRun run;
    const QString freecad = QStandardPaths::findExecutable(QStringLiteral("freecadcmd"));
    if (freecad.isEmpty()) {
        run.error = "freecadcmd is not installed (scripts/bench installs it)";
        return run;
    }
    QTemporaryDir dir;
    const QString path = dir.filePath(fileName);
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) ||
        file.write(script.data(), static_cast<qint64>(script.size())) !=
            static_cast<qint64>(script.size())) {
        run.error = "cannot write the FreeCAD script";
        return run;
    }
    file.close();
    QProcess process;
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.setWorkingDirectory(dir.path());
    process.start(freecad, {path});
    if (!process.waitForFinished(timeoutMs) || process.exitCode() != 0) {
        run.error = "freecadcmd failed: " + process.readAll().right(400).toStdString();
        return run;
    }
    const QByteArray output = process.readAll();
    const int at = output.indexOf("BENCH_SECONDS ");
    if (at < 0) {
        run.error = "FreeCAD gave no time: " + output.right(400).toStdString();
        return run;
    }
    QList<QByteArray> words = output.mid(at).split('\n').front().trimmed().split(' ');
    if (words.size() < 2) {
        run.error = "FreeCAD's time line is incomplete";
        return run;
    }
    const QByteArray& value = words[1];
    std::from_chars(value.constData(), value.constData() + value.size(), run.seconds);
    run.fields = words.mid(2);
    return run;
}

} // namespace benchfreecad
