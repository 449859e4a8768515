// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

class TracePicture;

// "Export picture…": the picture written twice side by side, as PNG to look
// at or print and as SVG to enlarge without blur, under the name the
// musician chose (with ".png", ".svg" or neither), and the words that say
// where they went or why they did not.
struct PictureExport {
    QString png; // the files' paths
    QString svg;
    QString words;

    // The PNG at `scale` pixels for each of the picture's.
    static PictureExport write(TracePicture &picture, const QString &chosen, double scale);
};
