// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "picture/pictureexport.h"

#include "picture/tracepicture.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

// Both paths are filled in before either file is tried, so the caller has them even when the
// writing fails.
PictureExport PictureExport::write(TracePicture &picture, const QString &chosen, double scale)
{
    PictureExport done;
    // Only a .png or .svg ending is taken off, whatever its case: "take.PNG" gives take.png and
    // take.svg, while "take.wav" gives take.wav.png and take.wav.svg.
    QString stem = QDir::cleanPath(chosen);
    const QString suffix = QFileInfo(stem).suffix().toLower();
    if (suffix == QLatin1String("png") || suffix == QLatin1String("svg"))
        stem.chop(suffix.size() + 1);
    done.png = stem + QStringLiteral(".png");
    done.svg = stem + QStringLiteral(".svg");
    // The PNG comes first; where it fails, the SVG is not tried.
    const QString pngWhy = picture.write(done.png, scale);
    if (!pngWhy.isEmpty()) {
        done.words =
            QCoreApplication::translate("PictureExport", "The picture could not be saved: %1: %2")
                .arg(QDir::toNativeSeparators(done.png), pngWhy);
        return done;
    }
    // No scale here: the SVG is drawn at the picture's own size.
    const QString svgWhy = picture.write(done.svg);
    if (!svgWhy.isEmpty()) {
        done.words = QCoreApplication::translate(
                         "PictureExport", "The picture was saved as %1, but not as SVG: %2: %3")
                         .arg(QDir::toNativeSeparators(done.png),
                              QDir::toNativeSeparators(done.svg), svgWhy);
        return done;
    }
    // The SVG is named by its file name alone, since it lies in the PNG's folder.
    done.words = QCoreApplication::translate("PictureExport",
                                             "Picture saved as %1, and as SVG beside it (%2)")
                     .arg(QDir::toNativeSeparators(done.png), QFileInfo(done.svg).fileName());
    return done;
}
