#include "programs/moothall/ftp_directory.h"

#include <curl/curl.h>

#include <QUrl>
#include <cstring>

namespace forum {

namespace {

// How long one FTP step may take: the game waits longer than this for each
// reply, so a stalled site is reported by the server, not guessed by the game.
constexpr long kConnectTimeoutSeconds = 20;
constexpr long kOperationTimeoutSeconds = 40;
// A folder that any forum user can fill is read as a stream and only its
// host entries are kept (see HostListingReader); past this many bytes the
// rest of a listing is left unread, so that a flooded folder costs bounded
// time as well as bounded memory.
constexpr qsizetype kMaxListingBytes = qsizetype(64) << 20;

// Host names and dotted addresses only: nothing that could change the URL.
bool IsPlainHostName(const QString& host) {
  if (host.isEmpty() || host.size() > 253) return false;
  for (QChar c : host)
    if (!(c.isLetterOrNumber() && c.unicode() < 128) && c != '.' && c != '-') return false;
  return true;
}

// Refusals are answers of the server about one file or folder; every other
// error means the site cannot be used any more.
FtpOutcome OutcomeOf(CURLcode code) {
  switch (code) {
    case CURLE_OK:
      return FtpOutcome::Done;
    case CURLE_REMOTE_ACCESS_DENIED:
    case CURLE_QUOTE_ERROR:
    case CURLE_UPLOAD_FAILED:
    case CURLE_REMOTE_FILE_NOT_FOUND:
    case CURLE_REMOTE_DISK_FULL:
    case CURLE_REMOTE_FILE_EXISTS:
    case CURLE_FTP_COULDNT_RETR_FILE:
      return FtpOutcome::Refused;
    default:
      return FtpOutcome::Failed;
  }
}

struct ListingSink {
  HostListingReader reader;
  qsizetype bytes = 0;
  bool cutShort = false;  // the transfer was broken off at kMaxListingBytes
};

size_t ReadListing(char* data, size_t size, size_t count, void* target) {
  auto* sink = static_cast<ListingSink*>(target);
  const size_t bytes = size * count;
  if (sink->bytes + qsizetype(bytes) > kMaxListingBytes) {
    sink->cutShort = true;
    return 0;  // breaks the transfer off
  }
  sink->bytes += qsizetype(bytes);
  sink->reader.Feed(data, qsizetype(bytes));
  return bytes;
}

size_t DiscardBody(char*, size_t size, size_t count, void*) { return size * count; }

struct UploadSource {
  QByteArray data;
  qsizetype sent = 0;
};

size_t ReadUpload(char* buffer, size_t size, size_t count, void* source) {
  auto* in = static_cast<UploadSource*>(source);
  const qsizetype room = qsizetype(size * count);
  const qsizetype n = std::min(room, in->data.size() - in->sent);
  std::memcpy(buffer, in->data.constData() + in->sent, size_t(n));
  in->sent += n;
  return size_t(n);
}

// The segments of an absolute path, each encoded for a URL.
QString EncodedPath(const QString& absolute) {
  QStringList parts;
  for (const QString& segment : absolute.split('/', Qt::SkipEmptyParts))
    parts << QString::fromLatin1(QUrl::toPercentEncoding(segment));
  return parts.join('/');
}

QString JoinPath(const QString& folder, const QString& tail) {
  if (tail.startsWith('/')) return tail;
  if (tail.isEmpty()) return folder;
  return folder.endsWith('/') ? folder + tail : folder + "/" + tail;
}

QString Trimmed(QString path) {
  while (path.size() > 1 && path.endsWith('/')) path.chop(1);
  return path.isEmpty() ? QString("/") : path;
}

}  // namespace

struct FtpDirectory::Handle {
  CURL* curl = nullptr;
  ~Handle() {
    if (curl) curl_easy_cleanup(curl);
  }
};

FtpDirectory::FtpDirectory() = default;
FtpDirectory::~FtpDirectory() = default;

bool FtpDirectory::OpenSession() {
  if (handle_) return true;
  auto handle = std::make_unique<Handle>();
  handle->curl = curl_easy_init();
  if (!handle->curl) return false;
  handle_ = std::move(handle);
  return true;
}

FtpOutcome FtpDirectory::Perform(const QString& url, const std::function<void(void*)>& setUp) {
  if (!handle_) return FtpOutcome::Failed;
  CURL* curl = handle_->curl;
  // Options go back to their defaults; the logged-in connection stays.
  curl_easy_reset(curl);
  const QByteArray urlBytes = url.toUtf8();
  const QByteArray user = user_.toUtf8();
  const QByteArray password = password_.toUtf8();
  curl_easy_setopt(curl, CURLOPT_URL, urlBytes.constData());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "ftp");
  // A location without an account logs in as the site's anonymous user, as
  // FTP clients do when given no name; an empty name is no login at all.
  if (!user_.isEmpty()) {
    curl_easy_setopt(curl, CURLOPT_USERNAME, user.constData());
    curl_easy_setopt(curl, CURLOPT_PASSWORD, password.constData());
  }
  curl_easy_setopt(curl, CURLOPT_FTP_FILEMETHOD, long(CURLFTPMETHOD_SINGLECWD));
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT, kConnectTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_TIMEOUT, kOperationTimeoutSeconds);
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, DiscardBody);
  curl_slist* connectTo = nullptr;
  if (!connectTo_.isEmpty()) {
    connectTo = curl_slist_append(nullptr, ("::" + connectTo_).toUtf8().constData());
    curl_easy_setopt(curl, CURLOPT_CONNECT_TO, connectTo);
  }
  setUp(curl);
  const CURLcode code = curl_easy_perform(curl);
  curl_slist_free_all(connectTo);
  return OutcomeOf(code);
}

