#pragma once
// The program's entry and the single running copy.

class MainForm;

// Settles the data folders and developer mode, keeps one copy running, and
// loads the main window. Returns false when this copy is to end at once.
bool Main();
// Creates the single-instance lock; true when another copy holds it.
bool AppAlreadyRunning();
void SetMutex();
// Releases the lock; later calls do nothing.
void CloseMutex();
bool HoldsMutex();
// Brings the main window forward (restored from the tray or the task bar);
// a copy that has not finished starting is left as it is.
void WakeIfAsleep();
// Another program (the update manager) asked the game to close: it ends in order.
void CloseForUpdate();
// The main window once loaded.
MainForm* TheMainForm();
// Makes a window the one the services work on (Main loads the real one;
// tests and tools give their own). The window is not owned.
void SetTheMainForm(MainForm* form);
