// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// `veltrane --listen FILE --picture OUT.png`: the trace of a whole recording
// as the Practice window would have drawn it, heard by the same tracker,
// from Sa at `sa` Hz (named `saName`), in a picture as "Export picture…"
// makes one, with the recording's name and date in its corner; SVG where
// OUT ends in ".svg". Needs a QGuiApplication, on any platform. Gives the
// exit status: 0, or 1 where the recording could not be read to its end or
// the picture not written, with the reason.
int drawRecording(const QString &path, double sa, const QString &saName, const QString &out);
