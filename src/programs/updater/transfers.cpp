#include "programs/updater/transfers.h"

#include <unistd.h>

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QNetworkAccessManager>
#include <QNetworkInformation>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPointer>
#include <QTimer>
#include <cmath>
#include <memory>

#include "platform/core/folders.h"
#include "platform/desktop/system_box.h"
#include "programs/updater/helpers.h"
#include "programs/updater/main_window.h"
#include "programs/updater/progress_form.h"
#include "programs/updater/updater_state.h"

namespace updater {

namespace {

std::function<bool()> gConnectionProbe;
bool gIgnoreWatcher = false;
int gStallLimitMs = 30000;
// Without a network watcher the download area is asked, at most this often,
// and its answer may take this long.
constexpr int kAreaProbeKeepMs = 2000;
constexpr int kAreaProbeLimitMs = 5000;

// The transfer link: one request at a time.
QPointer<QNetworkAccessManager> gLink;
QPointer<QNetworkReply> gReply;

QNetworkAccessManager* Link() {
  if (!gLink) gLink = new QNetworkAccessManager(QCoreApplication::instance());
  return gLink;
}

bool AreaAnswers();

bool SystemReportsConnection() {
  if (gConnectionProbe) return gConnectionProbe();
  // Where the system can tell, only a known offline state counts as not
  // connected; a computer without a network watcher asks the area itself.
  static const bool loaded = QNetworkInformation::loadDefaultBackend();
  if (gIgnoreWatcher || !loaded || !QNetworkInformation::instance()) return AreaAnswers();
  return QNetworkInformation::instance()->reachability() != QNetworkInformation::Reachability::Disconnected;
}

QString TransferTempFile() { return DownloadsFolder() + "/lkdown.tmp"; }

// A file name of the download area: letters, digits, dots, hyphens and
// underscores, not starting with a dot; the folder part is checked by the
// version directory.
bool IsAreaPath(const QString& path) {
  if (path.isEmpty() || path.startsWith('/') || path.contains("//")) return false;
  for (const QString& part : path.split('/')) {
    if (part.isEmpty() || part.startsWith('.')) return false;
    for (const QChar c : part)
      if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '.' && c != '-' && c != '_') return false;
  }
  return true;
}

QNetworkRequest AreaRequest(const QUrl& url) {
  QNetworkRequest request(url);
  request.setAttribute(QNetworkRequest::RedirectPolicyAttribute, QNetworkRequest::NoLessSafeRedirectPolicy);
  request.setHeader(QNetworkRequest::UserAgentHeader, "Larkmoor Games Update Manager/5.0");
  request.setAttribute(QNetworkRequest::CacheLoadControlAttribute, QNetworkRequest::AlwaysNetwork);
  return request;
}

bool ReplySucceeded(QNetworkReply* reply) {
  const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
  return reply->error() == QNetworkReply::NoError && status >= 200 && status < 300;
}

// The request state texts of the progress window.
void FollowReplyStates(QNetworkReply* reply) {
  ShowInetState("Requesting...");
  QObject::connect(reply, &QNetworkReply::metaDataChanged, reply, [] { ShowInetState("Receiving data..."); });
  QObject::connect(reply, &QNetworkReply::finished, reply, [reply] {
    if (reply->error() == QNetworkReply::NoError) {
      ShowInetState("Response Completed!");
    } else {
      const int status = reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).toInt();
      ShowInetState("Error! " + QString::number(status) + ": " + reply->errorString());
    }
  });
}

// Waits until the reply ends, the connection watch ends it, data stops
// coming for the stall limit, or the program ends; false unless it finished.
bool WaitForReply(const QPointer<QNetworkReply>& reply, const std::function<bool()>& stillWanted) {
  QElapsedTimer quiet;
  quiet.start();
  qint64 seen = reply ? reply->bytesAvailable() : 0;
  while (reply && !reply->isFinished()) {
    PumpEvents(20);
    if (Upd.Ended || !stillWanted() || !reply) return false;
    if (reply->bytesAvailable() != seen) {
      seen = reply->bytesAvailable();
      quiet.restart();
    }
    if (quiet.elapsed() > gStallLimitMs) return false;
  }
  return reply != nullptr;
}

