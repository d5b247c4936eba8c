#pragma once
// The events of the peer link's socket and the small pieces around them: the
// guest's first messages, the peer closing the link, socket errors, the
// watch of the link while a message box is open, the message trace of
// developer mode, and the online commands that end a session or open chat.

#include <QString>
#include <QStringList>

// A guest has connected to this waiting host: the meeting's clock starts.
void Winsock_ConnectionRequest();
void Winsock_Connect();
void Winsock_Close();
void Winsock_Error(int number);
void EventCatcher_Timer();

// The developer's trace of the last 30 messages, newest first; a message
// equal to the newest only counts a repeat.
struct CommStackEntry {
  QString Direction;
  int Digit = 0;
  QString Code, Data;
  int Repeats = 0;
};
void AddToCommStack(const QString& direction, int digit, const QString& code, const QString& data);
void ClearCommStackCodes();
const QList<CommStackEntry>& MessageTrace();

// Stops the online AutoPilot with the automatic play it drives.
void StopOnlineAutoPilot();

// Online > Chat Window: opened now, or once no message is in transit.
void ClickOnlineChat();
// Online > Disconnect: this side leaves the session.
void ClickOnlineDisconnect();
