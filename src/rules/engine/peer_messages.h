#pragma once
// The codes of the peer's messages: the one table of every two-character code
// that travels between two copies of the game, with who sends it and what its
// data carries, and the table of the moves that a move message ("OR")
// carries. The rules send their moves through PeerOutbox with these codes; the
// online layer frames, receives and dispatches them; both name a code only
// through these constants.
//
// A message on the wire is "~M8/" [digit "%"] code "=" data [CR LF]; the
// framing, the receipts and the dispatch are the online layer's.

#include <iterator>

enum class PeerSender {
  Host,        // the side that waits for a guest and deals first
  Guest,       // the side that joined a host
  EitherSide,  // both, each for its own player
  Nobody,      // no copy of this game sends it; a peer that does is read all the same
};

struct PeerCode {
  const char* code;     // the two characters on the wire
  PeerSender sentBy;    // which role sends it
  const char* carries;  // what its data holds
};

// The messages. The link's own codes begin with a small "x".
inline constexpr PeerCode kMsgAskSeed{"Rs", PeerSender::EitherSide,
                                      "\"0\": the side waiting for the next deal's seed asks again below level 3; "
                                      "answered by a \"DN\""};
inline constexpr PeerCode kMsgDealReady{"Dr", PeerSender::EitherSide, "\"0\": this side is ready for the next deal"};
inline constexpr PeerCode kMsgDealPending{"Dp", PeerSender::EitherSide, "\"0\": this side's deal is pending"};
inline constexpr PeerCode kMsgWrongGame{"WG", PeerSender::Host,
                                        "\"~M\" and the host's game character: a guest reached a host of "
                                        "another game"};
inline constexpr PeerCode kMsgLevelOffer{"xL", PeerSender::EitherSide,
                                         "the protocol level offered, \"%\", the player's name, \"%\""};
inline constexpr PeerCode kMsgReceipt{"xR", PeerSender::EitherSide,
                                      "the digit of the data message received (from level 2)"};
inline constexpr PeerCode kMsgConfirm{"xZ", PeerSender::EitherSide,
                                      "the digit of this side's last message: the receipt has arrived (level 4)"};
inline constexpr PeerCode kMsgNoReceipt{"xC", PeerSender::Nobody, "anything; the one data code without a receipt"};
inline constexpr PeerCode kMsgRulePrefs{"PF", PeerSender::EitherSide,
                                        "\"Y\" and the rule mask in decimal: the guest's on connecting, the host's "
                                        "in answer"};
inline constexpr PeerCode kMsgRulesRefused{"FS", PeerSender::Guest, "\"OK\": the guest refuses the host's rules"};
inline constexpr PeerCode kMsgGuestAccepts{"HC", PeerSender::Guest,
                                           "the guest's identity and online name: it accepts the host's rules"};
inline constexpr PeerCode kMsgGuestProposes{"NG", PeerSender::Guest,
                                            "a rule mask, \"/\", the guest's identity and online name: it proposes "
                                            "other rules"};
inline constexpr PeerCode kMsgHostAccepts{"OK", PeerSender::Host,
                                          "the host's identity and online name: the online game begins"};
inline constexpr PeerCode kMsgHostDeclines{"DE", PeerSender::Host, "\"OK\": the host declines the guest"};
inline constexpr PeerCode kMsgAcknowledge{"AK", PeerSender::EitherSide,
                                          "\"OK\" (below level 2 for every data message, and when play starts), or "
                                          "\"DEAL\": the guest is ready for the first deal"};
inline constexpr PeerCode kMsgAwaitingMove{"MA", PeerSender::EitherSide,
                                           "\"TRUE\" when this side starts waiting for the peer's move, \"FALSE\" "
                                           "when the move has come"};
inline constexpr PeerCode kMsgFirstDeal{"DF", PeerSender::Host, "the seed of the session's first deal"};
inline constexpr PeerCode kMsgDealSeed{"DN", PeerSender::EitherSide,
                                       "the seed of a later deal: from its dealer, and in answer to \"Rs\""};
inline constexpr PeerCode kMsgError{"ER", PeerSender::Nobody, "a number; changes nothing"};
inline constexpr PeerCode kMsgPlayedCard{"DR", PeerSender::Nobody, "one card code; taken by no step of the game"};
inline constexpr PeerCode kMsgMove{"OR", PeerSender::EitherSide,
                                   "one move of the player: a code of kPeerMoves and its numbers, \"EC/110/340/\""};
inline constexpr PeerCode kMsgScoreClaim{"PG", PeerSender::EitherSide,
                                         "the scored items the player claims for its turn, one record per item, "
                                         "\"sF/99/2/0/2/50/230&\""};
inline constexpr PeerCode kMsgChat{"CV", PeerSender::EitherSide, "a chat line from the online window"};
inline constexpr PeerCode kMsgLeaving{"EX", PeerSender::EitherSide,
                                      "\"OK\": this side leaves the session; a message that arrives on a closed "
                                      "socket counts as one"};

// The moves a "OR" message carries: the code, then each number after a "/",
// then a closing "/".
inline constexpr PeerCode kMoveCribCards{"EC", PeerSender::EitherSide,
                                         "the codes of the player's crib cards, in the order placed"};
inline constexpr PeerCode kMovePlayCard{"PC", PeerSender::EitherSide, "the code of the card laid in the play"};
inline constexpr PeerCode kMoveGo{"GO", PeerSender::EitherSide, "0: the player says go"};
inline constexpr PeerCode kMoveHandCounted{"SH", PeerSender::EitherSide,
                                           "the round's score log count: the player has counted its hand"};
inline constexpr PeerCode kMoveCribCounted{"SC", PeerSender::EitherSide,
                                           "the round's score log count: the player has counted its crib"};
inline constexpr PeerCode kMoveMuggins{"MU", PeerSender::EitherSide,
                                       "0: the items of the player's muggins claim have been sent"};
inline constexpr PeerCode kMoveNoMuggins{"NM", PeerSender::EitherSide,
                                         "0: the player lets the peer's last pegging stand"};

// Every message, in the order in which the receiver tests them.
inline constexpr const PeerCode* kPeerMessages[] = {
    &kMsgAskSeed,     &kMsgDealReady,    &kMsgDealPending, &kMsgWrongGame,    &kMsgLevelOffer,   &kMsgReceipt,
    &kMsgConfirm,     &kMsgNoReceipt,    &kMsgRulePrefs,   &kMsgRulesRefused, &kMsgGuestAccepts, &kMsgGuestProposes,
    &kMsgHostAccepts, &kMsgHostDeclines, &kMsgAcknowledge, &kMsgAwaitingMove, &kMsgFirstDeal,    &kMsgDealSeed,
    &kMsgError,       &kMsgPlayedCard,   &kMsgMove,        &kMsgScoreClaim,   &kMsgChat,         &kMsgLeaving,
};

// Every move of a "OR" message.
inline constexpr const PeerCode* kPeerMoves[] = {
    &kMoveCribCards, &kMovePlayCard, &kMoveGo, &kMoveHandCounted, &kMoveCribCounted, &kMoveMuggins, &kMoveNoMuggins,
};
