#pragma once
// The self-playing modes: AutoPlay (whole games for the player's side at a
// chosen skill, under the skill's name, the player's own game set aside and
// brought back), AutoStep (the current game at Master, halting before each
// of the player's moves until Next) and the online Autopilot. A run is one
// long call of EnactAutoPlay: the moves are the hint's automatic moves, and
// the opponent's turns, the show and the next deals run nested inside them.
// The status-bar controls arrive as nested events during its waits and only
// set the flags the run tests.

// With true sets up the mode chosen by AutoPlayMode and TutorialMode, runs
// it and takes it down again, returning only then; with false asks the
// running loop to stop and returns at once.
void EnactAutoPlay(bool start);
// The online Autopilot: with true plays the player's side at Master until
// it is switched off or the online game ends; false switches it off.
void OnlineAutoLoop(bool on);
// The online Autopilot stops at once: its loop ends and the self-playing
// modes are off.
void StopAutopilotModes();
// AutoStep halted: waits for Next (or a stop, or Run).
void WaitForStepStart();
// The end of one AutoStep step: the stepping controls are drawn again.
void StepEnd();
// The opening box of AutoStep or the tutorial; the button pressed.
int ShowAutoStepStart();
// The tutorial's overview of the game; unless the user stops there, the
// tutorial panel opens under the status bar.
void ShowBriefOverview();

// The stepping controls of the status bar: Pause halts before the player's
// next move, Run goes on without halting, Next takes one step.
void PauseAutoStep();
void ResumeAutoPlay();
void RequestAutoStep();
// The skill the computer plays the player's side at (-1 none chosen: the run
// does not start), and whether the run skips its pauses and is silent.
void ChooseAutoPlayerSkill(int skill);
void ChooseAutoPlayPace(bool quickly, bool quietly);
// The self-playing loop goes on, or stops.
void NoteAutoPlayLoop(bool on);
// The game an AutoPlay run starts at: its deals follow the game number.
void NoteAutoPlayFirstGame(int game);
// No self-playing run: neither active nor chosen (a session's end takes it down).
void ClearAutoPlayModes();
// The mode the next EnactAutoPlay(true) sets up: AutoPlay, the tutorial, or
// AutoStep when neither.
void ChooseAutoPlayMode(bool autoPlayMode, bool tutorialMode);
// The tutorial's Next with Shift: it runs ahead to the next note.
void RunTutorialAhead();
