#pragma once
// STAND-IN: the least form of the card animation's timing that the pegging
// needs. The card animation replaces it; delete this file and its .cpp then.

// The time in milliseconds that one card takes to fly across the table.
int NormalFightTime();
