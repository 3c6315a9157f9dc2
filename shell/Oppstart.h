#pragma once

class QApplication;

// Prepares the data folder: the office's template case and office user on the
// first start, the live rates file, the case types (every start), then the
// version check. False when the data folder cannot be prepared at all (a
// message has been shown); the program cannot go on then.
bool DoStartupConfig();

// The application object's settings: title "Tunbytte", hints shown at once
// and kept 10 seconds, Tahoma mapped to the fonts of the platform.
void InitialiserApplikasjon(QApplication &app);
