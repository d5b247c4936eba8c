#pragma once
// All traffic with the download area over HTTP(S): the connection state, the
// size queries (HEAD), the version directory, and the download of one item at
// a time (GET) into the "Downloads" folder with the Transfer Progress window,
// Stop, Skip and the reasons shown when a transfer ends early. Every download
// is checked against the size and SHA-256 that the version directory
// publishes before it is put in place or reused.

#include <QByteArray>
#include <QString>
#include <QUrl>
#include <functional>
#include <optional>

namespace updater {

// The connection state. Where the system has a network watcher, Connected
// is true unless it reports that the computer is offline; without one (no
// NetworkManager) the download area itself is asked: Connected is true when
// a HEAD request for the version directory gets any HTTP answer. Tests
// replace the question, or take the part of a computer without a watcher.
void CheckInternetState();
void SetConnectionProbe(std::function<bool()> probe);
void IgnoreNetworkWatcher(bool ignore);

// Makes sure the download area is set and the computer connected; returns
// when it is (or the program ends).
void OpenInternetLink();
// Ends the request in progress.
void ResetConnection();
// Waits while a request runs and the computer is connected.
void WaitForTransfer();

// The address of a path below the download area; invalid when the area is
// not set or the path would leave it.
QUrl AreaUrl(const QString& path);

// The size of a file of the download area from a HEAD request; 0 when the
// server gives no size (or no success).
qint64 GetRemoteFileSize(const QString& path);
// What the download area answered for a small file: whether it gave the
// file (a success status) and the body it sent (an error page when it did
// not give the file). Only the first maxBytes of the body are fetched: a
// longer body ends there.
struct AreaReply {
  bool succeeded = false;
  QByteArray body;
};
// nullopt when no HTTP answer came (no connection, no such host, or a path
// outside the area).
std::optional<AreaReply> FetchAreaFile(const QString& path, qint64 maxBytes);

// The source path below the download area and the local file of a row.
void SetDownloadNames(int row);
// SetDownloadNames, then the row's size label ("<kilobytes> KB").
void ShowItemSize(int row);

// Fetches the item of row CurrentItem; on success its Downloaded is set.
void DownloadItem();
// The regular and the early end of a download.
void DownloadFinished();
void AbortTransfer(bool stop);
// The work of the window's 500 ms timer.
void WatchConnection();

// The status texts of the failure codes.
QString FailureText(int code);
// The received line and the time line of the progress window.
QString ReceivedLine(qint64 bytes, qint64 size);
QString TimeLine(qint64 elapsedSeconds, double fraction);

// How long a request may go without any data before it ends as "Response too
// slow" (the transfer control's 30-second request time-out); tests shorten it.
void SetStallLimit(int ms);

}  // namespace updater