// Lets go of a request that has ended or is given up.
void DropReply(const QPointer<QNetworkReply>& reply) {
  if (!reply) return;
  QObject::disconnect(reply, nullptr, nullptr, nullptr);
  if (!reply->isFinished()) reply->abort();
  reply->deleteLater();
  if (gReply == reply) gReply = nullptr;
}

// Asks the download area whether it can be reached: a HEAD request for the
// version directory, answered with any HTTP status. The answer is kept for a
// few seconds, and a question asked during the request gets the last one.
bool AreaAnswers() {
  static QElapsedTimer clock;
  if (!clock.isValid()) clock.start();
  if (Upd.AreaAsking || (Upd.AreaAskedMs >= 0 && clock.elapsed() - Upd.AreaAskedMs < kAreaProbeKeepMs))
    return Upd.AreaAnswered;
  // Without an area there is nobody to ask: "Start" then finds no area and says so.
  const QUrl url = AreaUrl("updater6.con");
  if (!url.isValid()) return true;
  Upd.AreaAsking = true;
  QNetworkRequest request = AreaRequest(url);
  request.setTransferTimeout(kAreaProbeLimitMs);
  const QPointer<QNetworkReply> reply = Link()->head(request);
  QElapsedTimer waited;
  waited.start();
  while (reply && !reply->isFinished() && !Upd.Ended && waited.elapsed() <= kAreaProbeLimitMs) PumpEvents(20);
  Upd.AreaAnswered =
      reply && reply->isFinished() && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  DropReply(reply);
  Upd.AreaAskedMs = clock.elapsed();
  Upd.AreaAsking = false;
  return Upd.AreaAnswered;
}

struct Download {
  int row = 0;
  platform::FileCheck check;
  QFile file;
  QCryptographicHash hash{QCryptographicHash::Sha256};
  QElapsedTimer started;
};
Download* gDownload = nullptr;

// A file that fails its check is never kept: the user hears which and why.
void TellRefusal(int row) {
  const QString name = Upd.Items[row].ItemName;
  QString why;
  if (Upd.TransferFailure == kFailSize)
    why = "Its size is not the one that the download area publishes.";
  else if (Upd.TransferFailure == kFailDigest)
    why = "Its contents are not the ones that the download area publishes.";
  else
    why = "The download area publishes no check of it.";
  platform::SystemBox("The download of \"" + name + "\" was refused.\r\n\r\n" + why +
                          "\r\nNothing of it has been kept, and nothing of it will be installed.",
                      "Download Refused", platform::BoxIcon::Warning);
}

void EndWithFailure(int code) {
  Upd.TransferFailure = code;
  AbortTransfer(true);
}

void ShowTransferProgress() {
  if (!Upd.ProgressShown || !gDownload) return;
  ProgressForm* form = TheProgressForm();
  if (!form) return;
  const ItemRow& row = Upd.Items[gDownload->row];
  const qint64 size = gDownload->check.size > 0 ? gDownload->check.size : row.DownloadSize;
  if (size <= 0 || Upd.BytesReceived <= 0.002 * size) return;
  const double fraction = std::min(1.0, double(Upd.BytesReceived) / double(size));
  if (gDownload->row != 0 || Upd.Items[0].ItemCode == "upd")
    form->recmess->setText(ReceivedLine(Upd.BytesReceived, size));
  if (Upd.BytesReceived > 1000) {
    form->Statuslab->setText(TimeLine(gDownload->started.elapsed() / 1000, fraction));
    form->Statuslab->repaint();
  }
  form->SetBar(fraction);
}

}  // namespace

void SetConnectionProbe(std::function<bool()> probe) { gConnectionProbe = std::move(probe); }
void IgnoreNetworkWatcher(bool ignore) { gIgnoreWatcher = ignore; }
void SetStallLimit(int ms) { gStallLimitMs = ms; }

void CheckInternetState() { Upd.Connected = SystemReportsConnection(); }

