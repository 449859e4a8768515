"""What a recording of the tanpura drone holds, worked out from the samples
alone: where each string is plucked and which, the pitch of each string,
silences and clicks; and a spectrogram of it as a PNG picture.

A pluck sets a string's partials going afresh, so the component at the
string's pitch, taken against the recording's first sample, changes at once.
Weighted by one cycle of a sine across the moment, so that what stays as it
was cancels out, the change is largest at the pluck's very time. The sums run
over prefix sums, so a minute of recording takes a second.
"""
import struct
import zlib

import numpy as np

RATE = 48000


def component_change(samples, frequency, half):
    """How much the component at `frequency` changes at each sample t, from
    the `half` samples before t to the `half` after; 0 where there is not
    room on both sides."""
    n = np.arange(len(samples))
    turned = samples.astype(np.float64) * np.exp(-2j * np.pi * frequency * n / RATE)
    t = np.arange(half, len(samples) - half)
    total = np.zeros(len(t), dtype=np.complex128)
    # sin(pi i / half) = (e^(i pi i/half) - e^(-i pi i/half)) / 2i, for i from
    # 0 at t - half to 2 half at t + half.
    for sign in (1, -1):
        sums = np.concatenate([[0], np.cumsum(turned * np.exp(sign * 1j * np.pi * n / half))])
        total += sign * (sums[t + half] - sums[t - half]) * np.exp(-sign * 1j * np.pi * (t - half) / half)
    change = np.zeros(len(samples))
    change[half:len(samples) - half] = np.abs(total / 2j) / half
    return change


def find_plucks(samples, pitches, threshold=0.3, apart=0.3):
    """The plucks in `samples`: (second, index into `pitches` of the string
    plucked). `pitches` are the strings' distinct pitches; a pluck is a
    moment where the largest change of their components peaks above
    `threshold` of the largest of all, with no larger one within `apart`
    seconds.

    A string plucked changes its own pitch's component and those of its
    upper partials: the lower Sa's second partial is Sa. So the string
    plucked is the lowest pitch whose component changes there by at least
    half as much, each against its own largest change, as the pitch that
    changes most."""
    closest = min(abs(a - b) for i, a in enumerate(pitches) for b in pitches[i + 1:])
    half = int(max(0.05, 4.0 / closest) * RATE)
    changes = np.array([component_change(samples, p, half) for p in pitches])
    most = changes.max(axis=0)
    largest = most.max()
    if largest <= 0:
        return []
    reach = int(apart * RATE)
    plucks = []
    candidates = np.flatnonzero(most > threshold * largest)
    own = changes.max(axis=1)
    for t in candidates:
        lo, hi = max(0, t - reach), min(len(most), t + reach + 1)
        if most[t] == most[lo:hi].max() and (not plucks or t - plucks[-1][0] > reach):
            relative = changes[:, t] / np.maximum(own, 1e-30)
            plucked = np.flatnonzero(relative >= 0.5 * relative.max())
            plucks.append((t, int(min(plucked, key=lambda i: pitches[i]))))
    return [(t / RATE, which) for t, which in plucks]


def pitch(samples, near):
    """The frequency of the strongest component within 3% of `near`: a
    Hann-windowed spectrum, zero-padded, with a parabola through its peak."""
    window = samples.astype(np.float64) * np.hanning(len(samples))
    size = 1 << max(22, int(np.ceil(np.log2(len(samples)))) + 2)
    spectrum = np.abs(np.fft.rfft(window, size))
    bins = np.fft.rfftfreq(size, 1 / RATE)
    band = np.flatnonzero((bins > near * 0.97) & (bins < near * 1.03))
    k = band[np.argmax(spectrum[band])]
    a, b, c = np.log(spectrum[k - 1:k + 2])
    return bins[k] + (a - c) / (2 * (a - 2 * b + c)) * (bins[1] - bins[0])


