// Retrieve: the ticked items fetched one by one over HTTP with progress,
// checked against the published size and SHA-256, Stop and Skip, and every
// way a download can fail, refused with its reason.

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include "programs/updater/progress_form.h"
#include "programs/updater/transfers.h"
#include "programs/updater/updater_state.h"
#include "tests/programs/updater/updater_fixture.h"

using namespace updater;

TEST_F(UpdaterTest, AGoodDownloadIsByteIdenticalWithProgressAndReadyForInstall) {
  ServeStandardArea();
  // Served again in pieces, so that the transfer lasts long enough for the hooks below to look at
  // it half done.
  area.serve("addons/adkpack.exe", cardBackBody).mode = ServedFile::Paced;
  area.serve("cribbage/cbupd.exe", gameUpdateBody).mode = ServedFile::Paced;
  ListStandardArea();
  ClickBox(1);
  ClickBox(3);
  QStringList statusLines, receivedLines;
  // Both flags start opposite to the value expected at the end, so a hook that did not run makes
  // the test fail.
  bool skipOfferedFirst = false, skipOfferedLast = true;
  // The hooks are set before the click because ClickMain comes back when the whole pass is over.
  // The form exists only during a transfer, so its pointer is tested first.
  WhenDuringWork([] { return TheProgressForm() && Upd.BytesReceived > 20000; },
                 [&] {
                   statusLines << StatusLine();
                   receivedLines << TheProgressForm()->recmess->text();
                   skipOfferedFirst = TheProgressForm()->cmddownskip->isVisible();
                 });
  // The row number keeps this hook from firing during the pack, which also passes 20000 bytes.
  WhenDuringWork([] { return TheProgressForm() && Upd.CurrentItem == 3 && Upd.BytesReceived > 20000; },
                 [&] {
                   statusLines << StatusLine();
                   skipOfferedLast = TheProgressForm()->cmddownskip->isVisible();
                 });
  ClickMain();

  EXPECT_EQ(statusLines, (QStringList{"Downloading \"Card Back Add-On Pack\" (1 of 2 files)",
                                      "Downloading \"Duravozo\" (2 of 2 files)"}));
  ASSERT_EQ(receivedLines.size(), 1);
  EXPECT_TRUE(receivedLines[0].startsWith("Received ")) << receivedLines[0].toStdString();
  // The percentage depends on when the hook ran, so only the text around it is fixed.
  EXPECT_TRUE(receivedLines[0].endsWith("% of 68K")) << receivedLines[0].toStdString();
  EXPECT_TRUE(skipOfferedFirst);
  EXPECT_FALSE(skipOfferedLast) << "the last item of the pass cannot be skipped";

  // Files are kept under item code and build, not under the name on the server: adkpack.exe of
  // build 101 becomes adk101.exe.
  EXPECT_EQ(DownloadedNames(), (QStringList{"adk101.exe", "cbu71209.exe"}));
  EXPECT_EQ(FileBytes(downloads() + "/adk101.exe"), cardBackBody);
  EXPECT_EQ(FileBytes(downloads() + "/cbu71209.exe"), gameUpdateBody);
  for (int row : {1, 3}) {
    EXPECT_EQ(Caption(row, 3), "Ready for install");
    // A fetched row's box holds 2 and is disabled, so the user cannot untick it before the
    // install.
    EXPECT_EQ(window->Check1[row]->value(), 2);
    EXPECT_FALSE(window->Check1[row]->isEnabled());
  }
  EXPECT_EQ(StatusLine(), "Ready.  Press \"Install\" to continue.");
  EXPECT_EQ(window->cmdMain->text(), "Install");
  EXPECT_TRUE(window->cmdMain->isVisible());
  EXPECT_EQ(TheProgressForm(), nullptr);
}

