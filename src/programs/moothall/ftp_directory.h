#pragma once
// The forum directory on an FTP site, through libcurl: one login per forum
// session, passive transfers, and every rename and delete as an FTP command
// with the absolute path of the entry, so nothing depends on a folder that
// the server keeps for the connection.
//
// Every call blocks until the server has answered; the forum server runs
// them on a worker thread.

#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>

#include "foundation/forum/host_entry.h"

namespace forum {

// What became of one FTP operation.
enum class FtpOutcome {
  Done,     // the server did it
  Refused,  // the server answered with a refusal (no such file, no permission ...)
  Failed,   // the site could not be reached or broke off: the session is over
};

class FtpDirectory {
 public:
  FtpDirectory();
  ~FtpDirectory();
  FtpDirectory(const FtpDirectory&) = delete;
  FtpDirectory& operator=(const FtpDirectory&) = delete;

  // Where connections go instead of the host's port 21, as "address:port";
  // tests use it to reach a server on the loopback interface.
  void SetConnectTo(const QString& addressAndPort) { connectTo_ = addressAndPort; }

  // Prepares the library's session; false when it cannot be had.
  bool OpenSession();
  // Logs in to the location's host. Done when the login stands; anything
  // else leaves the session without a connection.
  FtpOutcome Connect(const ForumLocation& location, const EntryExtensions& extensions);
  bool Connected() const { return connected_; }

  // Enters the location's folder. Refused (the folder is missing or closed
  // to the account) leaves the forum folder unentered: it then lists nothing
  // and takes no entry.
  FtpOutcome EnterForumFolder();
  bool InForumFolder() const { return inForum_; }

  // The waiting hosts' entry names in the forum folder, read as the listing
  // streams in: names that are not well-formed waiting entries are left out,
  // and at most HostListingReader::kMaxListedEntries are kept, those with a
  // publishable address first, each part in the server's order. A name is
  // given as the text of its bytes (EntryNameText); the entry operations
  // below take that text and reach the file by the bytes it was listed with.
  FtpOutcome ListHosts(QStringList* names);
  // Uploads a new entry (its one line, from memory, in ASCII mode, so that
  // the server stores it with its own line end).
  FtpOutcome AddHost(const QString& name);
  // Renames an entry to its reserved form and back.
  FtpOutcome Rename(const QString& from, const QString& to);
  // Deletes one entry.
  FtpOutcome Delete(const QString& name);

  // Ends the login and the session.
  void Close();

 private:
  struct Handle;
  QString FolderUrl() const;
  QString FileUrl(const QString& name) const;
  // The name's own bytes: as the last listing gave them (in either form of
  // the entry), else its text in UTF-8.
  QByteArray NameBytes(const QString& name) const;
  QByteArray AbsolutePath(const QString& name) const;
  // Runs one request on the connection with the given extra set-up.
  FtpOutcome Perform(const QString& url, const std::function<void(void*)>& setUp);

  std::unique_ptr<Handle> handle_;
  QString connectTo_;
  QString host_;
  QString path_;
  QString user_;
  QString password_;
  QString forumFolder_;  // absolute, without a trailing "/"
  EntryExtensions extensions_;
  QHash<QString, QByteArray> listed_;  // the last listing's names, by text
  bool connected_ = false;
  bool inForum_ = false;
};

}  // namespace forum