void OpenInternetLink() {
  Upd.DownloadArea = ConfiguredDownloadArea();
  Upd.Items[0].SourcePath = "updater6.con";
  if (OnUpd* w = MainWindow()) w->Timer1->start();
  CheckInternetState();
  if (!Upd.Connected) ResetConnection();
  Link();
  CheckInternetState();
  if (Upd.Connected) return;
  // There is no dialling here: the program waits, responsive, until the
  // system reports a connection, and Exit still ends it.
  SetStatusLine("Initiating Internet connection...");
  while (!Upd.Ended) {
    PumpEvents(200);
    CheckInternetState();
    if (Upd.Connected) return;
  }
}

void ResetConnection() {
  CheckInternetState();
  if (gReply) {
    gReply->abort();
    gReply->deleteLater();
    gReply = nullptr;
  }
  if (!Upd.Connected && gLink) {
    gLink->deleteLater();
    gLink = nullptr;
  }
}

void WaitForTransfer() {
  while (gReply && !gReply->isFinished() && !Upd.Ended) {
    CheckInternetState();
    if (!Upd.Connected) return;
    PumpEvents(20);
  }
}

QUrl AreaUrl(const QString& path) {
  if (Upd.DownloadArea.isEmpty() || !IsAreaPath(path)) return QUrl();
  const QUrl url(Upd.DownloadArea + "/" + path, QUrl::StrictMode);
  return url.isValid() ? url : QUrl();
}

qint64 GetRemoteFileSize(const QString& path) {
  const QUrl url = AreaUrl(path);
  if (!url.isValid()) return 0;
  Upd.SizeQueryBusy = true;
  WaitForTransfer();
  const QPointer<QNetworkReply> reply = Link()->head(AreaRequest(url));
  gReply = reply;
  const bool finished = WaitForReply(reply, [] { return Upd.SizeQueryBusy; });
  qint64 size = 0;
  // Only a successful answer gives a size: an error page's length is not the file's.
  if (finished && ReplySucceeded(reply)) size = reply->header(QNetworkRequest::ContentLengthHeader).toLongLong();
  DropReply(reply);
  Upd.SizeQueryBusy = false;
  return std::max<qint64>(size, 0);
}

std::optional<AreaReply> FetchAreaFile(const QString& path, qint64 maxBytes) {
  const QUrl url = AreaUrl(path);
  if (!url.isValid()) return std::nullopt;
  WaitForTransfer();
  const QPointer<QNetworkReply> reply = Link()->get(AreaRequest(url));
  gReply = reply;
  QByteArray data;
  bool full = false;
  QObject::connect(reply, &QNetworkReply::readyRead, reply, [&data, &full, &reply, maxBytes] {
    data += reply->read(std::max<qint64>(0, maxBytes - data.size()));
    if (data.size() >= maxBytes) full = true;
  });
  // Once maxBytes have come the rest is not waited for: the body ends there.
  const bool finished = WaitForReply(reply, [&] { return !full; });
  if (finished) data += reply->read(std::max<qint64>(0, maxBytes - data.size()));
  // An error page is an answer too: only a reply without any HTTP status is none.
  const bool answered =
      (finished || full) && reply && reply->attribute(QNetworkRequest::HttpStatusCodeAttribute).isValid();
  const bool succeeded = answered && ReplySucceeded(reply);
  DropReply(reply);
  if (!answered) return std::nullopt;
  return AreaReply{succeeded, data};
}

void SetDownloadNames(int row) {
  ItemRow& it = Upd.Items[row];
  const QString folder = DownloadsFolder() + "/";
  const QString build = QString::number(it.ItemBuild);
  if (!IsGameCode(it.ItemCode)) {
    it.SourcePath = it.ServerFolder + it.MainFile;
    it.LocalFile = folder + it.ItemCode + build + (it.PackageFlag == "y" ? ".msi" : ".exe");
  } else if (it.FileKind == kFileMain) {
    it.SourcePath = it.ServerFolder + it.MainFile;
    it.LocalFile = folder + it.ItemCode + "f" + build + ".exe";
  } else if (it.FileKind == kFileAlt) {
    it.SourcePath = it.ServerFolder + it.AltFile;
    it.LocalFile = folder + it.ItemCode + "u" + build + ".exe";
  }
}