TEST_F(UpdaterTest, AFailedDownloadIsRefusedWithItsReasonAndNothingIsKept) {
  struct Case {
    const char* what;
    ServedFile::Mode mode;
    bool altered;
    QString reason;
    // Whether a "Download Refused" box is expected. Content that fails its check brings one up; a
    // transfer that breaks off is told in the status line alone.
    bool box;
  };
  const QList<Case> cases = {
      {"altered on the way", ServedFile::Whole, true, "File refused: contents altered", true},
      {"truncated with a matching length", ServedFile::Short, false, "File refused: wrong size", true},
      {"dropped part way", ServedFile::Drop, false, "Retrieval failed", false},
      {"stalled part way", ServedFile::Stall, false, "Response too slow", false},
  };
  for (const Case& c : cases) {
    // The updater's state is global and outlives the window, so each case clears both, along with
    // the boxes gathered so far.
    ResetUpdaterState();
    window.reset();
    boxes.clear();
    // A matching file left from an earlier case would be reused without a download, and the
    // failure would not be tried.
    QFile::remove(downloads() + "/cbu71209.exe");
    ServeStandardArea();
    QByteArray served = gameUpdateBody;
    // Flips one bit and keeps the length, so the size check passes and the hash has to catch it.
    if (c.altered) served[5000] = static_cast<char>(served[5000] ^ 0x20);
    ServedFile& file = area.serve("cribbage/cbupd.exe", served);
    file.mode = c.mode;
    file.cutAt = 40000;
    ListStandardArea();
    ClickBox(3);
    ClickMain();
    EXPECT_EQ(StatusLine(), c.reason + ".  Reselect items to download, or Exit.") << c.what;
    EXPECT_TRUE(DownloadedNames().isEmpty()) << c.what << ": " << DownloadedNames().join(' ').toStdString();
    EXPECT_FALSE(Upd.Items[3].Downloaded) << c.what;
    EXPECT_EQ(Caption(3, 3), "This is a newer version") << c.what;
    EXPECT_NE(window->cmdMain->text(), "Install") << c.what;
    // One comparison covers both kinds of case: with c.box true there must be exactly one box and
    // it must be the refusal, with false that must not be so.
    EXPECT_EQ(boxes.size() == 1 && boxes[0].startsWith("Download Refused|The download of \"Duravozo\" was refused."),
              c.box)
        << c.what << ": " << boxes.join('\n').toStdString();
    EXPECT_FALSE(QFile::exists(work() + "/install.dat")) << c.what;
  }
}

// Retrieves the card-back pack (served slowly) and the game, pressing a
// button of the transfer window part way through the pack.
void RetrievePressingDuringThePack(UpdaterTest& t, QPushButton* ProgressForm::*button) {
  t.ServeStandardArea();
  t.area.serve("addons/adkpack.exe", t.cardBackBody).mode = ServedFile::Paced;
  t.ListStandardArea();
  t.ClickBox(1);
  t.ClickBox(3);
  // The pack is row 1 and is fetched first, so 8000 bytes received means that it is under way and
  // the game has not begun. The button comes as a pointer to member because the form does not
  // exist until the pass starts.
  t.WhenDuringWork([] { return TheProgressForm() && Upd.BytesReceived > 8000; },
                   [button] { QTest::mouseClick(TheProgressForm()->*button, Qt::LeftButton); });
  t.ClickMain();
}

TEST_F(UpdaterTest, StopEndsThePassAndTheListStartsAfresh) {
  RetrievePressingDuringThePack(*this, &ProgressForm::cmddownstop);
  EXPECT_EQ(StatusLine(), "Download(s) skipped.  Reselect items to download, or Exit.");
  EXPECT_FALSE(area.requests.contains("GET /area/cribbage/cbupd.exe")) << "no further row is fetched";
  EXPECT_TRUE(DownloadedNames().isEmpty());
  for (int row : {1, 3}) {
    EXPECT_TRUE(window->Check1[row]->isVisible());
    // Stop clears the ticks but leaves the boxes usable, and with nothing ticked the main button
    // goes away.
    EXPECT_EQ(window->Check1[row]->value(), 0);
    EXPECT_TRUE(window->Check1[row]->isEnabled());
  }
  EXPECT_FALSE(window->cmdMain->isVisible());
}

TEST_F(UpdaterTest, SkipLeavesOutOneRowAndThePassGoesOn) {
  RetrievePressingDuringThePack(*this, &ProgressForm::cmddownskip);
  EXPECT_EQ(DownloadedNames(), QStringList{"cbu71209.exe"});
  EXPECT_EQ(Caption(3, 3), "Ready for install");
  EXPECT_FALSE(window->Check1[1]->isVisible()) << "a skipped row's box is hidden once the rest is ready";
  EXPECT_EQ(window->cmdMain->text(), "Install");
  EXPECT_EQ(StatusLine(), "Ready.  Press \"Install\" to continue.");
}

