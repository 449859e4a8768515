// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

class SoundFactory;

// The sound plugin's factory, loaded on the first call from the program's
// own library folder (installed), or from the folder "plugins" beside the
// program (a build tree); null where there is none, or it does not load.
// Every kind of sound output and stream is made by it. For the Qt thread.
const SoundFactory *soundFactory();