void ShowItemSize(int row) {
  SetDownloadNames(row);
  if (OnUpd* w = MainWindow()) w->lblSize[row]->setText(QString::number(Upd.Items[row].DownloadSize / 1024) + " KB");
}

void DownloadItem() {
  const int row = Upd.CurrentItem;
  ItemRow& it = Upd.Items[row];
  // The flags of the download before are cleared first, so that a file found
  // ready below cannot inherit them.
  Upd.StopPressed = false;
  Upd.SkipPressed = false;
  Upd.TransferFailure = kFailUser;
  Upd.BytesReceived = 0;
  platform::MakeFolder(DownloadsFolder());
  Upd.TransferFile = TransferTempFile();
  const platform::FileCheck check = it.ExpectedCheck;
  if (!check.valid()) {
    EndWithFailure(kFailNoCheck);
    return;
  }

  if (QFileInfo::exists(it.LocalFile)) {
    // A file fetched earlier is used only when it is still exactly the
    // published one; anything else is deleted and fetched afresh.
    if (row > 0 && platform::FileMatchesCheck(it.LocalFile, check)) {
      it.Downloaded = true;
      DownloadFinished();
      return;
    }
    DeleteLocalFile(it.LocalFile);
    if (QFileInfo::exists(it.LocalFile)) {
      EndWithFailure(kFailLocalFile);
      return;
    }
  }

  const QUrl url = AreaUrl(it.SourcePath);
  if (!url.isValid()) {
    EndWithFailure(kFailRetrieval);
    return;
  }
  if (OnUpd* w = MainWindow()) w->Timer1->start();

  Download download;
  download.row = row;
  download.check = check;
  DeleteLocalFile(Upd.TransferFile);
  download.file.setFileName(Upd.TransferFile);
  // Unbuffered: a write that the disk refuses fails at once, with its chunk.
  if (!download.file.open(QIODevice::WriteOnly | QIODevice::Truncate | QIODevice::Unbuffered)) {
    EndWithFailure(kFailLocalFile);
    return;
  }
  gDownload = &download;
  download.started.start();
  Upd.TransferRunning = true;

  QString line = "Downloading \"" + it.ItemName + "\"";
  if (row > 0 && Upd.CheckedCount > 1) line += QString(" (%1 of %2 files)").arg(Upd.QueuedCount).arg(Upd.CheckedCount);
  SetStatusLine(line);

  WaitForTransfer();
  // The connection watch may discard the link and its reply under this loop.
  QPointer<QNetworkReply> reply = Link()->get(AreaRequest(url));
  gReply = reply;
  ShowProgressForm();
  FollowReplyStates(reply);

  QElapsedTimer quiet;
  quiet.start();
  auto endDownload = [&](int failure) {
    if (failure >= 0) {
      Upd.TransferFailure = failure;
      AbortTransfer(true);
    }
    gDownload = nullptr;
    DropReply(reply);
  };

  while (true) {
    PumpEvents(20);
    if (Upd.Ended || !Upd.TransferRunning || !reply) {
      // The program ends, or the connection watch has ended the transfer.
      download.file.close();
      endDownload(-1);
      return;
    }
    if (Upd.StopPressed || Upd.SkipPressed) {
      AbortTransfer(Upd.StopPressed);
      endDownload(-1);
      return;
    }
    const QByteArray chunk = reply->readAll();
    if (!chunk.isEmpty()) {
      quiet.restart();
      Upd.BytesReceived += chunk.size();
      // More than was published can never be the right file.
      if (Upd.BytesReceived > check.size) {
        endDownload(kFailSize);
        return;
      }
      if (download.file.write(chunk) != chunk.size()) {
        endDownload(kFailLocalFile);
        return;
      }
      download.hash.addData(chunk);
      ShowTransferProgress();
    }
    if (reply->isFinished() && reply->bytesAvailable() == 0) break;
    if (quiet.elapsed() > gStallLimitMs) {
      CheckInternetState();
      endDownload(Upd.Connected ? kFailTooSlow : kFailConnection);
      return;
    }
  }

  if (!ReplySucceeded(reply)) {
    CheckInternetState();
    endDownload(Upd.Connected ? kFailRetrieval : kFailConnection);
    return;
  }
  if (Upd.BytesReceived != check.size) {
    endDownload(kFailSize);
    return;
  }
  if (download.hash.result() != check.sha256) {
    endDownload(kFailDigest);
    return;
  }
  ShowTransferProgress();
  // On disk in full before it takes its name.
  const bool flushed =
      download.file.flush() && ::fsync(download.file.handle()) == 0 && download.file.error() == QFileDevice::NoError;
  download.file.close();
  PumpEvents(0);
  // Checked in full: only now does the file take its name.
  if (!flushed || !RenameLocalFile(Upd.TransferFile, it.LocalFile)) {
    endDownload(kFailLocalFile);
    return;
  }
  it.Downloaded = true;
  gDownload = nullptr;
  endDownload(-1);
  DownloadFinished();
}

