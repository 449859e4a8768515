// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#include "recording/recordingreadout.h"

#include "pitch/readout.h"
#include "pitch/tracker.h"
#include "recording/soundfile.h"

#include <span>
#include <vector>

namespace recording {

bool readRecording(SoundFile &file, const std::function<void(const Shown &)> &onShown)
{
    pitch::Tracker tracker(file.sampleRate());
    pitch::Readout readout;
    // A tenth of a second at a time, as a record stream would bring it.
    std::vector<float> block(static_cast<std::size_t>(file.sampleRate() / 10.0));
    for (;;) {
        const std::size_t got = file.read(block);
        tracker.feed(std::span<const float>(block.data(), got), [&](const pitch::Reading &r) {
            readout.add(r);
            onShown({r.time, readout.note(), readout.moving(), r.pitched ? r.frequency : 0.0});
        });
        if (got < block.size())
            break;
    }
    return file.error().empty();
}

} // namespace recording
