#pragma once
// The end of an online session, from either side. A session's game never
// leaves the table inside a move: its end is marked where it is found, the
// round's steps unwind, and the offline game comes back at the main event
// loop. A leave asked for while a move is under way is recorded in
// DropPending and carried out when the move ends (ClearMustWait).

#include <QString>

// This side ends the session; showMessage: tell "You are no longer online."
// at the end, unless the put-back of the player's own game tells of the end
// in its own words.
void IPLinkPrepareDrop(bool showMessage);
// The peer has left or refused: "WG" another game's host, "DE" the host
// declined, anything else the peer left.
void IPLinkDroppedByThem(const QString& code);
// The common tear-down: socket, forum entry and session closed, the offline
// game put back. Called while a session's game is on the table and control
// is not at the main event loop (inside a wait, a box, a move), it only marks
// the session ended (MarkSessionEnded).
void IPLinkDisconnect(bool showMessage);
// The session's game has ended, found wherever that may be: the link is
// closed at once (nothing more is read or sent), the AutoPilot stops, the
// turn guards of the round under way see the table change, and every wait
// returns at once (SessionEnding). The online game stays on the table while
// the steps on the stack unwind; the tear-down and the put-back of the
// offline game follow once control is back at the main event loop.
void MarkSessionEnded(bool showMessage);
// Carries out the tear-down of a session marked ended; run from the main
// event loop with no box open (ArmFinish hands it over).
void FinishEndedSession();
// While a session's game leaves the table, nothing more of it is shown: true
// for every box asked for then, except the one that tells of the end.
bool BoxOfEndedSession();
// The program ends: a session marked ended, or a leave waiting for the move
// under way, is torn down now, so that the offline game is back to be saved.
void FinishSessionForExit();

// The link has ended without this side leaving (the peer left or refused,
// broke the protocol, or the socket failed). A question about the session
// that is open closes; the player is told text (spoken as speech when it is
// not empty) in a box of that title, except a second time in one connection
// when once is set; the session is torn down once no move is under way.
// While another box is open, the telling and the tear-down wait until it
// closes.
void IPLinkEnded(const QString& text, const QString& speech, bool once, const QString& title = "Duravozo - Offline");
// Called whenever the program's message box has closed: carries out what
// IPLinkEnded or TurnGuestAway left to it.
void AfterMessageBox();
// A guest that this host has not accepted is turned away: the host listens
// for the next one and its forum entry is listed again. notice, when not
// empty, tells the player why (only when a question about the guest was
// open, so that the player knows why it went).
void TurnGuestAway(const QString& notice);
// The notice of a guest that left before it was accepted.
extern const char* const kGuestLeftNotice;
// A question about the link (the guest's acceptance, the rule agreement, the
// first deal): ShowMessage's answer, or 0 when the link ended meanwhile,
// which closes the question.
int AskAboutLink(const QString& text, const QString& caption1, const QString& caption2, const QString& caption3,
                 const QString& caption4, int defaultButton, const QString& title);
// Whether the link of serial (Online.LinkSerial when it was noted) still stands.
bool LinkStands(int serial);
// The link as it stood when a question about it was asked.
struct LinkMark {
  LinkMark();
  // The link that stood then has ended since (a question asked with no link
  // has none to lose).
  bool Ended() const;
  int serial;
  bool stood;
};
// The most a guest in the meeting may keep a waiting host without a whole
// message; a link of any level is given up after as long without an answer.
inline constexpr int kSilentPeerLimitMs = 60000;
