#pragma once
// Ground for the fuzz targets: a headless application over a throw-away
// folder, the program's state back to its start before every input, and
// boxes that take their default answer unseen.

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>
#include <cstddef>
#include <cstdint>
#include <functional>

namespace fuzz {

// A fuzz target: one reader of outside input, run on one input at a time.
// All targets are one program (fuzz_readers); the name it is started under,
// "fuzz_<target>" (a link beside it), chooses the target. Each target's file
// defines one at namespace scope, so that it is known before the first input.
class Target {
 public:
  using RunOne = int (*)(const std::uint8_t* data, std::size_t size);
  using Prepare = void (*)();
  Target(const char* name, RunOne run, Prepare prepare = nullptr);
  static const Target* Find(const QString& name);
  static QStringList Names();
  const char* name;
  RunOne run;
  Prepare prepare;  // once, after Start, before the first input
};

// Called once, before the first input.
void Start();
// The program's state back to its start, with the data folders in place.
void ResetState();
// A folder of the run's own (on a memory file system where there is one).
QString WorkFolder();
// Writes the input to a file, replacing what was there.
void WriteFile(const QString& path, const QByteArray& bytes);
// The whole of a file ("" when it cannot be read).
QByteArray ReadFile(const QString& path);

// The input as bytes.
inline QByteArray Bytes(const std::uint8_t* data, std::size_t size) {
  return QByteArray(reinterpret_cast<const char*>(data), static_cast<qsizetype>(size));
}
// A target that reads several files takes them from one input, cut at each
// line "=====" (the seeds are made that way): at most max parts, the last
// one holding the rest.
QList<QByteArray> Parts(const QByteArray& bytes, int max);

// A reader that breaks its own promise is a finding: the run stops here
// with the promise's text.
void Require(bool kept, const char* promise);

// Runs a step of the game that may end the program; the program's end (the
// process ender throws under the fuzzer) is caught here.
template <class Step>
void Run(Step&& step) {
  try {
    step();
  } catch (int) {
  }
}

// Handles the posted events, deferred deletions included, so that nothing
// one input leaves behind reaches the next.
void Settle();

// A web server on the loopback interface: it answers each request, once
// its head has come, with the bytes reply gives for that head, and closes.
// The answers are raw: the status line, the header and the body are the
// fuzzer's.
class LoopbackWebServer {
 public:
  using Reply = std::function<QByteArray(const QByteArray& requestHead)>;
  explicit LoopbackWebServer(Reply reply);
  // "http://127.0.0.1:<port>"
  QString Address() const;

 private:
  Reply reply_;
  quint16 port_ = 0;
};

// The default player in a game in progress, at the game and round that the
// backup's own third and fifth lines name, so that inputs can pass the check
// against the scoreboard and reach the rest of the reader.
void SessionFromBackup(const QByteArray& bytes);

}  // namespace fuzz
