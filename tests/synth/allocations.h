// Veltrane, a cents calculator for musicians. SPDX-License-Identifier: MIT
#pragma once

// Every allocation through operator new in a test program that links
// allocations.cpp is counted, so that a test can show that code which runs on
// a sound library's thread makes none.
long allocationsSoFar();
