#pragma once
// The peer link: one TCP connection to another copy of the game, the framing
// of its messages, their numbering, receipts, confirmations and resends, and
// the waits that go with them. Everything runs on the GUI thread; the waits
// pump events, so arrivals are read and acted on inside them.

#include <QByteArray>
#include <QString>
#include <cstdint>

// The socket's states as the link reads them.
enum PeerSocketState {
  kSocketClosed = 0,
  kSocketListening = 2,
  kSocketConnecting = 6,
  kSocketConnected = 7,
  kSocketClosing = 8
};

// What is held of one message that has not ended yet: more than the longest
// message the link carries (checked below). A chat line longer than this is
// cut as it comes in; any other message that grows past it drops the link.
inline constexpr int kMaxHeldInput = 4096;
// Data messages waiting for an earlier one to be acted on: a peer that
// answers as the rules say never comes near this.
inline constexpr int kMaxWaitingMessages = 64;
// All the received text held at once: as much as a peer may have sent
// without an answer. Past it the link is dropped.
inline constexpr int kMaxHeldBytes = kMaxWaitingMessages * kMaxHeldInput;
// At the levels without a terminator, the last message of an arrival is taken
// once no further byte has come for this long.
inline constexpr int kUnterminatedSettleMs = 40;

int PeerSocketStateNow();

// Sends one message to the peer. True unless an error was reported (also
// when the link is down and nothing went out).
bool IPSend(const QString& code, const QString& data);
// Tells the peer whether this side waits for its move; "TRUE" first lets a
// standing "TRUE" of the peer be answered.
void IPSendMCA(const QString& flag);
int IPNextPacketSeq(int n);
int IPPrevPacketSeq(int n);
bool IPNeedsAck(const QString& code);
// Sends again the message kept for the present digit, under the same digit.
void IPResendData();
// The exact bytes of one message at the present level.
QByteArray FrameMessage(const QString& code, int digit, const QString& data);

// One received message, read and checked for form.
inline constexpr int kMaxPeerDataChars = 1024;
// "~M8/" digit "%" code "=", the data at three UTF-8 bytes a character at
// most (a pair of surrogates takes four), and the line end.
static_assert(kMaxHeldInput > 9 + 3 * kMaxPeerDataChars + 2, "the longest message fits in what is held of one");
struct PeerFrame {
  bool numbered = false;
  int digit = 0;
  QString code;
  QString data;
};
// Reads one whole message (without its terminator) into f: "~M8/", an
// optional digit and "%", two letters, "=" and printable UTF-8 data (a chat
// line's data is read leniently, as ChatLineFromWire). False for anything
// else.
bool ParsePeerFrame(const QByteArray& text, PeerFrame& f);
// The text of a chat line as its bytes came: UTF-8 where they are valid
// UTF-8, else one byte a character; its words as ChatWords leaves them.
QString ChatLineFromWire(const QByteArray& bytes);

// A host listens on port; false (after "Initialization Failed") when it cannot.
bool IPListen(int port);
// A guest connects to a host (optionally from a local port of its own); the
// outcome arrives as the socket's connect or error event. False when the
// local port cannot be taken.
bool IPConnect(const QString& address, int port, int localPort = 0);
// Closes the socket and puts the link back to its start.
void IPClose();
void IPReset();
// A waiting host closes the link to its guest and listens for the next one.
void IPListenAgain();
// Closes every socket of the link (the program's or a test's end).
void ResetPeerLink();

// The level-4 waits for a receipt and for a confirmation, the level 0-1 wait
// for an acknowledgement, and the give-up after a silent minute.
void IPAwaitingReceipt();
void IPAwaitingConfirm();
void IPWaitForAck();
void IPGiveUpWait();
// Pumps events for more than ms; ends early by mode (1 receipt come, 2
// confirmation come, 3 the peer waits for an undelivered action) and when the
// online game ends.
void IPWaitAMoment(int mode, int ms);
// Removes identical whole messages repeated at the head of the text.
QByteArray IPDupStrip(const QByteArray& text);

// The receive side: every byte the socket delivers goes through here.
void Winsock_DataArrival(const QByteArray& chunk);
// Reads the held input; settled: no byte has come for a moment, so a last
// message without terminator is whole.
void ReadHeldInput(bool settled);
void ProcessHeldInput();
// The receipt of the message being dispatched (level 2 and up).
void SendReceipt();

// One step of every online wait: true when the online game is over.
bool DoIPActionsAndDropPending();
// The message being acted on is done with: the next one may be taken. A
// handler that goes on to wait for the player or for later messages (a
// question, the first deal, the chat window) calls it first.
void CompleteInputProcessing();

// A peer message that breaks the protocol: the link is dropped with a clear
// message. why says what was wrong, for the user.
void PeerProtocolError(const QString& why);

// Chat text on the wire: "~" is written "~_" so that no chat line can hold
// the marker of a message.
QString EscapeChat(const QString& text);
QString UnescapeChat(const QString& text);
