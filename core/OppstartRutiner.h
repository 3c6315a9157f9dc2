#pragma once

// Start-up chores on the data folder.

// Copies the shipped case types (program folder MALER/Typer) into the office
// user's Typer folder; shipped files replace copies of the same name.
void ForceTunbyttetyper();
