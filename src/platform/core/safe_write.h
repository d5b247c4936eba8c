#pragma once
// The one way the programs put a file on disk. A whole file goes to a
// temporary file in the same folder, is written, flushed, checked and synced,
// and only then renamed over the old one: a full disk, a quota, a read-only
// folder or a crash at any moment leaves either the old file untouched or
// the new one complete, never a short file in its place. An append reports
// every byte it could not add.
//
// Plain system calls are used on purpose: a buffered writer may report a
// write as done before the bytes reach the disk, and report the commit of a
// file whose last flush failed as a success.

#include <QByteArray>
#include <QString>
#include <functional>

namespace platform {

struct WriteResult {
  int error = 0;  // the system's error number; 0 when the write went through
  explicit operator bool() const { return error == 0; }
  // What went wrong, in a few plain words ("no space left on device").
  QString reason() const;
  // True when the failure is one of a full disk or a quota.
  bool diskFull() const;
};

// Replaces the file at path by bytes, whole or not at all. A link is
// followed: the file it names is replaced. A new file gets the usual
// permissions; a replaced one keeps its own. beforeRename, when given, runs
// after the temporary file is complete and synced, just before the rename
// (tests use it to end the process at that moment).
WriteResult WriteFileWhole(const QString& path, const QByteArray& bytes,
                           const std::function<void()>& beforeRename = {});

// Adds bytes at the end of the file, creating it when missing.
// A failure when any byte could not be written; the bytes that were written
// stay (a log keeps what it has).
WriteResult AppendToFileEnd(const QString& path, const QByteArray& bytes);

// Streams a file into place: bytes are added as they come and the file
// appears under its name only once commit() succeeds. Destroying it without
// a commit removes what was written.
class WholeFileWriter {
 public:
  explicit WholeFileWriter(const QString& path);
  ~WholeFileWriter();
  WholeFileWriter(const WholeFileWriter&) = delete;
  WholeFileWriter& operator=(const WholeFileWriter&) = delete;

  // Creates the temporary file; false (and error()) when it cannot.
  bool open();
  bool isOpen() const { return fd_ >= 0; }
  // Writes all of bytes; false on the first failure, which stays.
  bool write(const QByteArray& bytes);
  // Syncs, closes and renames over the old file; false on any failure, and
  // then nothing of the new file remains.
  bool commit(const std::function<void()>& beforeRename = {});
  // Drops what was written; the old file stays as it was.
  void cancel();
  WriteResult result() const { return WriteResult{error_}; }
  QString fileName() const { return path_; }

 private:
  QString path_;
  QString target_;
  QString temporary_;
  int fd_ = -1;
  int error_ = 0;
};

}  // namespace platform
