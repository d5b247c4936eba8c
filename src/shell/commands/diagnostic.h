#pragma once
// The diagnostic dump: one text file with what the maker needs to analyse a
// problem on a player's computer: the system and display, the sound and
// speech equipment, the master font, the maker's settings, then the game
// backup, the scoreboard and the turn files of the current round. The caller
// names the file first in App.DiagnosticFile.

// Asked for from the Admin menu (silent false): a question first, the offer
// to mail the file after. A forced end and an error report (silent true)
// write it without a word, also while the program is busy.
void ClickmenuDiag(bool silent);
// Writes the whole dump to App.DiagnosticFile.
void WriteDiagnosticDump();
