#include "online/peer_dispatch.h"

#include <QRegularExpression>

#include "foundation/app/app_state.h"
#include "foundation/app/errors.h"
#include "foundation/app/message_box.h"
#include "foundation/app/waits.h"
#include "foundation/settings/option_set.h"
#include "foundation/settings/rule_mask.h"
#include "online/addresses.h"
#include "online/chat.h"
#include "online/forum_client.h"
#include "online/main_loop_steps.h"
#include "online/online_state.h"
#include "online/payloads.h"
#include "online/peer_events.h"
#include "online/peer_moves.h"
#include "online/peer_socket.h"
#include "online/session_hooks.h"
#include "online/session_view.h"
#include "platform/core/event_pump.h"
#include "records/records_state.h"
#include "rules/engine/game_state.h"
#include "rules/engine/peer_messages.h"
#include "rules/engine/shuffle.h"

namespace {

constexpr int kMaxNameChars = 40;
constexpr double kSeedLimit = 9007199254740992.0;  // 2^53: every seed reads back exactly

bool FirstDealBoxOpen() {
  return App.MessageBoxOpen && Online.LastSentCode == kMsgFirstDeal.code && App.MessageTitle == "Awaiting Confirmation";
}

// A box already open answers 0, which is nobody's answer: the question is
// asked again once that box has closed, for as long as the link of serial
// stands. 0 when that link has ended, before or while it is asked.
int AskUntilAnswered(int serial, const QString& text, const QString& b1, const QString& b2, const QString& b3, int def,
                     const QString& title) {
  for (;;) {
    if (!LinkStands(serial) || App.ShuttingDown) return 0;
    const int answer = AskAboutLink(text, b1, b2, b3, "", def, title);
    if (answer != 0) return answer;
    GoDoEvents();
    platform::YieldBriefly();
  }
}

QString Identity() { return Online.OwnIdentity + PlainPeerText(Options.OnlineName, kMaxNameChars); }

void SendLevelOffer() { IPSend(kMsgLevelOffer.code, "4%" + Records.PlayerName + "%"); }

void TakeIdentity(const PeerIdentityText& id) {
  Online.PeerIdentity = id.identity;
  Online.PeerOnlineName = id.name;
}

// The guest's player agrees to the host's rules, counters them or leaves;
// asked from the main event loop, about the link the rules came on.
void AgreeToHostRules(int serial) {
  if (!LinkStands(serial) || Online.OnlineRole != 2 || Online.OnlineGame) return;
  const LinkMark mark;
  OnlineSession().AgreeGuestPrefs();
  if (mark.Ended()) return;
  if (Online.GuestAgreement == -1) {
    IPSend(kMsgRulesRefused.code, "OK");
    IPClose();
    return;
  }
  if (Online.GuestAgreement == 0) {
    Online.AgreedPrefs = Online.OnlinePrefs;
    IPSend(kMsgGuestProposes.code, QString::number(Online.OnlinePrefs) + "/" + Identity());
  } else {
    Online.AgreedPrefs = Online.PeerPrefs;
    IPSend(kMsgGuestAccepts.code, Identity());
  }
  SendLevelOffer();
}

bool OnPrefs(const QString& data) {
  const auto mask = ParsePrefsData(data);
  if (!mask) return false;
  Online.PeerPrefs = *mask;
  if (Online.OnlineRole == 1) {
    Online.OnlinePrefs = Options.OnlinePrefs;
    SendLevelOffer();
    IPSend(kMsgRulePrefs.code, "Y" + QString::number(Online.OnlinePrefs));
  } else if (Online.OnlineRole == 2) {
    Online.OnlinePrefs = Options.OnlinePrefs;
    if (Online.OnlinePrefs == Online.PeerPrefs) {
      Online.AgreedPrefs = Online.PeerPrefs;
      IPSend(kMsgGuestAccepts.code, Identity());
      SendLevelOffer();
    } else {
      RunAtMainLoop([serial = Online.LinkSerial] { AgreeToHostRules(serial); });
    }
  }
  return true;
}

// The host's player accepts or declines the guest; asked from the main event
// loop, while the guest of that link is still there. The player decides
// while the guest's next messages may come; a guest that leaves or breaks
// the protocol meanwhile closes the question.
void AskGuestAcceptance(int serial, const QString& differences) {
  if (!LinkStands(serial) || Online.OnlineRole != 1 || Online.OnlineGame) return;
  TheSessionView().SpeakOut(0, "You have a guest.");
  QString text = "Your online invitation has been accepted.\r\n\r\nYour opponent is \"" + Online.PeerOnlineName + "\"";
  text += differences;
  if (!Options.OnlineMinDialog)
    text +=
        "\r\n\r\nSelect:\r\n      \"Disconnect\" if you no longer wish to be online.\r\n      \"Decline\" to "
        "decline this opponent, but remain\r\n                      as a waiting host.\r\n      \"Accept\" if you "
        "are ready to start.";
  const int answer =
      AskUntilAnswered(serial, text, "Disconnect", "Decline", "Accept", 3, "Duravozo - Guest Acceptance");
  if (answer == 0) return;  // the guest has gone
  if (answer != 3) {
    IPSend(kMsgHostDeclines.code, "OK");
    if (answer == 1) {
      FTPRemoveHost(Forum.OwnHostEntry);
      IPLinkDisconnect(true);
      return;
    }
    FTPReInstateHost(Forum.OwnHostEntry);
    IPListenAgain();
    ShowMessage("You are still connected as a waiting host.", 2, "OK", "", "", "", 1, "Waiting As Host");
    return;
  }
  Online.AgreedPrefs = differences.isEmpty() ? Online.OnlinePrefs : Online.PeerPrefs;
  Online.HostWaiting = false;
  OnlineSession().RefreshOnlineButtons();
  OnlineSession().StopHostWaiting();
  Online.OnlineGame = true;
  TheSessionView().SpeakOut(0, "Connection has been made.");
  OnlineSession().OnlineMenusEnable(false);
  GetIPAddresses();
  Online.OwnIdentity = WS_GetLocalHostName() + " (" + Addresses.LocalAddress + ")";
  IPSend(kMsgHostAccepts.code, Identity());
  FTPClose();
  OnlineSession().DoFirstOnlineDeal();
}

// A guest that accepted the host's rules or proposed others: it is
// acknowledged, and the host's player is asked from the main event loop.
bool OnGuestIdentity(const QString& data, const QString& differences) {
  const auto id = ParseIdentity(data);
  if (!id) return false;
  TakeIdentity(*id);
  // The port the guest names is kept; its address is the one the socket sees.
  const int open = id->identity.indexOf('(');
  IPDecodeFiledAddress(id->identity.mid(open + 1, id->identity.size() - open - 2));
  Addresses.DecodedAddress = PeerSocketNow().PeerAddress();
  if (!IPSend(kMsgAcknowledge.code, "OK")) return true;
  // A forum host waits in the online window, which runs a loop of its own:
  // it closes now, so that control comes back to the main event loop.
  if (Online.HostingMode == 2) OnlineSession().CloseOnlineWindow();
  RunAtMainLoop([serial = Online.LinkSerial, differences] { AskGuestAcceptance(serial, differences); });
  return true;
}

bool OnHostIdentity(const QString& dataIn) {
  QString data = dataIn;
  if (!IPSend(kMsgAcknowledge.code, "OK")) return true;
  if (const int eq = data.indexOf('='); eq >= 0) data = data.mid(eq + 1);
  const auto id = ParseIdentity(data);
  if (!id) return false;
  TakeIdentity(*id);
  Online.OnlineGame = true;
  TheSessionView().SpeakOut(0, "Connection has been made.");
  OnlineSession().OnlineMenusEnable(false);
  // A forum join that connected at once never reached its connecting mode
  // (3): it is a forum join all the same, and the host's entry goes.
  if (Online.JoiningMode == 2 || Online.JoiningMode == 3) {
    Online.AwaitingReply = false;
    FTPRemoveHost(OnlineSession().ChosenHostEntry());
    FTPClose();
  }
  return true;
}

// The guest's player is ready for the host's first deal, or leaves; asked
// from the main event loop, while the host of that link is still there. The
// first deal waits for the host's later messages and the player's moves.
void AskReadyForFirstDeal(int serial, double seed) {
  if (!LinkStands(serial) || Online.OnlineRole != 2 || Online.FirstDealMade) return;
  const QString text = "Connection confirmed.\r\n\r\nYour opponent is \"" + Online.PeerOnlineName + "\"\r\n\r\n";
  const LinkMark mark;
  const int answer = Options.OnlineMinDialog ? 2
                                             : AskUntilAnswered(serial, text + "Your opponent is ready to deal.",
                                                                "Disconnect", "OK", "", 2, "Duravozo - Online");
  if (mark.Ended()) return;  // the end of the link has been told
  if (!Online.OnlineGame) {
    if (answer == 1)
      ShowMessage("You are no longer online.", 2, "OK", "", "", "", 1, "Duravozo - Offline");
    else
      ShowMessage("Your opponent has disconnected.\r\n\r\nYou are not online", 2, "OK", "", "", "", 1,
                  "Duravozo - Offline");
    return;
  }
  if (answer == 2) {
    if (IPSend(kMsgAcknowledge.code, "DEAL")) {
      NotePeerSeed(seed);
      OnlineSession().DoFirstOnlineDeal();
    }
  } else {
    IPLinkPrepareDrop(true);
  }
}

bool OnFirstDeal(const QString& data) {
  const auto seed = ParseSeed(data);
  if (!seed) return false;
  RunAtMainLoop([serial = Online.LinkSerial, seed = *seed] { AskReadyForFirstDeal(serial, seed); });
  return true;
}

void OnAcknowledge(const QString& data) {
  // Only the guest's readiness for the first deal ends the host's wait for it
  // (its acknowledgement of the host's acceptance comes just after the deal's seed).
  if (data != "DEAL") return;
  Online.DealAcknowledged = true;
  // The host's wait tells the player once its box has closed.
  if (FirstDealBoxOpen()) {
    CloseMessageBox();
    Online.FirstDealSettled = true;
  }
}

// The receipt of this side's last data message.
void OnReceipt(const QString& data) {
  if (Online.ProtocolLevel < 4) {
    if (data.toInt() == Online.SentSeq) Online.AwaitingReceipt = false;
    return;
  }
  if (Online.ResendCodes[Online.SentSeq] == kMsgMove.code) Online.ActionDelivered = true;
  IPSend(kMsgConfirm.code, QString::number(Online.SentSeq));
  Online.AwaitingReceipt = false;
}

bool OnLevelOffer(const QString& data) {
  static const QRegularExpression offer("^([0-9])%([^%]*)%");
  const auto m = offer.match(data);
  if (!m.hasMatch()) return false;
  Online.PeerLevel = m.captured(1).toInt();
  Online.PeerPlayerName = PlainPeerText(m.captured(2), kMaxNameChars);
  return true;
}

bool EmptyOrZero(const QString& data) { return data.isEmpty() || data == "0"; }

// Each side takes only what the other side's role sends, when it sends it:
// the guest's answers to the host's rules reach a waiting host, the host's
// answers and its first deal reach a guest, and the moves of a game come
// only in a game.
bool InItsTurn(const QString& code) {
  const bool host = Online.OnlineRole == 1, guest = Online.OnlineRole == 2, game = Online.OnlineGame;
  if (code == kMsgRulesRefused.code || code == kMsgGuestAccepts.code || code == kMsgGuestProposes.code)
    return host && !game;
  if (code == kMsgHostAccepts.code || code == kMsgHostDeclines.code || code == kMsgWrongGame.code)
    return guest && !game;
  if (code == kMsgFirstDeal.code) return guest && game && !Online.FirstDealMade;
  if (code == kMsgRulePrefs.code) return (host || guest) && !game;
  if (code == kMsgMove.code || code == kMsgScoreClaim.code || code == kMsgAwaitingMove.code ||
      code == kMsgDealReady.code || code == kMsgDealPending.code || code == kMsgDealSeed.code ||
      code == kMsgAskSeed.code)
    return game;
  return true;
}

bool Dispatch(QString code, QString data) {
  QString differences;
  if (code == kMsgGuestProposes.code) {
    const int slash = data.indexOf('/');
    bool ok = false;
    const int mask = slash > 0 ? data.left(slash).toInt(&ok) : 0;
    if (!ok || !RuleMaskIsWhole(mask)) return false;
    Online.PeerPrefs = mask;
    data = data.mid(slash + 1);
    differences = RuleDiscrepancies(Online.PeerPrefs, Online.OnlinePrefs);
    if (!differences.isEmpty())
      differences =
          "\r\n\r\nAcceptance is contingent upon your agreement\r\nto the following preference changes:" + differences;
    code = kMsgGuestAccepts.code;
  }
  if (!Online.PeerAction.isEmpty() && code == kMsgMove.code) GoDoEvents();

  if (code == kMsgAskSeed.code) {
    if (!EmptyOrZero(data) && !ParseSeed(data)) return false;
    if (Game.OnlineSeed != 0) IPSend(kMsgDealSeed.code, QString::number(Game.OnlineSeed, 'f', 0));
  } else if (code == kMsgDealReady.code) {
    if (!EmptyOrZero(data)) return false;
    Online.PeerDealReady = true;
  } else if (code == kMsgDealPending.code) {
    if (!EmptyOrZero(data)) return false;
    Online.PeerDealPending = true;
  } else if (code == kMsgWrongGame.code) {
    IPLinkDroppedByThem(kMsgWrongGame.code);
    Online.FirstDealSettled = true;
  } else if (code == kMsgLevelOffer.code) {
    return OnLevelOffer(data);
  } else if (code == kMsgReceipt.code) {
    OnReceipt(data);
  } else if (code == kMsgConfirm.code) {
    // Only an older side that has not numbered its messages yet gets here.
    Online.ProtocolLevel = 4;
    Online.MessageTerminator = "\r\n";
    Online.AwaitingConfirm = false;
  } else if (code == kMsgRulePrefs.code) {
    return OnPrefs(data);
  } else if (code == kMsgRulesRefused.code) {
    IPListenAgain();
  } else if (code == kMsgGuestAccepts.code) {
    return OnGuestIdentity(data, differences);
  } else if (code == kMsgHostAccepts.code) {
    return OnHostIdentity(data);
  } else if (code == kMsgHostDeclines.code) {
    IPLinkDroppedByThem(kMsgHostDeclines.code);
    Online.FirstDealSettled = true;
  } else if (code == kMsgAcknowledge.code) {
    OnAcknowledge(data);
  } else if (code == kMsgAwaitingMove.code) {
    if (data == "FALSE") {
      Online.PeerWaiting = false;
      Online.ActionDelivered = false;
    } else {
      Online.PeerWaiting = true;
    }
  } else if (code == kMsgFirstDeal.code) {
    return OnFirstDeal(data);
  } else if (code == kMsgDealSeed.code) {
    const auto seed = ParseSeed(data);
    if (!seed) return false;
    if (IPSend(kMsgAcknowledge.code, "OK")) NotePeerSeed(*seed);
  } else if (code == kMsgMove.code) {
    if (!IPSend(kMsgAcknowledge.code, "OK")) return true;
    if (!data.isEmpty()) return ReceivePeerAction(data);
  } else if (code == kMsgScoreClaim.code) {
    if (!IPSend(kMsgAcknowledge.code, "OK")) return true;
    Online.PeerScores = data;
    if (data.isEmpty()) {
      Online.OnlineOppPeggings[0].NumCards = 0;
    } else if (!HoldOnlineOppPeggings()) {
      return false;
    }
  } else if (code == kMsgChat.code) {
    if (!IPSend(kMsgAcknowledge.code, "OK")) return true;
    OnlineSession().ChatUpdate(2, PlainPeerText(UnescapeChat(data), kMaxChatChars));
    // The chat window may stay open for long: the peer's moves go on meanwhile.
    CompleteInputProcessing();
    if (OnlineSession().OnlineWindowVisible())
      OnlineSession().ChatShow();
    else
      ClickOnlineChat();
  } else if (code == kMsgLeaving.code) {
    // A guest that leaves before it was accepted leaves the host waiting,
    // however it leaves.
    if (Online.OnlineRole == 1 && !Online.OnlineGame) {
      TurnGuestAway(kGuestLeftNotice);
      return true;
    }
    OnlineSession().CloseOnlineWindow();
    IPLinkDroppedByThem(kMsgLeaving.code);
    Online.FirstDealSettled = true;
  }
  // "ER", "DR", "xC" and unknown codes change nothing.
  return true;
}

}  // namespace

