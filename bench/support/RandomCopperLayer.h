#pragma once
// A copper layer of random tracks and pads in the 2.4 format, written into a
// folder as "copper.gtl": tracks of straight 0.2 mm segments wandering over
// a square board, pads of three apertures. The same seed and order always
// give the same text, so benchmark results stay comparable across runs.

#include <QFile>
#include <QString>
#include <QTemporaryDir>

#include <algorithm>
#include <random>
#include <string>

namespace bench {

struct CopperLayerShape
{
    long boardUnits; // the board's side in tenths of a micrometre
    int tracks;
    int segmentsPerTrack;
    int pads;
};

// A coordinate in the 2.4 format with leading zeros left out (tenths of
// micrometres as an integer).
inline std::string gerberCoordinate(char axis, long value)
{
    return axis + std::to_string(value);
}

inline std::string randomCopperLayerText(const CopperLayerShape& shape)
{
    std::mt19937 random(46);
    std::uniform_int_distribution<long> board(0, shape.boardUnits);
    std::uniform_int_distribution<long> step(-20000, 20000);
    std::string text = "%FSLAX24Y24*%\n%MOMM*%\n%ADD10C,0.2*%\n%ADD11R,1.2X0.8*%\n"
                       "%ADD12C,1.0*%\n%ADD13O,0.8X1.6*%\nD10*\n";
    for (int t = 0; t < shape.tracks; ++t) {
        long x = board(random);
        long y = board(random);
        text += gerberCoordinate('X', x) + gerberCoordinate('Y', y) + "D02*\n";
        for (int s = 0; s < shape.segmentsPerTrack; ++s) {
            x = std::clamp(x + step(random), 0L, shape.boardUnits);
            y = std::clamp(y + step(random), 0L, shape.boardUnits);
            text += gerberCoordinate('X', x) + gerberCoordinate('Y', y) + "D01*\n";
        }
    }
    for (int p = 0; p < shape.pads; ++p) {
        text += "D" + std::to_string(11 + p % 3) + "*\n";
        text +=
            gerberCoordinate('X', board(random)) + gerberCoordinate('Y', board(random)) + "D03*\n";
    }
    text += "M02*\n";
    return text;
}

// The layer's path in `dir`, or an empty string when it could not be written
// whole.
inline std::string writeCopperLayer(const QTemporaryDir& dir, const std::string& text)
{
    const QString file = dir.filePath(QStringLiteral("copper.gtl"));
    QFile out(file);
    if (!out.open(QIODevice::WriteOnly) ||
        out.write(text.data(), qint64(text.size())) != qint64(text.size()))
        return std::string();
    return file.toStdString();
}

} // namespace bench
