// The chat box as the player uses it: lines typed or pasted with tabs, line
// ends and other control characters, lines far longer than a message holds,
// lines of "~" (which travel doubled) and of characters from beyond the
// basic plane. Whatever the box accepts is sent so that the other game takes
// it: sent back as the peer's line, it arrives as the same text, and the
// session goes on.

#include <QApplication>
#include <QClipboard>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>

#include "foundation/app/message_box.h"
#include "online/chat.h"
#include "online/online_state.h"
#include "online/peer_events.h"
#include "online/peer_link.h"
#include "online/session_hooks.h"
#include "shell/app/layer_services.h"
#include "shell/window/online_window.h"
#include "tests/online/link_fixtures.h"
#include "tests/support/clickable_buttons.h"
#include "tests/support/test_support.h"

namespace {

class ChatBox : public GameTest {
 protected:
  void SetUp() override {
    GameTest::SetUp();
    InstallOnlineWindowServices();
    SetMessageResponder([this](const QString& text, const QString& title) {
      messages << title + "|" + text;
      return 0;
    });
    peer = std::make_unique<LoopbackPeer>();
    Online.OnlineGame = true;
    Online.OnlineRole = 1;
    Online.ProtocolLevel = 3;
    Online.MessageTerminator = "\r\n";
    ClearChatHistory();
  }
  void TearDown() override {
    SetCommFormRunner({});
    CloseCommForm();
    SetOnlineSessionHooks(nullptr);
    peer.reset();
    ClearChatHistory();
    GameTest::TearDown();
  }
  std::unique_ptr<LoopbackPeer> peer;
};

QString Repeat(const QString& s, int n) {
  QString out;
  for (int i = 0; i < n; ++i) out += s;
  return out;
}

}  // namespace

