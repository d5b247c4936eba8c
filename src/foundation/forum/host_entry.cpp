/*
 * Converts waiting hosts to and from file names that carry address, port and player name, and
 * filters a folder listing down to such names. ComposeHostEntry and ParseHostEntry share one
 * strict grammar, so an entry is published only if it can be read back. HostListingReader takes
 * the listing in pieces of any size, cuts it into lines, keeps valid unreserved entries once each
 * and returns them from Finish, those with a publishable address first.
 */
#include "foundation/forum/host_entry.h"

#include <QRegularExpression>
#include <QStringDecoder>

namespace forum {

namespace {

constexpr int kMaxOnlineNameLength = 40;

// A number of 1 to maxDigits decimal digits without a leading zero (a lone
// "0" aside), so that every address and port has exactly one written form.
bool IsPlainNumber(const QString& text, int maxDigits) {
  if (text.isEmpty() || text.size() > maxDigits) return false;
  for (QChar c : text)
    if (c < '0' || c > '9') return false;
  // Refusing leading zeros also lets the address checks below compare plain text: "007" is no
  // valid group, so a special address cannot hide behind another spelling.
  return text.size() == 1 || text[0] != '0';
}

bool IsAddressGroups(const QStringList& groups) {
  if (groups.size() != 4) return false;
  for (const QString& g : groups)
    if (!IsPlainNumber(g, 3) || g.toInt() > 255) return false;
  return true;
}

}  // namespace

std::optional<EntryExtensions> GameCodeExtensions(const QString& gameCode) {
  if (gameCode == kGameCode) return EntryExtensions{kHostExtension, kReservedExtension};
  return std::nullopt;
}

// Splits host/path:user:password at the first slash and the first two colons. "h/p:u:s:t" gives
// host h, path p, user u and password "s:t". Credentials without a second colon are dropped,
// leaving user and password empty.
ForumLocation ParseForumLocation(const QString& text) {
  ForumLocation out;
  const qsizetype colon = text.indexOf(':');
  const QString place = colon < 0 ? text : text.left(colon);
  const QString credentials = colon < 0 ? QString() : text.mid(colon + 1);
  const qsizetype slash = place.indexOf('/');
  out.host = slash < 0 ? place : place.left(slash);
  out.path = slash < 0 ? QString() : place.mid(slash + 1);
  const qsizetype split = credentials.indexOf(':');
  if (split >= 0) {
    out.user = credentials.left(split);
    out.password = credentials.mid(split + 1);
  }
  return out;
}

bool IsFtpLocation(const QString& location) { return location.startsWith("ftp."); }

bool IsDottedAddress(const QString& text) { return IsAddressGroups(text.split('.')); }

// Loopback, the all-zero address and the broadcast address are refused because no other machine
// could reach a host through them. Private network ranges pass.
bool IsPublishableAddress(const QString& dotted) {
  return IsDottedAddress(dotted) && !dotted.startsWith("127.") && dotted != "0.0.0.0" && dotted != "255.255.255.255";
}

// The name becomes part of a file name, so path separators, wildcards, other reserved characters
// and unprintable ones are refused, as are spaces at either end.
bool IsValidOnlineName(const QString& name) {
  if (name.isEmpty() || name.size() > kMaxOnlineNameLength) return false;
  if (name.contains("..") || name.front().isSpace() || name.back().isSpace()) return false;
  static const QString forbidden = "/\\:*?\"<>|";
  for (QChar c : name)
    if (!c.isPrint() || forbidden.contains(c)) return false;
  return true;
}

std::optional<QString> ComposeHostEntry(const QString& address, int port, const QString& onlineName) {
  if (!IsPublishableAddress(address) || port < 1 || port > 65535 || !IsValidOnlineName(onlineName)) return std::nullopt;
  QString out = address;
  // The dots are replaced before the name is added, so dots in the name survive. Port 4000 and the
  // name Ann put "c4000XAnn" between the address and the extension.
  out.replace('.', 'd');
  out += "c" + QString::number(port) + "X" + onlineName + kHostExtension;
  // What is published must read back as the same entry.
  if (!ParseHostEntry(out)) return std::nullopt;
  return out;
}

std::optional<HostEntry> ParseHostEntry(const QString& fileName) {
  if (fileName.contains("..")) return std::nullopt;
  HostEntry entry;
  QString base;
  if (fileName.endsWith(kHostExtension)) {
    // The chop counts on an extension of four characters, as do the two renaming functions further
    // down.
    base = fileName.chopped(4);
  } else if (fileName.endsWith(kReservedExtension)) {
    base = fileName.chopped(4);
    entry.reserved = true;
  } else {
    return std::nullopt;
  }
  // The first X ends the address and port, which contain none themselves, so a name may hold
  // further ones: "XMaX" after the port reads as the name "MaX".
  const qsizetype marker = base.indexOf('X');
  if (marker < 0) return std::nullopt;
  const QString place = base.left(marker);
  entry.name = base.mid(marker + 1);
  const qsizetype separator = place.indexOf('c');
  if (separator < 0) return std::nullopt;
  const QStringList groups = place.left(separator).split('d');
  const QString port = place.mid(separator + 1);
  // Checked before toInt, so both conversions below work on short runs of digits.
  if (!IsAddressGroups(groups) || !IsPlainNumber(port, 5)) return std::nullopt;
  entry.port = port.toInt();
  entry.address = groups.join('.');
  if (entry.port < 1 || entry.port > 65535 || !IsValidOnlineName(entry.name)) return std::nullopt;
  return entry;
}

QString ReservedEntryName(const QString& name) {
  // A name shorter than four characters is replaced by the bare extension.
  return name.left(std::max<qsizetype>(0, name.size() - 4)) + kReservedExtension;
}
QString WaitingEntryName(const QString& name) {
  return name.left(std::max<qsizetype>(0, name.size() - 4)) + kHostExtension;
}

QByteArray HostEntryLine(const QString& name) { return "\"FN=" + name.toUtf8() + "\""; }
QByteArray HostEntryContent(const QString& name) { return HostEntryLine(name) + "\r\n"; }
QByteArray HostEntryUpload(const QString& name) { return HostEntryLine(name) + "\n"; }

QString EntryNameText(const QByteArray& bytes) {
  // Stateless decoding reports a sequence cut off at the end as an error too. Latin-1 then gives
  // every byte a character, so a name in another encoding still yields text.
  QStringDecoder utf8(QStringDecoder::Utf8, QStringDecoder::Flag::Stateless);
  const QString text = utf8.decode(bytes);
  return utf8.hasError() ? QString::fromLatin1(bytes) : text;
}

void HostListingReader::Feed(const char* data, qsizetype size) {
  for (qsizetype i = 0; i < size; ++i) {
    const char c = data[i];
    if (c == '\n') {
      // A line may be spread over several calls; line_ and skipping_ carry its state from one to
      // the next.
      if (!skipping_) TakeLine();
      line_.clear();
      skipping_ = false;
    } else if (!skipping_) {
      if (line_.size() >= kMaxLineBytes) {
        // An overlong line is dropped whole: the rest is ignored up to its line feed, so its tail
        // cannot pass for an entry.
        skipping_ = true;
        line_.clear();
      } else {
        line_.append(c);
      }
    }
  }
}

void HostListingReader::TakeLine() {
  if (line_.endsWith('\r')) line_.chop(1);
  // Most of a crowded folder is other files: only names with the host
  // extension are decoded and parsed.
  if (line_.endsWith(extension_)) Keep(EntryNameText(line_), line_);
}

void HostListingReader::Take(const QString& name) { Keep(name, name.toUtf8()); }

// The listing's own bytes are stored with the name, because a name decoded as Latin-1 would encode
// to different bytes in UTF-8. For a repeated name the first bytes stay.
void HostListingReader::Keep(const QString& name, const QByteArray& bytes) {
  if (!name.endsWith(QString::fromUtf8(extension_)) || bytes_.contains(name)) return;
  const auto entry = ParseHostEntry(name);
  if (!entry || entry->reserved) return;
  // Each list has its own limit, so a flood of unreachable entries cannot crowd out the reachable
  // ones.
  QStringList& list = IsPublishableAddress(entry->address) ? reachable_ : unreachable_;
  if (list.size() >= kMaxListedEntries) return;
  list.append(name);
  bytes_.insert(name, bytes);
}

QStringList HostListingReader::Finish() {
  // The last line may arrive without a line feed and would otherwise be lost.
  if (!skipping_ && !line_.isEmpty()) TakeLine();
  line_.clear();
  skipping_ = false;
  QStringList out = reachable_ + unreachable_;
  // The reachable entries stand first, so cutting the joined list drops unreachable ones.
  if (out.size() > kMaxListedEntries) out.resize(kMaxListedEntries);
  listedBytes_.clear();
  // Rebuilt from the final list, so it holds bytes only for names that were returned.
  for (const QString& name : out) listedBytes_.insert(name, bytes_.value(name));
  return out;
}

}  // namespace forum