FtpOutcome FtpDirectory::Connect(const ForumLocation& location, const EntryExtensions& extensions) {
  connected_ = false;
  inForum_ = false;
  extensions_ = extensions;
  if (!IsPlainHostName(location.host)) return FtpOutcome::Refused;
  host_ = location.host;
  path_ = location.path;
  user_ = location.user;
  password_ = location.password;
  const FtpOutcome outcome = Perform(
      "ftp://" + host_ + "/", [](void* curl) { curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_NOBODY, 1L); });
  if (outcome != FtpOutcome::Done) return outcome;
  const char* entry = nullptr;
  curl_easy_getinfo(handle_->curl, CURLINFO_FTP_ENTRY_PATH, &entry);
  const QString loginFolder = entry && *entry == '/' ? QString::fromUtf8(entry) : QString("/");
  forumFolder_ = Trimmed(JoinPath(loginFolder, path_));
  connected_ = true;
  return FtpOutcome::Done;
}

QString FtpDirectory::FolderUrl() const {
  const QString path = EncodedPath(forumFolder_);
  return "ftp://" + host_ + "/%2F" + path + (path.isEmpty() ? "" : "/");
}

QString FtpDirectory::FileUrl(const QString& name) const {
  return FolderUrl() + QString::fromLatin1(NameBytes(name).toPercentEncoding());
}

QByteArray FtpDirectory::NameBytes(const QString& name) const {
  // Only waiting entries are listed: the reserved form of one is its bytes
  // with the other extension.
  const auto listed = listed_.constFind(WaitingEntryName(name));
  if (listed == listed_.constEnd() || name.size() < 4) return name.toUtf8();
  return listed->chopped(4) + name.right(4).toUtf8();
}

QByteArray FtpDirectory::AbsolutePath(const QString& name) const {
  QByteArray folder = forumFolder_.toUtf8();
  if (!folder.endsWith('/')) folder += '/';
  return folder + NameBytes(name);
}

FtpOutcome FtpDirectory::EnterForumFolder() {
  if (!connected_) return FtpOutcome::Failed;
  const FtpOutcome outcome =
      Perform(FolderUrl(), [](void* curl) { curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_NOBODY, 1L); });
  inForum_ = outcome == FtpOutcome::Done;
  return outcome;
}

FtpOutcome FtpDirectory::ListHosts(QStringList* names) {
  names->clear();
  if (!connected_) return FtpOutcome::Failed;
  if (!inForum_) return FtpOutcome::Done;
  ListingSink sink{HostListingReader(extensions_.host)};
  const FtpOutcome outcome = Perform(FolderUrl(), [&sink](void* curl) {
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_DIRLISTONLY, 1L);
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_WRITEFUNCTION, ReadListing);
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_WRITEDATA, &sink);
  });
  // Some servers refuse to list an empty folder; that is no failure of the site.
  if (outcome == FtpOutcome::Refused) return FtpOutcome::Done;
  // A listing broken off at its bound still gives the entries read so far.
  if (outcome != FtpOutcome::Done && !sink.cutShort) return outcome;
  *names = sink.reader.Finish();
  listed_ = sink.reader.ListedBytes();
  return FtpOutcome::Done;
}

FtpOutcome FtpDirectory::AddHost(const QString& name) {
  if (!connected_) return FtpOutcome::Failed;
  if (!inForum_ || !name.endsWith(extensions_.host) || !IsHostEntryName(name)) return FtpOutcome::Refused;
  UploadSource source{HostEntryUpload(name)};
  return Perform(FileUrl(name), [&source](void* curl) {
    CURL* c = static_cast<CURL*>(curl);
    curl_easy_setopt(c, CURLOPT_UPLOAD, 1L);
    curl_easy_setopt(c, CURLOPT_TRANSFERTEXT, 1L);
    curl_easy_setopt(c, CURLOPT_READFUNCTION, ReadUpload);
    curl_easy_setopt(c, CURLOPT_READDATA, &source);
    curl_easy_setopt(c, CURLOPT_INFILESIZE_LARGE, curl_off_t(source.data.size()));
  });
}

FtpOutcome FtpDirectory::Rename(const QString& from, const QString& to) {
  if (!connected_) return FtpOutcome::Failed;
  if (!inForum_ || !IsHostEntryName(from) || !IsHostEntryName(to)) return FtpOutcome::Refused;
  curl_slist* commands = curl_slist_append(nullptr, ("RNFR " + AbsolutePath(from)).constData());
  commands = curl_slist_append(commands, ("RNTO " + AbsolutePath(to)).constData());
  const FtpOutcome outcome = Perform(FolderUrl(), [commands](void* curl) {
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_QUOTE, commands);
  });
  curl_slist_free_all(commands);
  return outcome;
}

FtpOutcome FtpDirectory::Delete(const QString& name) {
  if (!connected_) return FtpOutcome::Failed;
  if (!inForum_ || !IsHostEntryName(name)) return FtpOutcome::Refused;
  curl_slist* commands = curl_slist_append(nullptr, ("DELE " + AbsolutePath(name)).constData());
  const FtpOutcome outcome = Perform(FolderUrl(), [commands](void* curl) {
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_NOBODY, 1L);
    curl_easy_setopt(static_cast<CURL*>(curl), CURLOPT_QUOTE, commands);
  });
  curl_slist_free_all(commands);
  return outcome;
}

void FtpDirectory::Close() {
  connected_ = false;
  inForum_ = false;
  handle_.reset();
}

}  // namespace forum