TEST_F(ChatBox, EveryLineTheBoxAcceptsReachesTheOtherGameAndKeepsTheSession) {
  const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
  struct Case {
    const char* name;
    QString typed;  // pasted into the box
  } cases[] = {
      {"tab", "one\ttwo"},
      {"line ends", "one\r\ntwo\nthree"},
      {"control characters", QString("a") + QChar(1) + "b" + QChar(0x1B) + "c" + QChar(0x7F) + "d"},
      {"tildes", Repeat("~", 600)},
      {"a long line", Repeat("words and more ", 120)},
      {"a marker", "look ~M8/1%OR=PC/372/ here"},
      {"beyond the basic plane", Repeat(emoji, 200)},
      {"a lone surrogate", QString("x") + QChar(0xD83D) + "y"},
      {"plain", "good game!"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ClearChatHistory();
    peer->ClearReceived();
    QString boxText;
    bool typed = false;
    SetCommFormRunner([&](CommForm& form) {
      ASSERT_TRUE(LoopbackPeer::PumpFor([&] { return form.Open(); }, 5000));
      if (!typed) {
        typed = true;
        QApplication::clipboard()->setText(c.typed);
        form.ConverseOut->setFocus();
        QTest::keyClick(form.ConverseOut, Qt::Key_V, Qt::ControlModifier);
        boxText = form.ConverseOut->text();
        QTest::mouseClick(form.ButtButton, Qt::LeftButton, {}, form.ButtButton->rect().center());
      }
      ClickWhereDrawn(form.StopDiscon);
    });
    ClickOnlineChat();
    EXPECT_FALSE(boxText.isEmpty());
    EXPECT_LE(boxText.size(), kMaxChatChars);
    for (const QChar ch : boxText) EXPECT_TRUE(ch.isPrint() || ch.isSurrogate()) << static_cast<int>(ch.unicode());
    // The bytes the other game receives, sent back as that game's chat line.
    QByteArray line;
    ASSERT_TRUE(peer->PumpUntil([&] {
      const QByteArray got = peer->Received();
      const int at = got.indexOf("%CV=");
      const int end = at < 0 ? -1 : got.indexOf("\r\n", at);
      if (end < 0) return false;
      line = got.mid(at - 6, end + 2 - (at - 6));
      return true;
    })) << "nothing was sent";
    peer->Send(line);
    ASSERT_TRUE(peer->PumpUntil([&] { return ChatHistory().size() == 2; }))
        << line.toStdString() << " / " << messages.join(" / ").toStdString();
    EXPECT_EQ(ChatHistory()[0].Kind, kChatSent);
    EXPECT_EQ(ChatHistory()[0].Text, boxText);
    EXPECT_EQ(ChatHistory()[1].Kind, kChatReceived);
    EXPECT_EQ(ChatHistory()[1].Text, boxText) << "the line arrives as it was shown sent";
    EXPECT_TRUE(Online.OnlineGame);
    EXPECT_EQ(PeerSocketStateNow(), kSocketConnected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    CloseCommForm();
  }
}

// Another build's chat box may let a tab, a line break or another control
// character through: the partner's line arrives without them, at every
// level, a tab or line break between two words standing as a space, and the
// game goes on.
TEST_F(ChatBox, APartnersLineWithControlCharactersIsStrippedAndKeepsTheSession) {
  const struct {
    const char* name;
    int level;
    QByteArray wire;
  } cases[] = {
      {"level 3, a tab", 3, "~M8/1%CV=one\ttwo\r\n"},
      {"level 3, escape, bell and delete", 3,
       "~M8/2%CV=a\x1b"
       "b\x07"
       "c\x7f"
       "d\r\n"},
      {"level 4, a tab", 4, "~M8/3%CV=well\tplayed\r\n"},
      {"level 0, a tab", 0, "~M8/CV=one\ttwo"},
      {"level 4, a lone CR and a lone LF", 4, "~M8/4%CV=lone cr\rlone lf\nend\r\n"},
      {"level 0, line ends of every kind", 0,
       "~M8/CV=a\r\nb\nc\rd\x0b"
       "e\x0c"
       "f"},
      {"level 3, breaks at the ends and beside spaces", 3, "~M8/5%CV=\t\n good \r\tgame\t\r\n"},
  };
  const QString expected[] = {"one two",     "abcd",      "well played", "one two", "lone cr lone lf end",
                              "a b c d e f", " good game"};
  int i = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearChatHistory();
    Online.ProtocolLevel = c.level;
    Online.MessageTerminator = c.level >= 3 ? "\r\n" : "";
    SetCommFormRunner([&](CommForm& form) { ClickWhereDrawn(form.StopDiscon); });
    // The partner confirms the receipt as the link's rules say.
    peer->onData = [&](const QByteArray& chunk) {
      for (const QByteArray digit : {"3", "4"})
        if (chunk.contains("~M8/" + digit + "%xR=" + digit + "\r\n"))
          peer->Send("~M8/" + digit + "%xZ=" + digit + "\r\n");
    };
    peer->Send(c.wire);
    ASSERT_TRUE(peer->PumpUntil([&] { return !ChatHistory().isEmpty(); })) << messages.join(" / ").toStdString();
    EXPECT_EQ(ChatHistory()[0].Kind, kChatReceived);
    EXPECT_EQ(ChatHistory()[0].Text, expected[i++]);
    EXPECT_TRUE(Online.OnlineGame);
    EXPECT_FALSE(Online.LinkLost);
    EXPECT_EQ(PeerSocketStateNow(), kSocketConnected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    CloseCommForm();
  }
}

// The partner's program may write its line in UTF-8 or one byte a character
// in its code page, and may let control characters of either through: each
// line is shown as the words it holds, without the controls, and the game
// goes on. The game's other messages are still read strictly: one that is
// no UTF-8 ends the session as not well formed.
TEST_F(ChatBox, APartnersLineInAnyEncodingIsShownAsTextAndKeepsTheSession) {
  const QString emoji = QString::fromUcs4(U"\U0001F600", 1);
  const struct {
    const char* name;
    QByteArray text;  // the line's bytes on the wire
    QString shown;
  } cases[] = {
      {"one byte a character: e acute", "caf\xe9", QString::fromUtf8("café")},
      {"one byte a character: the byte 0x85, a line break",
       "well\x85"
       "done",
       "well done"},
      {"one byte a character: C1 controls and letters", "\x9bna\xefve\x85\x80", QString::fromUtf8("naïve")},
      {"UTF-8: e acute", "caf\xc3\xa9", QString::fromUtf8("café")},
      {"UTF-8: C1 controls, the line break NEL among them",
       "a\xc2\x85"
       "b\xc2\x9b"
       "c\xc2\x9f",
       "a bc"},
      {"UTF-8: tab, escape, bell and delete", "gr\xc3\xbc\t\x1b\x07\x7f\xc3\x9f", QString::fromUtf8("grü ß")},
      {"UTF-8: the line and paragraph separators",
       "a\xe2\x80\xa8"
       "b\xe2\x80\xa9"
       "c",
       "a b c"},
      {"UTF-8: beyond the basic plane", "gg \xf0\x9f\x98\x80", "gg " + emoji},
      {"UTF-8 and a stray byte: the whole line one byte a character", "\xc3\xa9 \xe9", QString::fromUtf8("Ã© é")},
      {"a UTF-8 sequence cut short", "caf\xc3", QString::fromUtf8("cafÃ")},
      {"an overlong UTF-8 form",
       "a\xc0\xaf"
       "b",
       QString::fromUtf8("aÀ¯b")},
      {"only controls", "\x85\x1b\t", ""},
  };
  int digit = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearChatHistory();
    SetCommFormRunner([&](CommForm& form) { ClickWhereDrawn(form.StopDiscon); });
    digit = digit % 9 + 1;
    peer->Send(WireMessage(kMsgChat, digit, c.text));
    ASSERT_TRUE(peer->PumpUntil([&] { return !ChatHistory().isEmpty() || Online.LinkLost; }))
        << messages.join(" / ").toStdString();
    ASSERT_EQ(ChatHistory().size(), 1) << messages.join(" / ").toStdString();
    EXPECT_EQ(ChatHistory()[0].Kind, kChatReceived);
    EXPECT_EQ(ChatHistory()[0].Text, c.shown);
    EXPECT_TRUE(Online.OnlineGame);
    EXPECT_FALSE(Online.LinkLost);
    EXPECT_EQ(PeerSocketStateNow(), kSocketConnected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    CloseCommForm();
  }
  // A line of a partner still at the first level, without digit or line end.
  ClearChatHistory();
  Online.ProtocolLevel = 0;
  Online.MessageTerminator = "";
  SetCommFormRunner([&](CommForm& form) { ClickWhereDrawn(form.StopDiscon); });
  peer->Send("~M8/CV=caf\xe9");
  ASSERT_TRUE(peer->PumpUntil([&] { return !ChatHistory().isEmpty() || Online.LinkLost; }));
  EXPECT_EQ(ChatHistory()[0].Text, QString::fromUtf8("café"));
  EXPECT_TRUE(Online.OnlineGame);
  CloseCommForm();

  // Any other message must be UTF-8 without controls.
  Online.ProtocolLevel = 3;
  Online.MessageTerminator = "\r\n";
  peer->Send(WireMessage(kMsgAwaitingMove, digit % 9 + 1, "TRU\xc9"));
  ASSERT_TRUE(peer->PumpUntil([&] { return Online.OnlineRole == 0; })) << messages.join(" / ").toStdString();
  EXPECT_EQ(messages.filter("sent a message that is not well formed").size(), 1) << messages.join(" / ").toStdString();
}

// A partner's chat line of many kilobytes, far longer than the link holds of
// a message: whether it comes in one piece or in the pieces a network cuts
// it into, it is shown cut to the longest line, on a whole character, and
// the session goes on with the partner's next line.
TEST_F(ChatBox, APartnersLineOfManyKilobytesIsCutInOnePieceOrInManyAndKeepsTheSession) {
  const QString euro = QString::fromUtf8("\xe2\x82\xac");
  const struct {
    const char* name;
    int level;
    QString line;
    int piece;  // bytes a piece; 0: the whole message at once
  } cases[] = {
      {"level 4, words, in network-sized pieces", 4, Repeat("words and more ", 1500), 1448},
      {"level 4, words, at once", 4, Repeat("words and more ", 1500), 0},
      {"level 3, three-byte characters, in odd pieces", 3, Repeat(euro, 9000), 1001},
      {"level 3, three-byte characters, at once", 3, Repeat(euro, 9000), 0},
      {"level 4, tildes and markers, in small pieces", 4, Repeat("~M8/1%OR=PC ", 1600), 97},
  };
  int digit = 0;
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    ClearChatHistory();
    messages.clear();
    Online.ProtocolLevel = c.level;
    SetCommFormRunner([&](CommForm& form) { ClickWhereDrawn(form.StopDiscon); });
    // The partner confirms each receipt as the link's rules say.
    peer->onData = [&](const QByteArray& chunk) {
      for (int d = 1; d <= 9; ++d) {
        const QByteArray n = QByteArray::number(d);
        if (chunk.contains("~M8/" + n + "%xR=" + n + "\r\n")) peer->Send("~M8/" + n + "%xZ=" + n + "\r\n");
      }
    };
    digit = digit % 9 + 1;
    // The line as the partner's game writes it: every "~" doubled as "~_".
    QString escaped = c.line;
    escaped.replace("~", "~_");
    const QByteArray message = WireMessage(kMsgChat, digit, escaped.toUtf8());
    ASSERT_GT(message.size(), 4 * kMaxHeldInput) << "far longer than any message the link carries";
    if (c.piece == 0) {
      peer->Send(message);
    } else {
      for (qsizetype at = 0; at < message.size(); at += c.piece) {
        peer->Send(message.mid(at, c.piece));
        // Each piece is read on its own, as it comes off the network.
        LoopbackPeer::PumpFor([] { return false; }, 1);
      }
    }
    ASSERT_TRUE(peer->PumpUntil([&] { return !ChatHistory().isEmpty() || !Online.OnlineGame; }))
        << messages.join(" / ").toStdString();
    ASSERT_EQ(ChatHistory().size(), 1) << messages.join(" / ").toStdString();
    EXPECT_EQ(ChatHistory()[0].Text, c.line.left(kMaxChatChars));
    // The next line is read whole after it: the long one ended where it ended.
    digit = digit % 9 + 1;
    peer->Send(WireMessage(kMsgChat, digit, "still here"));
    ASSERT_TRUE(peer->PumpUntil([&] { return ChatHistory().size() == 2 || !Online.OnlineGame; }))
        << messages.join(" / ").toStdString();
    EXPECT_EQ(ChatHistory().last().Text, "still here");
    EXPECT_TRUE(Online.OnlineGame);
    EXPECT_FALSE(Online.LinkLost);
    EXPECT_EQ(PeerSocketStateNow(), kSocketConnected);
    EXPECT_TRUE(messages.isEmpty()) << messages.join(" / ").toStdString();
    CloseCommForm();
  }
}