void DownloadFinished() {
  UnloadProgressForm();
  if (Upd.CurrentItem > 0)
    SetStatusLine(LocalFileExists(Upd.Items[Upd.CurrentItem].LocalFile) ? "File ready" : "Download completed");
  Upd.TransferRunning = false;
}

void AbortTransfer(bool stop) {
  UnloadProgressForm();
  if (stop) {
    Upd.StopPressed = true;
    SetStatusLine("Stopping.  Clearing queue...");
    SetWaitPointer(true);
  }
  Upd.TransferRunning = false;
  if (gDownload) gDownload->file.close();
  // Only the unfinished transfer file goes: a finished, checked file keeps its own name.
  DeleteLocalFile(Upd.TransferFile);
  if (OnUpd* w = MainWindow()) w->Timer1->stop();
  ResetConnection();
  SetStatusLine(FailureText(Upd.TransferFailure));
  const int row = Upd.CurrentItem;
  if (Upd.TransferFailure >= kFailSize && Upd.TransferFailure <= kFailNoCheck) TellRefusal(row);
  if (row > 0)
    if (OnUpd* w = MainWindow()) w->lblMess[row]->setText(Upd.Items[row].SavedMessage);
  SetWaitPointer(false);
}

void WatchConnection() {
  // Only a size query or a download has a connection to lose; an idle
  // window does not ask the area over and over.
  if (!Upd.SizeQueryBusy && !Upd.TransferRunning) return;
  CheckInternetState();
  if (!Upd.Connected) {
    Upd.TransferFailure = kFailConnection;
    Upd.SizeQueryBusy = false;
    AbortTransfer(true);
  }
}

QString FailureText(int code) {
  switch (code) {
    case kFailUser:
      return "User pressed \"Stop\" button";
    case kFailConnection:
      return "Connection lost";
    case kFailTooSlow:
      return "Response too slow";
    case kFailSize:
      return "File refused: wrong size";
    case kFailDigest:
      return "File refused: contents altered";
    case kFailNoCheck:
      return "File refused: no published check";
    case kFailLocalFile:
      return "File could not be saved";
    default:
      return "Retrieval failed";
  }
}

QString ReceivedLine(qint64 bytes, qint64 size) {
  if (size <= 0) return QString();
  const double fraction = double(bytes) / double(size);
  return "Received " + QString::number(static_cast<qint64>(std::floor(fraction * 100))) + "% of " +
         QString::number(size / 1024) + "K";
}

QString TimeLine(qint64 elapsedSeconds, double fraction) {
  if (fraction <= 0) return QString();
  const qint64 total = static_cast<qint64>(std::nearbyint(double(elapsedSeconds) / fraction));  // halves to even
  const qint64 remaining = std::max<qint64>(0, total - elapsedSeconds);
  auto clock = [](qint64 s) { return QString::number(s / 60) + ":" + QString::number(s % 60).rightJustified(2, '0'); };
  return "Time Elapsed: " + clock(elapsedSeconds) + ",  Remaining: " + clock(remaining);
}

}  // namespace updater
