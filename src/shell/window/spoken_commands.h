#pragma once
// Spoken commands carried out: the words heard so far are checked against
// the grammar of the game's situation, shown in the status bar, and on "OK"
// carried out as the clicks and menu commands they stand for. Spoken
// declarations press the claim buttons and mark the cards while they are
// said. The message box and the end-of-round box are answered by their
// buttons' captions.

#include <QList>
#include <QString>
#include <QStringList>
#include <functional>

// Installs the game's taker of spoken words.
void InstallSpeechCommandServices();
// The words that mean something in the game's situation now: the open box's
// captions, or the commands, cards and claims of the phase.
QStringList SpokenWordsInUse();
// The cards that can be named now, each its rank word and its suit word: the
// hand in the throw and the play (and the pile during a muggins claim), the
// hand or the crib with the starter in the show. In the throw and the play
// the other cards of the pack are listened for too, far less likely, so
// that a card not held is heard as itself and asked again.
QList<QStringList> SpokenCardsInUse();
// Whether the other cards of the pack are listened for beside those (in the
// throw and the play).
bool SpokenOtherCardsInUse();

// ---- The command listener ----
void ProcessWord();
bool IsExpected(int kind);
// mode 1 the words so far, 2 accepted, 3 the last word rejected (the last
// refused words: a card's rank and suit are refused together).
void ShowSoFar(int mode, int refused = 1);
bool ValidSoFar();
bool ExecuteSpeechAction();
// Where a command confirmed whole goes instead of being carried out: a tool
// that measures what the listener makes of what it hears (the speech
// benchmark) is given the command's words, and the table stays as it is.
// Empty (the game): commands are carried out.
void SetSpokenCommandNamer(std::function<void(const QStringList& words)> namer);

// ---- Spoken declarations ----
void PreprocessDeclare();
// n: 1 count, 2 pair, 3 sequence, 4 go, 5 flush.
void HiliteScoreButton(int n);
void SRClearDeclares();

// ---- Answers to boxes ----
void ProcessDialog();
int IsDialogButton(const QString& word);
int CountDialogButtons();
void SayAgain();
// The end-of-round box's buttons: 1 OK, 2 Replay (or Disconnect), 3 Undo, 4 Details.
void RoundScoreCommand(int button);
