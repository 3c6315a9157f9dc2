#pragma once

// Start-up chores on the data folder.

// Copies the shipped rates file of the program folder to DATA/Satser.txt of
// the data folder when the live file is missing (a live file is never
// replaced). Creates the DATA folder when the data folder exists without it.
void SatserFraProgTilDB();

// Copies the shipped case types (program folder MALER/Typer) into the office
// user's Typer folder; shipped files replace copies of the same name.
void ForceTunbyttetyper();
