// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "commandline/listening.h"

#include "commandline/readoutlines.h"
#include "recording/recordingreadout.h"
#include "recording/soundfile.h"

#include <QFile>

#include <cstdio>
#include <string>

int listenTo(const QString &path, double sa, bool csv)
{
    // encodeName gives the path in the file system's 8-bit encoding for the sound file reader.
    recording::SoundFile file(QFile::encodeName(path).toStdString());
    if (!file.isOpen()) {
        std::fprintf(stderr, "veltrane: %s: %s\n", path.toLocal8Bit().constData(),
                     file.error().c_str());
        return 1;
    }
    ReadoutLines lines(sa, csv);
    // The header is printed before any reading, so it appears even when the recording later fails
    // part way.
    std::fputs(lines.header().c_str(), stdout);
    const bool whole = recording::readRecording(file, [&](const recording::Shown &shown) {
        const std::string line = lines.lineFor(shown);
        // An empty line from lineFor means nothing is printed for that readout.
        if (!line.empty())
            std::fputs(line.c_str(), stdout);
    });
    std::fflush(stdout);
    // A recording read only in part keeps the lines already printed, then tells the reader's error
    // and gives status 1.
    if (!whole) {
        std::fprintf(stderr, "veltrane: %s: %s\n", path.toLocal8Bit().constData(),
                     file.error().c_str());
        return 1;
    }
    return 0;
}
