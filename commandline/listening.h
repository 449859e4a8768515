// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

#include <QString>

// `veltrane --listen FILE`: the readout of a recording over time, printed
// as the recording is read, from Sa at `sa` Hz, as lines or as CSV. A file
// that cannot be read is told with libsndfile's reason. Gives the exit
// status: 0, or 1 where the file could not be read to its end.
int listenTo(const QString &path, double sa, bool csv);
