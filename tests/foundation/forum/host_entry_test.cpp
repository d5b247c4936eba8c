// Host entry names, forum locations, the peer's decoded address and the
// framing of the forum link, as tables of cases.

#include "foundation/forum/host_entry.h"

#include <gtest/gtest.h>

#include "foundation/forum/forum_protocol.h"
#include "online/addresses.h"

namespace {

// One row of the composing table. A refusal is written as an empty entry, because value_or turns a
// missing result into an empty string and one comparison then serves both outcomes.
struct ComposeCase {
  QString address;
  int port;
  QString name;
  QString entry;  // "" when the entry must be refused
};

TEST(HostEntryNames, AreComposedFromAddressPortAndNameOrRefused) {
  const ComposeCase cases[] = {
      {"192.168.0.7", 54001, "Anne", "192d168d0d7c54001XAnne.cbh"},
      {"192.0.2.15", 54001, "Anne", "192d0d2d15c54001XAnne.cbh"},
      {"10.0.0.5", 54001, "Name Withheld", "10d0d0d5c54001XName Withheld.cbh"},
      {"10.0.0.5", 1, "Xavier", "10d0d0d5c1XXavier.cbh"},
      {"10.0.0.5", 54001, "Zoë", "10d0d0d5c54001XZoë.cbh"},
      // This computer's loopback, a failed lookup, an empty or malformed
      // address: nothing that another computer could not reach is published.
      {"127.0.0.1", 54001, "Anne", ""},
      {"127.0.1.1", 54001, "Anne", ""},
      {"255.255.255.255", 54001, "Anne", ""},
      {"0.0.0.0", 54001, "Anne", ""},
      {"", 54001, "Anne", ""},
      {"10.0.0", 54001, "Anne", ""},
      {"10.0.0.5.1", 54001, "Anne", ""},
      {"10.0.0.256", 54001, "Anne", ""},
      {"10.0.0.05", 54001, "Anne", ""},
      {"host.example", 54001, "Anne", ""},
      {"10.0.0.5:1", 54001, "Anne", ""},
      {"10.0.0.5", 0, "Anne", ""},
      {"10.0.0.5", 70000, "Anne", ""},
      // Names that could reach outside the folder or break a command.
      {"10.0.0.5", 54001, "", ""},
      {"10.0.0.5", 54001, "../x", ""},
      {"10.0.0.5", 54001, "a/b", ""},
      {"10.0.0.5", 54001, "a\\b", ""},
      {"10.0.0.5", 54001, "a\r\nDELE x", ""},
      {"10.0.0.5", 54001, "a\tb", ""},
      {"10.0.0.5", 54001, "a..b", ""},
      {"10.0.0.5", 54001, "Anne.", ""},
      {"10.0.0.5", 54001, " Anne", ""},
      {"10.0.0.5", 54001, "a:b", ""},
      {"10.0.0.5", 54001, "a*b", ""},
      {"10.0.0.5", 54001, QString(41, 'a'), ""},
  };
  for (const ComposeCase& c : cases) {
    const auto entry = forum::ComposeHostEntry(c.address, c.port, c.name);
    EXPECT_EQ(entry.value_or(QString()), c.entry) << c.address.toStdString() << " " << c.name.toStdString();
  }
  // A waiting and a reserved entry differ in the extension alone, .cbh against .cbp, and the two
  // conversions undo each other.
  EXPECT_EQ(forum::ReservedEntryName("192d0d2d15c54001XAnne.cbh"), "192d0d2d15c54001XAnne.cbp");
  EXPECT_EQ(forum::WaitingEntryName("192d0d2d15c54001XAnne.cbp"), "192d0d2d15c54001XAnne.cbh");
  // The file's content ends in CR LF, but the text handed to an upload ends in a bare LF. Sending
  // CR LF through an ASCII transfer could double the CR.
  EXPECT_EQ(forum::HostEntryContent("192d0d2d15c54001XAnne.cbh"), "\"FN=192d0d2d15c54001XAnne.cbh\"\r\n");
  EXPECT_EQ(forum::HostEntryUpload("192d0d2d15c54001XAnne.cbh"), "\"FN=192d0d2d15c54001XAnne.cbh\"\n")
      << "the upload's ASCII transfer makes the server's own line end of LF";
}

// A listing read as it streams in keeps the waiting hosts only, however the
// lines are cut into pieces and whatever else the folder holds.
TEST(HostListings, KeepOnlyWaitingHostsWithinTheirBounds) {
  const QByteArray anne = "192d0d2d15c54001XAnne.cbh";
  const QByteArray loop = "127d0d0d1c54001XLoop.cbh";
  struct Case {
    const char* what;
    QByteArray listing;
    QStringList kept;
  };
  // The long line ends in a well-formed name. That tail must not be taken for an entry: skipping
  // lasts until the line's own end.
  const QByteArray longLine = QByteArray(600, 'x') + anne;
  const Case cases[] = {
      {"LF and CR LF line ends, with no end after the last line",
       anne + "\r\nnotes.txt\n" + "10d0d0d5c1XBo.cbh",
       {QString(anne), "10d0d0d5c1XBo.cbh"}},
      {"reserved, malformed and foreign names are left out",
       "203d0d113d5c54001XCy.cbp\n1d2d3c5.cbh\nx.cbh\n1d2d3d4c5XEvil\r.cbh\n" + anne + "\n",
       {QString(anne)}},
      {"a loopback entry comes after the others", loop + "\n" + anne + "\n", {QString(anne), QString(loop)}},
      {"a line longer than any entry name is skipped whole", longLine + "\n" + anne + "\n", {QString(anne)}},
  };
  for (const Case& c : cases) {
    // Pieces of 1 and 7 bytes cut inside names and between CR and LF, so the reader has to carry
    // an unfinished line from one Feed to the next. Each round needs a fresh reader, as the kept
    // names build up in it.
    for (const qsizetype piece : {qsizetype(1), qsizetype(7), c.listing.size()}) {
      forum::HostListingReader reader(forum::kHostExtension);
      for (qsizetype at = 0; at < c.listing.size(); at += piece)
        reader.Feed(c.listing.constData() + at, std::min(piece, c.listing.size() - at));
      // Finish also takes in a last line that had no line end, such as 10d0d0d5c1XBo.cbh in the
      // first case, and it places loopback entries behind the others whatever their order in the
      // listing.
      EXPECT_EQ(reader.Finish(), c.kept) << c.what << ", in pieces of " << piece;
    }
  }

  // However many entries there are, a fixed number is kept, reachable ones first.
  forum::HostListingReader reader(forum::kHostExtension);
  QByteArray many;
  // The loopback names arrive first and there are 300 of them. A reader that merely stopped once
  // full would keep these, so the later, reachable names have to take their places.
  for (int i = 0; i < 300; ++i) many += "127d0d0d1c" + QByteArray::number(i + 1) + "XLoop.cbh\n";
  for (int i = 0; i < 300; ++i) many += "10d0d0d5c" + QByteArray::number(i + 1) + "XHost.cbh\n";
  reader.Feed(many.constData(), many.size());
  const QStringList kept = reader.Finish();
  // An assertion that stops the test, because first() on an empty list is not allowed.
  ASSERT_EQ(kept.size(), forum::HostListingReader::kMaxListedEntries);
  EXPECT_EQ(kept.first(), "10d0d0d5c1XHost.cbh");
  // The "d" matters in this filter: the host on port 127 reads c127X and does not match, while a
  // loopback address begins with 127d.
  EXPECT_TRUE(kept.filter("127d").isEmpty());
}

// A name another program wrote one byte a character is listed under the
// text of those bytes and keeps them, so that the site's file can be
// reached; two names whose bytes read as one text are listed once.
TEST(HostListings, KeepEachNamesOwnBytes) {
  const QByteArray latin = "10d0d0d5c1XJos\xe9.cbh";     // e acute, one byte
  const QByteArray utf8 = "10d0d0d5c2XJos\xc3\xa9.cbh";  // e acute in UTF-8
  // Its text equals that of the UTF-8 name before it in the listing, so it is the later of the two
  // and is dropped. Swapping them in the listing would change which bytes are expected below.
  const QByteArray twin = "10d0d0d5c2XJos\xe9.cbh";      // reads as the same text as utf8
  // A lone 0x85 is not valid UTF-8, so it reads as the character U+0085, a control character, and
  // the name is refused.
  const QByteArray control = "10d0d0d5c3XJos\x85.cbh";   // a C1 control, one byte
  const QByteArray listing = latin + "\n" + utf8 + "\r\n" + twin + "\n" + control + "\n";
  forum::HostListingReader reader(forum::kHostExtension);
  reader.Feed(listing.constData(), listing.size());
  const QString latinText = QString::fromUtf8("10d0d0d5c1XJos\xc3\xa9.cbh");
  const QString utf8Text = QString::fromUtf8("10d0d0d5c2XJos\xc3\xa9.cbh");
  EXPECT_EQ(reader.Finish(), QStringList({latinText, utf8Text})) << "a control character is no name";
  // The text is for showing and comparing; the bytes are what names the file on the site. For the
  // Latin-1 name the two differ, one byte 0xE9 against two in UTF-8, so encoding the text again
  // would name another file.
  EXPECT_EQ(reader.ListedBytes().value(latinText), latin);
  EXPECT_EQ(reader.ListedBytes().value(utf8Text), utf8);
  EXPECT_EQ(forum::EntryNameText(latin), latinText);
  // 0xC3 opens a two-byte UTF-8 sequence, but 0x28 cannot continue it. One such fault makes the
  // whole name read as one byte a character.
  EXPECT_EQ(forum::EntryNameText("10d0d0d5c1XJos\xc3\x28.cbh"), QString::fromLatin1("10d0d0d5c1XJos\xc3\x28.cbh"));
}

// One row of the parsing table. The fields after `valid` have defaults so that a refused name can
// leave them out; they are compared for accepted names only.
struct ParseCase {
  QString name;
  bool valid;
  QString address = {};
  int port = 0;
  QString onlineName = {};
  bool reserved = false;
};

// Reading back is as strict as composing: three numbers, a leading zero, a port above 65535, a
// missing name or a capitalised extension each refuse the whole name. The first X after the port
// is the marker, so "XAXel X" gives the name "AXel X". The extension decides `reserved`, which is
// true for .cbp.
TEST(HostEntryNames, AreReadBackOnlyWhenTheyFollowTheGrammarExactly) {
  const ParseCase cases[] = {
      {"192d0d2d15c54001XAnne.cbh", true, "192.0.2.15", 54001, "Anne"},
      {"192d0d2d15c54001XAnne.cbp", true, "192.0.2.15", 54001, "Anne", true},
      {"192d0d2d15c54001XAXel X.cbh", true, "192.0.2.15", 54001, "AXel X"},
      {"192d0d2d15c54001Anne.cbh", false},    // no marker
      {"192d0d2q15c54001XBob.cbh", false},    // a letter in the address
      {"192d0d2d15X54001Anne.cbh", false},    // no port separator
      {"192d0d15c54001XAnne.cbh", false},     // three numbers
      {"192d0d2d256c54001XAnne.cbh", false},  // a number past 255
      {"192d0d2d015c54001XAnne.cbh", false},  // a leading zero
      {"192d0d2d15c054001XAnne.cbh", false},
      {"192d0d2d15c99999XAnne.cbh", false},
      {"192d0d2d15cXAnne.cbh", false},
      {"192d0d2d15c54001X.cbh", false},  // no name
      {"192d0d2d15c54001XAnne.CBH", false},
      {"192d0d2d15c54001XAnne.cbh.txt", false},
      {"192d0d2d15c54001XAnne", false},
      {".cbh", false},
      {"", false},
      {"../../etc/passwd.cbh", false},
      {"192d0d2d15c54001X...cbh", false},
      {"192d0d2d15c54001Xa/b.cbh", false},
      {"192d0d2d15c54001Xa\\b.cbh", false},
      {"192d0d2d15c54001XA\r\nDELE x.cbh", false},
      {"192d0d2d15c54001XA\n.cbh", false},
      {QString("192d0d2d15c54001XA") + QChar(0) + ".cbh", false},
  };
  for (const ParseCase& c : cases) {
    const auto entry = forum::ParseHostEntry(c.name);
    // A mismatch ends the test here, before the fields of an absent entry could be read.
    ASSERT_EQ(entry.has_value(), c.valid) << c.name.toStdString();
    if (!entry) continue;
    EXPECT_EQ(entry->address, c.address);
    EXPECT_EQ(entry->port, c.port);
    EXPECT_EQ(entry->name, c.onlineName);
    EXPECT_EQ(entry->reserved, c.reserved);
  }
}

struct LocationCase {
  QString text;
  forum::ForumLocation parts;
};

// The text is cut at its first colon, and the part before it at its first slash, so
// "ftp.example.org/htdocs/lkrforum" gives the path "htdocs/lkrforum" with its inner slash. What
// follows the colon is cut once more at the next colon, which is why the password "pa:ss" keeps
// its own. With no second colon there is neither user nor password, and "onlyuser" is dropped.
TEST(ForumLocations, AreTakenApartAtTheFirstColonThenTheFirstSlash) {
  const LocationCase cases[] = {
      {"ftp.example.org/htdocs/lkrforum:user:pass", {"ftp.example.org", "htdocs/lkrforum", "user", "pass"}},
      {"ftp.example.org/forum:user:pa:ss", {"ftp.example.org", "forum", "user", "pa:ss"}},
      {"ftp.example.org/forum", {"ftp.example.org", "forum", "", ""}},
      {"ftp.example.org/forum:onlyuser", {"ftp.example.org", "forum", "", ""}},
      {"ftp.example.org:user:pass", {"ftp.example.org", "", "user", "pass"}},
      {"ftp.example.org", {"ftp.example.org", "", "", ""}},
  };
  for (const LocationCase& c : cases) {
    const forum::ForumLocation parts = forum::ParseForumLocation(c.text);
    EXPECT_EQ(parts.host, c.parts.host) << c.text.toStdString();
    EXPECT_EQ(parts.path, c.parts.path) << c.text.toStdString();
    EXPECT_EQ(parts.user, c.parts.user) << c.text.toStdString();
    EXPECT_EQ(parts.password, c.parts.password) << c.text.toStdString();
  }
  EXPECT_TRUE(forum::IsFtpLocation("ftp.example.org/forum"));
  EXPECT_FALSE(forum::IsFtpLocation("FTP.example.org/forum")) << "the test is case-sensitive";
  EXPECT_FALSE(forum::IsFtpLocation("/srv/share/forum"));
  EXPECT_FALSE(forum::IsFtpLocation(""));
}

struct DecodeCase {
  QString text;
  QString address;
  int port;  // PeerPort afterwards; it starts at 7
};

// Digits are copied and "d" or "." becomes a dot until a separator such as "c", ":", "X", "Y" or
// "Z" ends the address. The rest is the port, but only if it is digits throughout: in
// 192d0d2d15c54001XAnne the rest is "54001XAnne", so the address is found and the port stays as it
// was. Any other character makes the address empty.
TEST(FiledAddresses, DecodeToAnAddressAndSometimesAPort) {
  const DecodeCase cases[] = {
      {"192d168d0d7c54001", "192.168.0.7", 54001},
      {"10.0.0.5:54001", "10.0.0.5", 54001},
      {"10.0.0.5", "10.0.0.5", 7},
      {"10.0.0.5:54001a", "10.0.0.5", 7},  // the port text is dropped
      {"192d0d2d15c54001XAnne", "192.0.2.15", 7},
      {"1d2X", "1.2", 7},
      {"1d2Y99", "1.2", 99},
      {"1d2Z98", "1.2", 98},
      {"host", "", 7},   // "h" is no separator
      {"cafe", "", 7},   // "c" ends the address at once, and no digits follow
      {"1D2", "", 7},    // "D" is no dot
      {"1.2x3", "", 7},  // nor is "x" a separator
      // The port as written, one that no connection can use too; digits
      // beyond any number are none.
      {"10.0.0.5:99999", "10.0.0.5", 99999},
      {"10.0.0.5:0", "10.0.0.5", 0},
      {"10.0.0.5:99999999999", "10.0.0.5", 7},
  };
  for (const DecodeCase& c : cases) {
    // Decoding leaves PeerPort alone when it finds no usable port. Setting 7 before each case
    // shows that, and keeps the port of one case out of the next.
    Addresses.PeerPort = 7;
    EXPECT_EQ(IPDecodeFiledAddress(c.text), c.address) << c.text.toStdString();
    // The address is both returned and left in the shared state, where an empty result must
    // replace the address of the case before.
    EXPECT_EQ(Addresses.DecodedAddress, c.address) << c.text.toStdString();
    EXPECT_EQ(Addresses.PeerPort, c.port) << c.text.toStdString();
  }
}

TEST(ForumLinkFraming, KeepsEveryMessageWholeAndApart) {
  EXPECT_EQ(forum::FrameMessage("ADDH192d0d2d15c54001XAnne.cbh").value_or(""), "ADDH192d0d2d15c54001XAnne.cbh\n");
  // A line end closes a message on the link, so a text with CR or LF inside would arrive as two.
  // It is refused, as is one longer than kMaxMessageBytes.
  EXPECT_FALSE(forum::FrameMessage("ACK\nCONN").has_value());
  EXPECT_FALSE(forum::FrameMessage("A\rB").has_value());
  EXPECT_FALSE(forum::FrameMessage(QString(forum::kMaxMessageBytes + 1, 'a')).has_value());

  forum::MessageReader reader;
  // "CON" has no line end yet, so the reader holds it back. The next piece begins with "N" and
  // completes CONN, and the CR before the LF is taken off.
  reader.Append("ACK\nCON");
  EXPECT_EQ(reader.Next().value_or("?"), "ACK") << "an ACK and the next command arriving together are two messages";
  EXPECT_FALSE(reader.Next().has_value());
  reader.Append("N\r\nLIST\n");
  EXPECT_EQ(reader.Next().value_or("?"), "CONN");
  EXPECT_EQ(reader.Next().value_or("?"), "LIST");
  EXPECT_FALSE(reader.Next().has_value());

  forum::MessageReader flooded;
  // With no line end in more than the permitted bytes the reader reports an overflow and yields no
  // message, which bounds what a peer can make it hold.
  flooded.Append(QByteArray(forum::kMaxMessageBytes + 10, 'x'));
  EXPECT_TRUE(flooded.Overflowed());
  EXPECT_FALSE(flooded.Next().has_value());

  // The first four characters are the code and the rest is the argument. A shorter text is all
  // code, with an empty argument.
  const forum::Command add = forum::SplitCommand("ADDH192d0d2d15c54001XAnne.cbh");
  EXPECT_EQ(add.code, "ADDH");
  EXPECT_EQ(add.argument, "192d0d2d15c54001XAnne.cbh");
  EXPECT_EQ(forum::SplitCommand("AC").code, "AC");
  EXPECT_EQ(forum::SplitCommand("AC").argument, "");
}

TEST(ForumServerCommandLine, IsTheGameCodeAndThePortAndNothingElse) {
  EXPECT_EQ(forum::ServerArgument(54000), "CB54000");
  const auto good = forum::ParseServerCommandLine({"CB54000"});
  ASSERT_TRUE(good.has_value());
  EXPECT_EQ(good->gameCode, "CB");
  EXPECT_EQ(good->port, 54000);
  // Exactly one argument is accepted, with the code in capitals and a port from 1 to 65535 in
  // plain digits. A sign or a space before the number is refused too, although many number
  // conversions would take it.
  for (const QStringList& bad : QList<QStringList>{{},
                                                   {""},
                                                   {"cb54000"},
                                                   {"CB"},
                                                   {"CBport"},
                                                   {"CB0"},
                                                   {"CB65536"},
                                                   {"CB+5400"},
                                                   {"CB 5400"},
                                                   {"CB54000", "x"},
                                                   {"XX54000"}})
    EXPECT_FALSE(forum::ParseServerCommandLine(bad).has_value()) << bad.join(' ').toStdString();
  EXPECT_TRUE(forum::SameToken("TOKNabc", "TOKNabc"));
  EXPECT_FALSE(forum::SameToken("TOKNabc", "TOKNabd"));
  EXPECT_FALSE(forum::SameToken("TOKN", "TOKNabc"));
  // Two empty tokens count as different, so a token that was never set matches nothing.
  EXPECT_FALSE(forum::SameToken("", ""));
}

}  // namespace
