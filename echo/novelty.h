// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// How new what the program plays is to the echo canceller: the share of its
// power that lies at frequencies it has not played for a long while (a
// drone string not plucked before, a new Sa, a Play's tones). The canceller
// has learnt how the room carries only the frequencies it has heard, and it
// learns the new ones over a second or so; until then, what it leaves of
// them is not the musician. Told apart finely enough (a few hertz) for one
// string's partials to stand apart from another's. Standard C++ only; made
// before any sound, it allocates nothing as it runs.

#include "pitch/fft.h"

#include <complex>
#include <cstddef>
#include <span>
#include <vector>

namespace echo {

class Novelty
{
public:
    Novelty();

    // The next samples of what the program played; gives the share of the
    // latest look's power that was new (0 to 1). A look is taken every few
    // hundredths of a second; between looks, the last share stands.
    double feed(std::span<const float> played);

    // The share of the latest look's power that lay within a few hertz of
    // `frequency` (0 to 1): whether the program is playing that pitch.
    double shareNear(double frequency) const;
    // The same for the first harmonics of `frequency` together (0 to 1):
    // whether the program is playing a sound of that pitch, or sounds whose
    // pitches make it up (the lower Sa of Sa and lower Pa).
    double harmonicShare(double frequency) const;

    void reset();

private:
    void look();

    pitch::RealFft m_fft;
    std::vector<double> m_window;
    std::vector<double> m_ring; // the latest samples, oldest first from m_next
    std::size_t m_next = 0;
    std::size_t m_sinceLook = 0;
    std::vector<double> m_samples;
    std::vector<std::complex<double>> m_spectrum;
    std::vector<double> m_known; // the most power per bin lately
    double m_share = 0.0;
    double m_power = 0.0; // the latest look's, all told
};

} // namespace echo