std::optional<double> ParseSeed(const QString& dataIn) {
  QString data = dataIn;
  if (const int eq = data.indexOf('='); eq >= 0) data = data.mid(eq + 1);
  static const QRegularExpression digits("^[0-9]{1,16}$");
  if (!digits.match(data).hasMatch()) return std::nullopt;
  const double seed = data.toDouble();
  if (seed <= 0 || seed >= kSeedLimit) return std::nullopt;
  return seed;
}

std::optional<int> ParsePrefsData(const QString& data) {
  static const QRegularExpression form("^Y[0-9]{1,7}$");
  if (!form.match(data).hasMatch()) return std::nullopt;
  const int mask = data.mid(1).toInt();
  if (!RuleMaskIsWhole(mask)) return std::nullopt;
  return mask;
}

std::optional<PeerIdentityText> ParseIdentity(const QString& data) {
  const int open = data.indexOf('(');
  const int close = data.indexOf(')');
  if (open < 0 || close < open || close > 200) return std::nullopt;
  PeerIdentityText id{PlainPeerText(data.left(close + 1), 200), PlainPeerText(data.mid(close + 1), kMaxNameChars)};
  return id;
}

QString PlainPeerText(const QString& text, int max) {
  QString out;
  // Whole characters: a pair of surrogates stays together, a lone one goes.
  for (const char32_t c : text.toUcs4()) {
    if (!QChar::isPrint(c) || c == QChar::ReplacementCharacter) continue;
    const QString one = QString::fromUcs4(&c, 1);
    if (out.size() + one.size() > max) break;
    out += one;
  }
  return out;
}