def cents(ratio):
    return 1200 * np.log2(ratio)


# The yardstick: a plain pacat stream of two faint steady tones, far above
# the drone (whose highest partial lies near 7 kHz), played into the same
# sink all along. When the sink itself drops samples (PipeWire's null sink
# does under load), the tones break with the drone; where only the drone
# breaks, the drone dropped out. A loss of samples shows as a jump in a
# tone's phase, unless it is a whole number of its periods, near enough:
# with two tones, that is rare.
TONES = (19882.0, 21298.0)
TONE_LEVEL = 2e-3  # each


def tone_samples(seconds):
    """Whole seconds of the yardstick (a whole number of cycles a second of
    each tone, so that it loops without a seam)."""
    n = np.arange(int(seconds * RATE))
    return sum(TONE_LEVEL * np.sin(2 * np.pi * tone * n / RATE) for tone in TONES).astype("<f4")


def _low_pass(cutoff, taps):
    m = np.arange(taps) - (taps - 1) / 2
    return 2 * cutoff / RATE * np.sinc(2 * cutoff / RATE * m) * np.blackman(taps)


def _filtered(samples, kernel):
    """`samples` through `kernel`, aligned with them (the ends, where the
    kernel does not fit, are zero)."""
    out = np.zeros(len(samples))
    if len(samples) >= len(kernel):
        half = (len(kernel) - 1) // 2
        out[half:half + len(samples) - len(kernel) + 1] = np.convolve(
            samples.astype(np.float64), kernel, mode="valid")
    return out


def drone_band(samples):
    """The recording below 10 kHz: the drone without the yardstick."""
    return _filtered(samples, _low_pass(10000.0, 127))


def click_band(samples):
    """The recording from 12 to 17 kHz, above the drone's highest partial and
    below the yardstick's tones: a step from one sample to the next shows
    here as a click, while the smooth attack of a pluck leaves next to
    nothing."""
    return _filtered(samples, _low_pass(17000.0, 127) - _low_pass(12000.0, 127))


def silences(samples, longer_than=0.020, quiet=1e-5):
    """The stretches (start second, length in seconds) where the drone falls
    silent for longer than `longer_than`: a drone never does, so each is a
    dropout."""
    silent = np.abs(drone_band(samples)) < quiet
    edges = np.diff(np.concatenate([[0], silent.astype(np.int8), [0]]))
    starts, ends = np.flatnonzero(edges == 1), np.flatnonzero(edges == -1)
    return [(s / RATE, (e - s) / RATE) for s, e in zip(starts, ends)
            if (e - s) / RATE > longer_than]


def clicks(samples, above):
    """The seconds at which the click band exceeds `above`, at most one a
    tenth of a second."""
    loud = np.flatnonzero(np.abs(click_band(samples)) > above)
    found = []
    for i in loud:
        if not found or i / RATE - found[-1] > 0.1:
            found.append(i / RATE)
    return found


