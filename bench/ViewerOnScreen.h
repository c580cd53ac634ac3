#pragma once
// The viewer's figures on a real X server: see ViewerOnScreen.cpp.

#include <QStringList>

// Shows `logs` in the viewer, drives it with real wheel events and prints one line of figures:
// samples shown, peak KiB, the plots' frame median and slowest ms, the track's; for bursts of
// ten steps 10 ms apart and then 2 ms apart the most frames one took and how long after its
// last step its last frame ended (ms); and whether every step of the bursts zoomed (1 or 0).
// Returns non-zero without an X server.
int MeasureOnScreen(int argc, char** argv, const QStringList& logs);