TEST_F(UpdaterTest, AFileFetchedEarlierIsReusedOnlyWhenItStillMatches) {
  ServeStandardArea();
  ListStandardArea();
  // No pass has run yet, so the folder may not exist. The files below get the local names a pass
  // would give them, or it would not find them.
  QDir().mkpath(downloads());
  // The game's file is already there and right; the pack's is there but altered.
  QFile game(downloads() + "/cbu71209.exe");
  ASSERT_TRUE(game.open(QIODevice::WriteOnly));
  game.write(gameUpdateBody);
  game.close();
  QFile pack(downloads() + "/adk101.exe");
  ASSERT_TRUE(pack.open(QIODevice::WriteOnly));
  pack.write(Body(70000, 'x'));
  pack.close();
  ClickBox(1);
  ClickBox(3);
  ClickMain();
  // The server's request log tells reuse from a fresh download, as the file on disk looks the same
  // after either.
  EXPECT_FALSE(area.requests.contains("GET /area/cribbage/cbupd.exe")) << "the matching file is not fetched again";
  EXPECT_TRUE(area.requests.contains("GET /area/addons/adkpack.exe")) << "the altered file is fetched afresh";
  EXPECT_EQ(FileBytes(downloads() + "/adk101.exe"), cardBackBody);
  EXPECT_EQ(window->cmdMain->text(), "Install");
}

TEST_F(UpdaterTest, ALostConnectionEndsThePassLikeStop) {
  ServeStandardArea();
  ServedFile& slow = area.serve("addons/adkpack.exe", cardBackBody);
  slow.mode = ServedFile::Paced;
  // Smaller pieces stretch the transfer: the hook's mark of 8000 bytes is passed with the eighth
  // piece, at 8192.
  slow.pieceBytes = 1024;
  ListStandardArea();
  ClickBox(1);
  ClickBox(3);
  // The server is left running; only the connection flag changes, so the pass has to end because
  // of that and not through a failed transfer.
  WhenDuringWork([] { return TheProgressForm() && Upd.BytesReceived > 8000; }, [this] { connected = false; });
  ClickMain();
  EXPECT_EQ(StatusLine(), "Connection lost.  Reselect items to download, or Exit.");
  EXPECT_FALSE(area.requests.contains("GET /area/cribbage/cbupd.exe"));
  EXPECT_TRUE(DownloadedNames().isEmpty());
}

TEST_F(UpdaterTest, TheExitButtonEndsTheProgramInTheMiddleOfADownload) {
  ServeStandardArea();
  area.serve("addons/adkpack.exe", cardBackBody).mode = ServedFile::Paced;
  ListStandardArea();
  ClickBox(1);
  // The click arrives while ClickMain is still at work in the same window. The window must
  // therefore be hidden, not destroyed, until that call has returned.
  WhenDuringWork([] { return TheProgressForm() && Upd.BytesReceived > 8000; },
                 [this] { QTest::mouseClick(window->cmdExit, Qt::LeftButton); });
  ClickMain();
  EXPECT_TRUE(Upd.Ended);
  EXPECT_TRUE(DownloadedNames().isEmpty()) << "the transfer file is deleted";
  EXPECT_FALSE(window->isVisible());
}

TEST(TransferLines, ReceivedAndTimeLines) {
  EXPECT_EQ(ReceivedLine(524288, 1048576), "Received 50% of 1024K");
  // The share is cut down, not rounded: one byte short of the whole is still 99%, and 100% cannot
  // show too early.
  EXPECT_EQ(ReceivedLine(1048575, 1048576), "Received 99% of 1024K");
  EXPECT_EQ(ReceivedLine(10, 0), "") << "no size, no division";
  // The whole time is elapsed time divided by the share done: 40 / 0.25 = 160 seconds, less 40
  // leaves 120, shown as 2:00.
  EXPECT_EQ(TimeLine(40, 0.25), "Time Elapsed: 0:40,  Remaining: 2:00");
  EXPECT_EQ(TimeLine(75, 0.5), "Time Elapsed: 1:15,  Remaining: 1:15");
  // 5 / 0.4 = 12.5 becomes 12, and 12 - 5 = 7. Rounding the half up would give 13 and 0:08.
  EXPECT_EQ(TimeLine(5, 0.4), "Time Elapsed: 0:05,  Remaining: 0:07") << "12.5 seconds round to even";
}

TEST_F(UpdaterTest, AFileReadyAfterASkipDoesNotInheritTheSkip) {
  // The game's file is already fetched and right; the pack before it is skipped.
  QDir().mkpath(downloads());
  ServeStandardArea();
  QFile game(downloads() + "/cbu71209.exe");
  ASSERT_TRUE(game.open(QIODevice::WriteOnly));
  game.write(gameUpdateBody);
  game.close();
  // Row 3 becomes ready without a transfer of its own, so the skip pressed during row 1 must be
  // forgotten between rows and not just when a transfer starts.
  RetrievePressingDuringThePack(*this, &ProgressForm::cmddownskip);
  EXPECT_EQ(Caption(3, 3), "Ready for install");
  EXPECT_EQ(window->cmdMain->text(), "Install");
  EXPECT_EQ(StatusLine(), "Ready.  Press \"Install\" to continue.");
}