def tone_breaks(samples):
    """The seconds at which the yardstick breaks, at most one a tenth of a
    second: where samples were lost, a tone's phase jumps; where silence was
    put in, the tones fall away. Each tone, turned down to 0 Hz and averaged
    over each millisecond, is a steady value while nothing is lost. A jump is
    where its median over the 20 ms before a moment differs from that over
    the 20 ms after (each 5 ms away from it, and a median: the drone's own
    click stirs it for a few milliseconds only) by half its size; a fall,
    where it stays below a third of its size for 3 ms or more."""
    n = np.arange(len(samples))
    high = _filtered(samples, np.eye(1, 127, 63)[0] - _low_pass(18500.0, 127))
    step = RATE // 1000  # a value a millisecond: the mean of its samples
    size = TONE_LEVEL / 2  # a sine's share at its own frequency
    edge, guard, width = 5, 5, 20  # in milliseconds
    if len(samples) // step < 2 * (edge + guard + width) + 1:
        return []
    broken = []
    for tone in TONES:
        turned = high * np.exp(-2j * np.pi * tone * n / RATE)
        z = turned[:len(turned) // step * step].reshape(-1, step).mean(axis=1)
        windows = np.lib.stride_tricks.sliding_window_view(z, width)
        medians = np.median(windows.real, axis=1) + 1j * np.median(windows.imag, axis=1)
        # For the moment t: the window that ends `guard` before it, and the
        # one that starts `guard` after it.
        t = np.arange(edge + guard + width, len(z) - edge - guard - width)
        broken.append(t[np.abs(medians[t + guard] - medians[t - guard - width]) > 0.5 * size])
        low = np.abs(z[edge:len(z) - edge]) < size / 3
        broken.append(edge + np.flatnonzero(
            np.lib.stride_tricks.sliding_window_view(low, 3).all(axis=1)))
    found = []
    for i in np.unique(np.concatenate(broken)):
        if not found or i / 1000 - found[-1] > 0.1:
            found.append(i / 1000)
    return found


def excused(times, breaks, near=0.06):
    """The `times` that fall within `near` seconds of no break of the
    tone: the drone's own."""
    return [t for t in times if not any(abs(t - b) <= near for b in breaks)]


def _png(path, rgb):
    height, width, _ = rgb.shape
    raw = b"".join(b"\x00" + rgb[y].tobytes() for y in range(height))

    def chunk(kind, data):
        return (struct.pack(">I", len(data)) + kind + data
                + struct.pack(">I", zlib.crc32(kind + data) & 0xFFFFFFFF))

    with open(path, "wb") as out:
        out.write(b"\x89PNG\r\n\x1a\n"
                  + chunk(b"IHDR", struct.pack(">IIBBBBB", width, height, 8, 2, 0, 0, 0))
                  + chunk(b"IDAT", zlib.compress(raw, 9)) + chunk(b"IEND", b""))


# Dark blue through purple and orange to pale yellow, as loudness rises.
_COLOURS = np.array([[0, 0, 4], [40, 11, 84], [101, 21, 110], [159, 42, 99], [212, 72, 66],
                     [245, 125, 21], [250, 193, 39], [252, 255, 164]], dtype=np.float64)


def spectrogram_png(path, samples, top=5000.0, height=400, seconds_per_pixel=0.005,
                    floor_db=-70.0):
    """A spectrogram of `samples` up to `top` Hz: time across, frequency up,
    loudness in colour over `floor_db` dB below the loudest; white ticks on
    the left edge mark every kHz, on the foot every second."""
    size = 4096
    hop = int(seconds_per_pixel * RATE)
    window = np.hanning(size)
    frames = [samples[i:i + size] * window for i in range(0, len(samples) - size, hop)]
    spectra = np.abs(np.fft.rfft(np.array(frames), axis=1))
    bins = np.fft.rfftfreq(size, 1 / RATE)
    rows = np.interp(np.linspace(0, top, height), bins, np.arange(len(bins))).astype(int)
    level = 20 * np.log10(spectra[:, rows] + 1e-12)
    level = np.clip((level - level.max() - floor_db) / -floor_db, 0, 1)
    image = level.T[::-1]
    where = image * (len(_COLOURS) - 1)
    low = np.floor(where).astype(int)
    high = np.minimum(low + 1, len(_COLOURS) - 1)
    mix = (where - low)[..., None]
    rgb = (_COLOURS[low] * (1 - mix) + _COLOURS[high] * mix).astype(np.uint8)
    for khz in np.arange(1000.0, top, 1000.0):
        row = height - 1 - int(round(khz / top * (height - 1)))
        rgb[row, :8] = 255
    for second in np.arange(1.0, len(samples) / RATE, 1.0):
        column = int(round(second * RATE / hop))
        if column < rgb.shape[1]:
            rgb[-8:, column] = 255
    _png(path, rgb)
