#pragma once
// Ground for the fuzz targets: a headless application over a throw-away
// folder, the program's state back to its start before every input, and
// boxes that take their default answer unseen.

#include <QByteArray>
#include <QString>

namespace fuzz {

// Called once, before the first input.
void Start();
// The program's state back to its start, with the data folders in place.
void ResetState();
// A folder of the run's own (on a memory file system where there is one).
QString WorkFolder();
// Writes the input to a file, replacing what was there.
void WriteFile(const QString& path, const QByteArray& bytes);

// The default player in a game in progress, at the game and round that the
// backup's own third and fifth lines name, so that inputs can pass the check
// against the scoreboard and reach the rest of the reader.
void SessionFromBackup(const QByteArray& bytes);

}  // namespace fuzz
