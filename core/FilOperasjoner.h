#pragma once

// File and folder routines of the main program: copy a file, copy or delete
// a folder tree, delete files, the file name without its extension.
//
// Paths may use "\" or "/" and are looked up without regard to letter case.
// The routines report failure through their results only. As on Windows, a
// document that an editor holds open (its lock file beside it, or the
// document engine's registry) is neither deleted nor overwritten.

#include <QString>

// Copies Source to Dest (replacing it), making Dest's folder first. False
// when both name the same file (letter case ignored), Source cannot be read,
// or Dest cannot be written (read-only or open in an editor). The copy gets
// Source's modification time and permissions, made writable by its owner.
bool FileCopy(const QString &Source, const QString &Dest);

// Copies every file of Src to Dest and every sub-folder recursively, hidden
// files too; only an editor's lock files (".~lock.<name>#") stay behind. True
// when everything else was copied, at any depth.
bool KopierKatalog(const QString &Src, const QString &Dest);

// Deletes the files of Katalog that match Maske (hidden and read-only files
// too), with Rekursivt also every sub-folder with the same mask, then removes
// Katalog itself. True when Katalog was removed; false when it was missing
// or still holds something.
bool SlettKatalog(const QString &Katalog, const QString &Maske, bool Rekursivt);

// Deletes the file when it exists; true when it does not exist afterwards.
bool SlettFil(const QString &Fil);

// Deletes every file directly in Katalog that matches FilMaske; true when
// every delete worked (also when nothing matched).
bool SlettFilMaske(const QString &Katalog, const QString &FilMaske);

// The file name of a path without its extension (from the last "." on).
QString ExtractFileNameOnly(const QString &Filnavn);
