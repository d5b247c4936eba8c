#pragma once

// The lower layers reach the table, the window and the files above them only
// through interfaces of their own; these install the game's implementations.
// Every program that runs the game calls InstallLayerServices once at
// start-up, before anything else of the game runs.
void InstallLayerServices();

// One per layer boundary, each in its own file.
void InstallFoundationServices();
void InstallRulesServices();
void InstallRecordsAndOnlineServices();
void InstallTableServices();
void InstallOnlineWindowServices();