void IPDataReceived() {
  TrapVoid(Loc("Commcode:IPDataReceived"), [] {
    const QString code = Online.ReceivedCode;
    const QString data = Online.ReceivedData;
    if (App.DeveloperMode) AddToCommStack("In:", Online.ReceivedSeq, code, data);
    if (Online.ProtocolLevel >= 2 && Online.ReceivedNumbered && code != kMsgConfirm.code && code != kMsgReceipt.code &&
        code != kMsgNoReceipt.code)
      SendReceipt();
    Online.AwaitingReply = false;
    const int state = PeerSocketStateNow();
    const bool closed = state == kSocketClosed || state == kSocketClosing;
    // A host that turns the guest away sends its reason and closes at once:
    // read only after the close, the reason is still the news to tell.
    const bool farewell = (code == kMsgHostDeclines.code || code == kMsgWrongGame.code) && InItsTurn(code);
    if (!closed && !InItsTurn(code))
      PeerProtocolError("a \"" + code + "\" message out of turn");
    else if (!Dispatch(closed && !farewell ? QString(kMsgLeaving.code) : code, data))
      PeerProtocolError("a \"" + code + "\" message it cannot read");
    if (Online.InputBusy) CompleteInputProcessing();
    GoDoEvents();
  });
}

void SendReceipt() {
  TrapVoid(Loc("Commcode:SendReceipt"), [] {
    if (Online.ProtocolLevel == 4) Online.AwaitingConfirm = true;
    if (PeerSocketStateNow() == kSocketConnected && !Online.LinkLost) {
      PeerSocketNow().Write(FrameMessage(kMsgReceipt.code, Online.ReceivedSeq, QString::number(Online.ReceivedSeq)));
      if (App.DeveloperMode)
        AddToCommStack("Out:", Online.ReceivedSeq, kMsgReceipt.code, QString::number(Online.ReceivedSeq));
    }
    GoDoEvents();
    if (Online.ProtocolLevel == 4 && Online.ConfirmWaitCount == 0) IPAwaitingConfirm();
  });
}
