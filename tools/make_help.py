#!/usr/bin/env python3
"""Writes the game's help pages (HTML) into assets/Help/, with the three lists
the help window reads: "contents.txt" (page|title, in reading order),
"contexts.txt" (help context|page) and "index.txt" (keyword|page). Also writes
the read-me file and the revision history of the data folder.

The option lists of the preference pages are read from the preference boxes'
table (src/shell/preferences/option_boxes.cpp), so the pages name every option by the
caption the player sees. Deterministic: the same bytes on every run.

    python3 tools/make_help.py [assets folder]
"""
import html
import os
import re
import sys

HERE = os.path.dirname(os.path.abspath(__file__))
ROOT = os.path.normpath(os.path.join(HERE, ".."))
GAME = "Duravozo"

# ---- Pages written by hand ---------------------------------------------------

PAGES = []  # (file, title, body html, keywords)


def page(file, title, body, keywords=()):
    PAGES.append((file, title, body.strip(), tuple(keywords)))


def link(file, text):
    return f'<a href="{file}">{html.escape(text)}</a>'


page("Introduction.html", "Welcome to " + GAME, f"""
<p>{GAME} is two-handed cribbage against a computer opponent of six skill levels, or against another
person over the internet or a local network. The computer deals, takes your discards to the crib and your
cards in the play, and counts the show; you may peg your own points and call "Muggins" on points that were
missed.</p>
<h3>Where to start</h3>
<ul>
<li>{link("How_to_play.html", "How to play cribbage")}: the deal, the crib, the starter, the play and the show.</li>
<li>{link("Scoring.html", "Scoring")}: fifteens, pairs, runs, flushes, his nob, his heels, go and last card.</li>
<li>{link("Rules_and_variants.html", "Rules and variants")}: every rule the preferences let you change.</li>
<li>{link("Muggins.html", "Muggins")}: declaring your own points, and catching the points your opponent missed.</li>
<li>{link("Playing_with_the_mouse.html", "Playing with the mouse")}: dragging, double clicks and the pop-up menu.</li>
<li>{link("Tool_bar.html", "The tool bar")}: its buttons, and how to arrange them.</li>
<li>{link("Online_play.html", "Playing online")}: hosting, joining and finding a partner.</li>
</ul>
<h3>The menus</h3>
<ul>
<li>{link("Game_menu.html", "Game")}, {link("Online_menu.html", "Online")}, {link("Player_menu.html", "Player")},
{link("Preferences_menu.html", "Preferences")}, {link("View_menu.html", "View")}, {link("Assist_menu.html", "Assist")},
{link("Explore_menu.html", "Explore")}, {link("Admin_menu.html", "Admin")} and {link("Help_menu.html", "Help")}.</li>
<li>The {link("Popup_menu.html", "pop-up menu")} of the table, and {link("Tray_sleep.html", "minimising, the tray and sleeping")}.</li>
</ul>
<h3>Preferences</h3>
<p>{link("Preferences.html", "The preferences window")} has a page for each part of the game; each page has a help
page of its own.</p>
""", ["welcome", "contents"])

page("How_to_play.html", "How to play cribbage", f"""
<p>Cribbage is played with one pack of 52 cards by two players, you and your opponent. A game is a race to
a number of points (121 in the standard game), pegged on the board as they are scored.</p>
<h3>The deal</h3>
<p>At the start of a game the cards are cut for deal: the higher card deals (a five always wins the cut).
The dealer gives each player six cards, one at a time, starting with the opponent (the non-dealer, also
called the elder hand). Other deal sizes are described under {link("Rules_and_variants.html", "Rules and variants")}.</p>
<h3>The crib</h3>
<p>Each player throws two cards face down to the crib, a third hand that belongs to the dealer and is counted
after the two hands. Throw good cards to your own crib and poor ones to your opponent's.</p>
<h3>The starter</h3>
<p>The top card of the remaining pack is turned up as the starter. It belongs to every hand and to the crib
in the show. When the starter is a jack, the dealer pegs two for his heels.</p>
<h3>The play</h3>
<p>Beginning with the non-dealer, the players lay cards in turn, announcing the running total of their
values (aces count one, court cards ten). The total may not pass 31. A player who cannot lay a card says
"Go", and the other lays what he can; the last player to lay a card pegs one for the go, or two for
reaching exactly 31. The count then starts again from zero. Pairs, runs and fifteens made on the table
score as they happen (see {link("Scoring.html", "Scoring")}).</p>
<h3>The show</h3>
<p>After the play the hands are counted with the starter: first the non-dealer's hand, then the dealer's
hand, then the dealer's crib. The first side to reach the goal wins at once, even in the middle of a count.</p>
<h3>End of round and of game</h3>
<p>The deal passes to the other player and the next round begins. At the end of a round a box offers to
go on, to replay the round, to undo or to see the details of the round. A player who wins before the loser
has reached three quarters of the goal wins a skunk when {link("Rules_and_variants.html#skunks", "skunks")} are on.</p>
""", ["deal", "crib", "starter", "play", "show", "go", "elder hand"])

page("Scoring.html", "Scoring", f"""
<h3>In the show</h3>
<table border="1" cellpadding="3">
<tr><th>Combination</th><th>Points</th></tr>
<tr><td>Fifteen: any cards that add up to 15</td><td>2 each</td></tr>
<tr><td>Pair: two cards of the same rank</td><td>2 each pair</td></tr>
<tr><td>Run (sequence) of three or more cards</td><td>1 a card</td></tr>
<tr><td>Flush: every card of the hand in one suit (see below)</td><td>1 a card</td></tr>
<tr><td>His nob: the jack of the starter's suit in the hand</td><td>1</td></tr>
</table>
<h3 id="flush">Flushes in the show</h3>
<p>A hand whose cards are all of one suit scores one point for each card, and one more when the starter
is of that suit too. A crib scores a flush only when its four cards and the starter are all of one suit:
five points. So what a flush is worth depends on the deal size:</p>
<table border="1" cellpadding="3">
<tr><th>Deal size</th><th>Cards kept in the hand</th><th>Flush of the hand</th><th>With the starter</th><th>Flush of the crib</th></tr>
<tr><td>6 cards (standard)</td><td>4</td><td>4</td><td>5</td><td>5</td></tr>
<tr><td>5 cards</td><td>3</td><td>3</td><td>4</td><td>5</td></tr>
<tr><td>7 cards</td><td>5</td><td>5</td><td>6</td><td>5</td></tr>
<tr><td>3 cards (Noddy)</td><td>3</td><td>3</td><td>4</td><td>no crib is counted</td></tr>
</table>
<p>With "Deal one to the Crib" the hands keep as many cards as without it. When you declare a flush of your
hand yourself, mark the starter with it only when it is of the same suit: a starter of another suit makes
the claim no flush.</p>
<h3>In the play</h3>
<table border="1" cellpadding="3">
<tr><th>Combination</th><th>Points</th></tr>
<tr><td>Fifteen: the count reaches 15</td><td>2</td></tr>
<tr><td>Thirty-one: the count reaches 31</td><td>2</td></tr>
<tr><td>Pair, pair royal (three), double pair royal (four)</td><td>2, 6, 12</td></tr>
<tr><td>Run of three or more cards laid in any order</td><td>1 a card</td></tr>
<tr><td>Go: the last card before neither side can play</td><td>1</td></tr>
<tr><td>Last card of the play</td><td>1</td></tr>
<tr><td>His heels: the starter is a jack (to the dealer)</td><td>2</td></tr>
</table>
<p>The scoresheet letters are E (three for elder), H (his heels), N (his nob), F (fifteen), W (twenty-five),
T (thirty-one), P (pair), S (sequence), G (go), Fl (flush) and L (last card). Points can be pegged for you
or declared by you; see {link("Muggins.html", "Muggins")}. The variants that change the scoring are listed
under {link("Rules_and_variants.html", "Rules and variants")}.</p>
""", ["fifteen", "pair", "run", "sequence", "flush", "his nob", "his heels", "thirty-one", "last card",
      "scoresheet letters"])

page("Rules_and_variants.html", "Rules and variants", f"""
<p>Every rule below is a preference: see the {link("2005.html", "Dealing")}, {link("2014.html", "Rules")}
and {link("2015.html", "Scoring")} pages. When you play online, the two players agree one set of rules first.</p>
<h3 id="deal">Deal size</h3>
<ul>
<li><b>6 cards</b> (standard): two to the crib.</li>
<li><b>5 cards</b>: two to the crib; the elder hand usually pegs three at the start (three for elder).</li>
<li><b>7 cards</b>: two to the crib; the hands keep five cards.</li>
<li><b>3 cards (Noddy)</b>: the 31-point game; nothing is thrown and there is no crib.</li>
<li><b>Deal one to the crib</b>: each hand is dealt one card fewer and throws one card; a card of the pack goes
straight to each side's share of the crib.</li>
</ul>
<h3 id="length">Game length</h3>
<p>31 points (Noddy), 61, 121 (standard) or 181 points.</p>
<h3 id="noddy">Noddy rules</h3>
<ul>
<li><b>Twenty-five for two</b>: a count of 25 in the play scores two.</li>
<li><b>Three-card sequences score two</b>: a run of three in the play counts two.</li>
<li><b>Flush during the play</b>: three or more cards of one suit in a row score one a card.</li>
<li><b>Score hand before play</b>: the show comes before the play.</li>
</ul>
<h3 id="play">The play</h3>
<p><b>End at 31 points</b>: the play ends when the count reaches 31, without a new count.</p>
<h3 id="muggins">Muggins</h3>
<p>Muggins calls in the play, in the show, or both: see {link("Muggins.html", "Muggins")}.</p>
<h3 id="elder">Three for the elder hand</h3>
<p>The non-dealer pegs three points at the start of each round (usual with five-card deals).</p>
<h3 id="restrict">Restricted scoring</h3>
<p>No two for his heels when five points or fewer are needed for game; no one for last card or go when
only one point is needed.</p>
<h3 id="skunks">Skunks</h3>
<p>A player who wins before the loser reaches three quarters of the goal scores an extra game; with the
double skunk, three extra when the loser has not reached half of it.</p>
<h3 id="starter">Who starts</h3>
<p>The first dealer of a game is cut for, or alternates from game to game; the <b>loser of the previous
game starts</b> when that rule is chosen.</p>
<h3 id="tournament">Tournament deal</h3>
<p>A fixed sequence of deals, so that several players can play the same hands and compare results.</p>
""", ["variants", "deal size", "game length", "Noddy", "twenty-five", "skunk", "three for elder",
      "tournament deal", "loser starts", "restricted scoring"])

page("Muggins.html", "Muggins", f"""
<p>With AutoPeg on (Player preferences) your points are pegged for you. With it off you declare them
yourself with the claim buttons on the status bar: one button for each kind of combination. A declaration
that is wrong is refused with a message.</p>
<ul>
<li><b>In the play</b> a claim is set <b>before</b> the card is laid: press the buttons of what the card
will make (15 also for 31, Pair, Seq., Flush), then lay the card by dragging, double-clicking or
right-clicking it. The pressed buttons stay down until the card is laid; the points are pegged with it.
A card laid with no button pressed claims nothing. Press Go when you cannot lay a card.</li>
<li><b>In the show</b> select the cards of one combination and press the button of its kind; press Go
when your count is complete.</li>
</ul>
<p>With the Muggins rule, points that a player overlooks may be claimed by the other side: after each
count the <b>Muggins</b> button lets you claim what the computer missed, and the computer claims what you
missed. The computer opponent overlooks combinations as often as its skill level says
(see {link("2013.html", "Opponent preferences")}).</p>
""", ["claim buttons", "declaring points", "AutoPeg"])

page("Playing_with_the_mouse.html", "Playing with the mouse", f"""
<ul>
<li>Drag a card from your hand to the crib or to the table to throw or play it; drag it along the hand to
put it in another place.</li>
<li>Click the cards to throw and then click the mat to throw them to the crib.</li>
<li>Double-click a card to throw it to the crib or play it.</li>
<li>In the play, right-click a card of your hand to play it. With "Play protect (confirm from popup menu)"
on (Player preferences), the right click opens the {link("Popup_menu.html", "pop-up menu")} instead,
whose first item plays the card.</li>
<li>To claim points in the play yourself, press the claim buttons (15, Pair, Seq., Flush) <b>before</b>
you lay the card that makes them; see {link("Muggins.html", "Muggins")}.</li>
<li>Click the pack to cut it when you are asked to.</li>
<li>Click the pegboard or the scoresheet to see the details of the round; right-click the scoresheet or
the rules panel to open the preferences at the Scoring or Rules page.</li>
<li>Right-click the opponent's hand, the pack, the table or the window for the
{link("Popup_menu.html", "pop-up menu")}.</li>
<li>Press F1 on a highlighted menu item for its help.</li>
</ul>
<p>The {link("2018.html", "Mouse preferences")} can move the pointer for you and change the pointers.</p>
""", ["drag and drop", "double click", "right click", "pop-up menu", "F1"])

page("Tool_bar.html", "The tool bar", f"""
<p>The tool bar gives one-click access to the commands you use most. It shows the short set of buttons,
or all of them with "... with all buttons" on the {link("2000.html", "Screen preferences")} page, where it
can also be moved to the left side of the window or switched off.</p>
<ul>
<li>Game: Redeal This Game, Restart This Game, Restart Round.</li>
<li>Online: Host, Guest, Find-A-Partner, Preference Alignment, Status, Disconnect.</li>
<li>Player: Change Player Name, Switch Players, Opponent Skill.</li>
<li>Preferences, and in the full set a button for every preference page.</li>
<li>Toggle Microphone, Music, Speech and Sound Effects: a pressed button means that the sound is off.</li>
<li>Customize Toolbar, Hide Toolbar, Online Update, Home Page, Tip Of The Day, Help, About and Exit.</li>
</ul>
<h3>Arranging the buttons</h3>
<p>Double-click the tool bar, right-click it or press Customize Toolbar: the dialog moves buttons on and
off the bar and up and down. Each player keeps an arrangement for the short and for the full set.</p>
""", ["toolbar", "customize toolbar", "mute", "buttons"])

page("Online_play.html", "Playing online", f"""
<p>Two copies of {GAME} play each other over the internet or a local network. One player hosts, the other
joins as guest:</p>
<ul>
<li><b>Direct Host</b> waits for a guest on your address and port; tell the guest your address.</li>
<li><b>Direct Guest</b> connects to a host whose address you know.</li>
<li><b>Find A Partner</b> lists the players waiting in the forum and lets you wait there yourself.</li>
</ul>
<p>Before the first deal the two players agree the rules (see {link("2500.html", "Preference alignment")}).
The chat window lets you talk; Disconnect ends the online game and your own game comes back.</p>
""", ["online", "host", "guest", "forum", "chat"])

page("2500.html", "Preference alignment", f"""
<p>Before an online game the host's rules are offered to the guest. While defining your own preferences you
choose the rules you would like to play; the guest then sees them and may accept, or adjust to them.
{link("Rules_and_variants.html", "Rules and variants")} describes each rule.</p>
""", ["online rules", "alignment"])

page("2501.html", "Adjusting to the host's preferences", f"""
<p>The host plays by the rules shown. Accept them to start the game with those rules; your own rules come
back when the online game ends. See {link("2500.html", "Preference alignment")}.</p>
""")

page("1021.html", "The scoreboard window", f"""
<p>The scoreboard shows the games and rounds played by the current player: Round Scores lists the rounds of
the game in progress, Game Scores every completed game. The League Table compares all players and the Hall
Of Fame keeps the best results. See the {link("View_menu.html", "View menu")}.</p>
""", ["scoreboard", "league table", "hall of fame"])

page("3333.html", "The tutorial", f"""
<p>The tutorial plays a game for you and explains each step on the panel above the status bar. Choose
Tutorial from the {link("Assist_menu.html", "Assist menu")}; press any key or click the panel's Stop button to
take over.</p>
""", ["tutorial"])

page("4321.html", "Tutorial messages", f"""
<p>During the tutorial each message box explains what is about to happen. It closes by itself; its Help
button comes here. See {link("3333.html", "The tutorial")}.</p>
""")

page("4805.html", "Old install files", f"""
<p>Online Update keeps the files it downloaded in the Downloads folder of your {GAME} data. The Admin menu's
Old Install Files item lists them and deletes them when you no longer need them.
See the {link("Admin_menu.html", "Admin menu")}.</p>
""", ["install files", "downloads"])

# ---- The menus ------------------------------------------------------------

MENUS = [
    ("Game_menu.html", "The Game menu", "1022", [
        ("Restart Round...", "Deals a round of this game again, with the same cards: in the first round it "
                             "reads \"Restart Round 1\" and deals it again at once; later it lists the rounds "
                             "played so far to choose from."),
        ("Restart Game", "Starts the game again from its first deal, with the same cards (the item names the "
                         "game's number)."),
        ("Redeal Fresh Game", "Starts the game anew with a fresh shuffle."),
        ("Replicate Game", "Plays the previous game's deals again as this game (\"Replicate Game 1 As Game 2\")."),
        ("Linked programs", "Switch to another card game of the suite, when installed."),
        ("Terminate", "Shown while closing the window puts the game to sleep (Game preferences): ends the "
                      "program for good; Exit then reads \"Exit (Sleep)\". See "
                      + link("Tray_sleep.html", "Minimising, the tray and sleeping") + "."),
        ("Exit", "Ends the game (the game in progress is kept for the next start)."),
    ]),
    ("Online_menu.html", "The Online menu", None, [
        ("Online Preferences", "Opens the online page of the preferences."),
        ("Preference Alignment", "Agrees the rules with your online partner."),
        ("Direct Host / Direct Guest", "Hosts a game, or joins one by address."),
        ("Find A Partner", "Finds a waiting player through the forum."),
        ("Chat Window", "Talks to your partner."),
        ("AutoPilot", "Lets the computer play your side of the online game."),
        ("Show Status", "Shows the state of the online link."),
        ("Disconnect", "Ends the online game."),
    ]),
    ("Player_menu.html", "The Player menu", "1007", [
        ("Change Name", "Renames the current player."),
        ("Switch To ...", "Changes to another player; each has a scoreboard and preferences."),
        ("Add/Remove Player", "Adds, removes or chooses players."),
        ("Save Scoreboard", "Writes the scoreboard now."),
        ("Reset Scoreboard", "Clears the scoreboard of the current player."),
        ("Undo Previous Turn", "Goes back to an earlier turn of this round."),
    ]),
    ("Preferences_menu.html", "The Preferences menu", None, [
        ("The preference pages", "Open the preferences window at one page (see " + link("Preferences.html", "Preferences") + ")."),
        ("Restore Pre-\"Safe Mode\" Preferences", "Puts back the preferences in force before safe mode."),
        ("Reset Preferences", "Resets the current player's preferences to their defaults."),
    ]),
    ("View_menu.html", "The View menu", "1043", [
        ("Points Details", "Lists the points scored in this round."),
        ("Review Discards", "Shows the cards you threw to the crib."),
        ("Round Scores / Game Scores", "Open the scoreboard (see " + link("1021.html", "The scoreboard window") + ")."),
        ("League Table / Hall Of Fame", "Compare all players."),
        ("Music Status", "Shows the music playing."),
        ("Hide Toolbar / Show Toolbar", "Hides or shows the " + link("Tool_bar.html", "tool bar") + "."),
        ("Refresh Display", "Draws the whole table again."),
    ]),
    ("Assist_menu.html", "The Assist menu", "1004", [
        ("Tutorial", "Plays a game for you and explains it (see " + link("3333.html", "The tutorial") + ")."),
        ("Explain Options", "Explains the choices you have now."),
        ("Suggest Hint", "Suggests the best card to throw or play."),
        ("AutoStep", "Lets the computer make your next move."),
        ("AutoPlay", "Lets the computer play your side until you stop it (see " + link("1034.html", "AutoPlay") + ")."),
    ]),
    ("Explore_menu.html", "The Explore menu", None, [
        ("Doctor Player Hand", "Chooses the cards of your hand, to explore a situation."),
        ("Swap Cards", "Exchanges your hand with your opponent's."),
    ]),
    ("Admin_menu.html", "The Admin menu", None, [
        ("Check For Updates", "Starts Online Update (see " + link("4400.html", "Online Update") + ")."),
        ("Old Install Files", "Lists and deletes old downloaded files (see " + link("4805.html", "Old install files") + ")."),
        ("Create Diagnostic File", "Writes a file that helps Larkmoor Games find a problem on your computer."),
        ("Create Preferences Backup", "Saves all your preferences to a file."),
        ("Speech Recognition Training", "Shown while spoken commands can be used. The speech recognizer of "
                                        "this version needs no training of its own; the item says so."),
        ("Reinstate Speech Recognition Check", "Shown after a start that stopped in the check for speech "
                                               "recognition, which later starts then skip: it lets the next "
                                               "start check again."),
    ]),
    ("Popup_menu.html", "The pop-up menu", None, [
        ("Play (a card)", "Shown over a card of your hand while \"Play protect (confirm from popup menu)\" is on "
                          "(Player preferences): plays that card."),
        ("Preferences...", "Opens the preferences window at the page you used last."),
        ("Music Status", "Shown while music plays: what is playing."),
        ("Explain Options / Suggest Hint", "As in the " + link("Assist_menu.html", "Assist menu") + "."),
        ("Add/Switch Player...", "Adds, removes or chooses players."),
        ("Change Skill", "Chooses the skill of the computer opponent, from Carefree to Master (see "
                         + link("2013.html", "Opponent preferences") + ")."),
        ("Points Details / Round Scores / Game Scores", "As in the " + link("View_menu.html", "View menu") + "."),
        ("Help", "Opens these pages."),
        ("Exit", "Ends the game, as in the " + link("Game_menu.html", "Game menu") + "."),
    ]),
    ("Help_menu.html", "The Help menu", "1024", [
        ("Tip Of The Day", "Shows a tip about the game."),
        ("Help Contents / Help Index", "Opens these pages."),
        ("User Guide", "Opens the printable user guide."),
        ("Revision History / ReadMe File", "Open the program's notes, in the desktop's text reader or in a "
                                           "window of the game's own."),
        ("Larkmoor Home Page / Send Email", "Visit or write to Larkmoor Games."),
        ("About " + GAME, "Shows the version (see " + link("1016.html", "About") + ")."),
    ]),
]

for file, title, context, items in MENUS:
    rows = "\n".join(f"<tr><td><b>{html.escape(name)}</b></td><td>{text}</td></tr>" for name, text in items)
    page(file, title, f'<table border="1" cellpadding="3">\n{rows}\n</table>\n<p>{link("Introduction.html", "Contents")}</p>',
         [title.replace("The ", "")])

page("Tray_sleep.html", "Minimising, the tray and sleeping", f"""
<p>The {link("2010.html", "Game preferences")} decide what minimising and closing the window do.</p>
<h3>Minimising</h3>
<ul>
<li><b>To Taskbar (Normal)</b>: the window keeps its button on the desktop's task bar, as other programs
do. On a desktop without a task bar this choice reads <b>Minimize (Normal)</b>: there the game goes to the
tray as an icon, or stays on the screen when the desktop has no tray either, so that it cannot be lost.</li>
<li><b>As Tray Icon</b>: it goes to the tray (the notification area) as an icon instead; click the icon to
bring the game back. The tool bar is hidden while the game is in the tray.</li>
<li><b>To Background (Sleep)</b>: it goes away without a button or an icon; start {GAME} again to bring it
back.</li>
</ul>
<h3>Sleeping</h3>
<p>Under "On Exit ...", <b>Sleep as Tray Icon</b> and <b>Background Sleep</b> make closing the window put
the game to sleep instead of ending it: your scoreboard and the game in progress are saved, the music stops
and the window goes to the tray, or out of sight. Starting {GAME}
again, or clicking its tray icon, wakes it with your game as you left it. While the game may sleep, the
Game menu has Terminate, which ends the program for good.</p>
<h3>The tray menu</h3>
<table border="1" cellpadding="3">
<tr><td><b>Restore</b></td><td>Brings the window back.</td></tr>
<tr><td><b>Terminate</b></td><td>Ends the program, also while it sleeps; the scoreboard is saved without a
question.</td></tr>
</table>
""", ["tray", "minimise", "sleep", "terminate", "restore"])

page("1034.html", "AutoPlay", f"""
<p>AutoPlay lets the computer play your side at its AutoPlay skill level, round after round, until you
click the AutoPlay button on the status bar or press a key. While it plays, the menus and the tool bar are
closed. See the {link("Assist_menu.html", "Assist menu")}.</p>
""", ["AutoPlay", "AutoStep"])

page("1016.html", "About " + GAME, f"""
<p>The About box shows the version and build of {GAME}; click its web address to visit the Larkmoor Games
home page. See the {link("Help_menu.html", "Help menu")}.</p>
""", ["version", "about"])

# ---- The preference pages ---------------------------------------------------

PREF_PAGES = [  # page code, title, introduction
    (0, "Screen", "How the window looks: the table and mat effects, the tool bar, the scoresheet and where the game scores show."),
    (1, "Color", "The colours of the table, the mat, the scoresheet and the highlights."),
    (2, "Cards", "The card design, the card and font size, and how cards are drawn."),
    (3, "CardBack", "The back of the cards."),
    (4, "Dealing", "How the cards are dealt: the deal size, who starts, the cut for deal and tournament deals."),
    (5, "Animation", "How fast cards fly and how the hand opens while a card is dragged."),
    (6, "Sound", "The sound effects and which sound plays for each event."),
    (7, "Music", "Background music: on or off, and how the tracks are chosen."),
    (8, "Speech", "The voices of the host and the opponent."),
    (9, "Game", "How a session starts and goes on: dealing automatically, resuming, saving the game in progress."),
    (10, "Message", "Which messages, reminders and sounds you see and hear."),
    (11, "Player", "How you play your cards and claim your points."),
    (12, "Opponent", "The computer opponent's skill and how its play is shown."),
    (13, "Rules", "The rules of the play and the show, and Muggins."),
    (14, "Scoring", "The game length, how points are pegged and restricted, and skunks."),
    (15, "Online", "Your online name and the settings of the online link."),
    (16, "QuickSet", "Presets that set many preferences at once, and the standard rule sets."),
    (17, "Mouse", "Drag and drop, and the pointers."),
    (19, "Microphone", "Spoken commands: recognition, confirmations and notices."),
]
PAGE_CONSTANTS = {
    "kPageScreen": 0, "kPageColors": 1, "kPageCards": 2, "kPageCardBacks": 3, "kPageDealing": 4,
    "kPageAnimation": 5, "kPageSound": 6, "kPageMusic": 7, "kPageSpeech": 8, "kPageGame": 9,
    "kPageMessages": 10, "kPagePlayer": 11, "kPageOpponent": 12, "kPageRules": 13, "kPageScoring": 14,
    "kPageOnline": 15, "kPageQuickSet": 16, "kPageMouse": 17, "kPageMicrophone": 19,
}


# What each option does, by its stored name (by name and caption where one
# name has two buttons); the page lists the caption and this meaning.
MEANINGS = {
    "AutoSave": "Saves the preferences after every change made here, without asking.",
    "TableEffect": "Covers the table with its picture instead of a plain colour.",
    "MatEffect": "Covers the mat where the cards lie with its picture instead of a plain colour.",
    "No3D": "Draws the table's areas flat, without raised or sunken frames.",
    "MusicEnabled": "Plays background music, as the play method below says.",
    "SoundEnabled": "Plays the sound effects of the game.",
    "ShrinkScoresheetNames": "Makes long names smaller so that they fit the scoresheet's column heads.",
    "NewGameDealCut": "Cuts the cards for the deal at the start of every game; otherwise the deal alternates.",
    "QuickDeal": "Deals the hands at once instead of card by card.",
    "NoErrorDialogs": "Shows error prompts in the status bar instead of in a message box.",
    "NoStatus": "Leaves the status bar empty except for errors.",
    "NoStartReminder": "No message at the start of a round saying who plays first.",
    "NoBell": "Never sounds the bell or beep, for example on a move that is not allowed.",
    "AutoStart": "Deals each round at once, without waiting for a click on the Deal button.",
    "AutoResume": "Starts with the player of the last session.",
    "AutoMouse": "Moves the mouse pointer along with the cards, to where you act next.",
    "AutoDialog": "Moves the mouse pointer onto the default button of each message box.",
    "TrueCorners": "Draws the cards with rounded corners.",
    "HideDeadCards": "Turns the cards of a finished count face down.",
    "NoCardDrag": "Shows no card under the pointer while you drag one; only the pointer moves.",
    "NoAnimation": "Cards jump to their places instead of flying.",
    "ConfirmPlay": "A card is laid only after you confirm it from the pop-up menu, so a slip of the mouse plays nothing.",
    "AutoPegShow": "Pegs your points in the show for you; no claim is needed.",
    "OppPlayDetail": "Tells what the opponent scored in the deal and the play, in a message.",
    "CardFrame": "Draws a frame round a card back made from your own picture.",
    "PegBoardEffect": "Shows the pegboard in its wood picture instead of a plain colour.",
    "AutoPegPlay": "Pegs your points in the play for you; no claim is needed.",
    "QuickDisplay": "The opponent's moves follow each other without a pause.",
    "RestrictLast": "No point for the go or the last card when one point is all a player needs to win.",
    "RestrictHeels": "No two for his heels when the dealer needs five points or fewer to win.",
    "ShowOpponent": "Shows the opponent's hand face up.",
    "NoRulesPanel": "Hides the panel that shows the rules and scoring in force.",
    "QuickPeek": "Lets you take a quick look at the opponent's hand.",
    "NoFlip": "Cards turn over at once instead of twisting round.",
    "SuppressMakeDialogs": "Lets either player call \"Muggins\" on points missed in the show and take them.",
    "NoTips": "Shows no tool tips over the buttons.",
    "Game61": "A game is won at 61 points (once round the board).",
    "Game121": "A game is won at 121 points (twice round the board), the standard game.",
    "DealCrib": "Each hand is dealt one card fewer and throws one; a card of the pack goes straight to each side's share of the crib.",
    "NoAutoCard": "Never lays your last playable card for you; you always lay it yourself.",
    "PlayMuggins": "Lets either player call \"Muggins\" on points missed in the deal and the play and take them.",
    "Play31": "Ends the play at the first count of 31 (or double go) instead of playing out all the cards.",
    "Game181": "A game is won at 181 points (three times round the board).",
    "LeftToolbar": "Puts the tool bar at the left side of the window instead of at the top.",
    "ElderPegs": "The non-dealer (the elder hand) pegs three points at the start of each round, as in the "
                 "five-card game.",
    "NoPegboard": "Keeps the score on the scoresheet instead of the pegboard.",
    "Deal7": "Deals seven cards to each player; each throws two to the crib and keeps five.",
    "NoPegAnimation": "The pegs jump to their holes instead of moving along the board.",
    "TitleBarScores": "Shows the game scores in the window's title.",
    "StatusScores": "Shows the game scores in the status bar; the status messages give way to them.",
    "StandardPointers": "Uses the desktop's own mouse pointers instead of the game's card pointers.",
    "SheetScores": "Shows the game scores at the top of the scoresheet.",
    "QuietDeal": "Deals without the sound of the cards.",
    "ConstantSpeed": "A card or peg takes the same time to arrive however far it travels.",
    "OppShowDetail": "Tells what the opponent scored for his hand and crib, in a message.",
    "EnableToolbar": "Shows the tool bar.",
    "Deal6": "Deals six cards to each player; each throws two to the crib. The standard game.",
    "TournamentSequenceCode": "Deals from a fixed, numbered sequence of shuffles, so that other players can be "
                              "dealt the same cards.",
    "Deal5": "Deals five cards to each player; each throws two to the crib.",
    "DoubleAutoStep": "Each AutoStep runs from one of your turns to the next, without stopping for the opponent.",
    ("LoserStarts", "Loser of previous"): "The player who lost the previous game or round starts the next.",
    ("LoserStarts", "Alternating"): "The players start the rounds and games in turn.",
    ("StandardPointers", "Use Larkmoor Games mouse pointers"): "Uses the game's own card pointers instead of the desktop's mouse pointers.",
    "FullToolbar": "Shows all the tool bar's buttons instead of the short set.",
    "PlayerShowDetail": "With AutoPeg, also tells in a message which points were pegged for you.",
    "AutoRestore": "Keeps the game in progress when you leave and brings it back at the next start.",
    "ScoresheetYouMe": "Heads the scoresheet's columns \"You\" and \"Me\".",
    "ScoresheetNames": "Heads the scoresheet's columns with your name and the opponent's skill.",
    "MonoMouse": "Draws the game's pointers in black and white.",
    "NoOnlineMouse": "Draws the game's pointers without their online marks.",
    "HandwriteScores": "Writes the scores on the scoresheet in a handwriting font.",
    "DialogResize": "Makes the text of message boxes larger or smaller with the cards.",
    "HoldWindowPos": "Opens the window where you left it last time, instead of in the middle of the screen.",
    "NoRUSure": "The Game menu's commands act at once, without asking \"Are You Sure?\".",
    "NoSuperSlide": "Your hand does not open a gap for a card you drag along it.",
    "TrueSlide": "The cards of your hand slide aside smoothly while you drag a card along it.",
    "NoDragDrop": "Cards cannot be dragged; you play them by clicking.",
    "DoubleSpread": "Spreads the cards of the hands wider apart.",
    "NoScoreDetail": "The status bar's score fields show the point totals instead of how the latest points were made.",
    "NoGoes": "Shows no \"GO!\" marker when a player cannot lay a card.",
    "SpeechModeType": "The host and the opponent speak: greetings, scores and the texts of the messages.",
    "SpeechInterrupt": "Stops the voice when you act, instead of letting it finish.",
    "NoScoreBar": "Claims points with the buttons in the status bar instead of the score bar.",
    "ShowFirst": "Counts the hands before the play instead of after it.",
    "Game31": "A game is won at 31 points, the three-card game (Noddy).",
    "TwoForSeq": "A run of three cards scores two points instead of three.",
    "TwentyFive": "Reaching a count of 25 in the play scores two points.",
    "Deal3": "Deals three cards to each player; nothing is thrown and there is no crib (the 31-point game).",
    "RoundPegs": "Draws the pegs round and shaded instead of flat.",
    "Skunks": "A player who wins before the loser reaches three quarters of the goal scores an extra game.",
    "Skunk4": "With skunks, a double skunk (the loser below half the goal) scores three extra games.",
    "PlayFlush": "Three or more cards of one suit laid in a row in the play score a flush.",
    "RightScoreBar": "Puts the score bar at the right side of the window, beside the scoresheet.",
    "ButtonNavigator": "Moves between the preference pages with buttons instead of the page tree.",
    "OpportunityTrap": "Warns you of a scoring chance you are about to miss.",
    "ScoreConfirmation": "Tells in a message the points you scored, each time.",
    "NoTurnSave": "Keeps no record of the turns, so that a turn cannot be undone.",
    "DealIndicator": "Shows who dealt at the left end of the status bar.",
    "AutoCardBack": "Choosing a card design also chooses the card back of the same name.",
    "SortHighLow": "Sorts your hand from the highest card to the lowest instead of from low to high.",
    "SRCustTrain": "Uses your own training of the recognizer instead of the standard one.",
    "SRSayAgain": "The voice says \"Say again\" when a spoken word was not understood.",
    "SRBeep": "Beeps when a spoken word was not understood.",
    "SRCustGram": "Uses your own list of spoken commands instead of the standard one.",
    "SRConfAct": "A spoken play (a card, a claim) waits until you say \"OK\".",
    "SpeechRecBeta": "Lets you play by spoken commands through the microphone.",
    "SRConfGame": "A spoken game command waits until you say \"OK\".",
    "SRConfDialog": "A spoken answer to a message box waits until you say \"OK\".",
}


def meaning_of(name, caption):
    return MEANINGS.get((name, caption.strip()), MEANINGS.get(name, ""))


def option_boxes():
    """(page, section, caption, meaning) of every option box, in the table's order."""
    with open(os.path.join(ROOT, "src", "shell", "preferences", "option_boxes.cpp"), encoding="utf-8") as f:
        source = f.read()
    found = []
    for m in re.finditer(r'\{\s*\d+,\s*"((?:[^"\\]|\\.)*)",\s*(kPage\w+),\s*"((?:[^"\\]|\\.)*)",\s*"(\w*)"',
                         source):
        caption, constant, section, name = m.group(1), m.group(2), m.group(3), m.group(4)
        if constant not in PAGE_CONSTANTS:
            continue
        clean = lambda s: s.replace('\\"', '"').replace("&&", "&").strip()
        meaning = meaning_of(name, clean(caption))
        if not meaning:
            raise SystemExit(f"make_help.py: no meaning for the option {name} ({clean(caption)})")
        found.append((PAGE_CONSTANTS[constant], clean(section), clean(caption), meaning))
    return found


def context_of(code):
    return 2000 if code == 0 else 2001 + code


BOXES = option_boxes()
pref_links = []
for code, name, intro in PREF_PAGES:
    context = context_of(code)
    sections = {}
    order = []
    for box_page, section, caption, meaning in BOXES:
        if box_page != code:
            continue
        if section not in sections:
            sections[section] = []
            order.append(section)
        sections[section].append((caption, meaning))
    body = f"<p>{html.escape(intro)}</p>\n"
    for section in order:
        if section:
            body += f"<h3>{html.escape(section)}</h3>\n"
        body += "<ul>\n" + "".join(f"<li><b>{html.escape(c)}</b>: {html.escape(m)}</li>\n"
                                   for c, m in sections[section]) + "</ul>\n"
    body += (f'<p>The rules are described under {link("Rules_and_variants.html", "Rules and variants")}; all pages are '
             f'listed under {link("Preferences.html", "Preferences")}.</p>')
    page(f"{context}.html", f"{name} preferences", body, [f"{name} preferences"])
    pref_links.append(f'<li>{link(f"{context}.html", name)}</li>')

page("Preferences.html", "The preferences window", f"""
<p>The preferences window keeps every preference of the current player. Choose a page in the tree on the
left; Apply puts the changes in force at once, OK applies them and closes the window, Cancel forgets them.
The Help button opens the page's help.</p>
<ul>
{chr(10).join(pref_links)}
</ul>
""", ["preferences", "options", "settings"])

# ---- Contexts ------------------------------------------------------------------

CONTEXTS = {
    1004: "Assist_menu.html", 1006: "1034.html", 1007: "Player_menu.html", 1012: "Player_menu.html", 1016: "1016.html", 1021: "1021.html",
    1022: "Game_menu.html", 1024: "Help_menu.html", 1034: "1034.html", 1043: "View_menu.html",
    2001: "Preferences.html", 2019: "Preferences.html", 2100: "2013.html", 2500: "2500.html", 2501: "2501.html", 3333: "3333.html",
    4321: "4321.html", 4400: "4400.html", 4805: "4805.html",
}
for code, _, _ in PREF_PAGES:
    CONTEXTS[context_of(code)] = f"{context_of(code)}.html"

STYLE = ("body { font-family: 'DejaVu Sans', sans-serif; font-size: 10pt; } h2 { color: #1e5a32; } "
         "h3 { color: #2e62a8; }")


def write(path, text):
    with open(path, "w", encoding="utf-8", newline="\n") as f:
        f.write(text)


def main():
    assets = sys.argv[1] if len(sys.argv) > 1 else os.path.join(ROOT, "assets")
    folder = os.path.join(assets, "Help")
    os.makedirs(folder, exist_ok=True)
    for file, title, body, _ in PAGES:
        write(os.path.join(folder, file),
              f"<html>\n<head><title>{html.escape(title)}</title><style>{STYLE}</style></head>\n<body>\n"
              f"<h2>{html.escape(title)}</h2>\n{body}\n</body>\n</html>\n")
    contents = ["Introduction.html|Welcome to " + GAME]
    contents += [f"{file}|{title}" for file, title, _, _ in PAGES if file != "Introduction.html"]
    contents.append("4400.html|Online Update")
    write(os.path.join(folder, "contents.txt"), "\n".join(contents) + "\n")
    write(os.path.join(folder, "contexts.txt"), "\n".join(f"{k}|{v}" for k, v in sorted(CONTEXTS.items())) + "\n")
    index = set()
    for file, title, _, keywords in PAGES:
        index.add((title, file))
        for k in keywords:
            index.add((k, file))
    index.add(("Online Update", "4400.html"))
    write(os.path.join(folder, "index.txt"), "\n".join(f"{k}|{v}" for k, v in sorted(index)) + "\n")

    write(os.path.join(assets, "readme.txt"),
          f"{GAME}\r\n\r\nTwo-handed cribbage against the computer or another player online.\r\n\r\n"
          "Start the game from the desktop's menu. The Help menu opens the help pages, the tip of the day\r\n"
          "and this file; Online Update (Admin menu) checks for newer versions.\r\n")
    write(os.path.join(assets, "readcrib.txt"),
          f"{GAME} revision history\r\n\r\nVersion 2008, build 71208\r\n"
          "- The tool bar in a short and a full set, arranged and saved for each player.\r\n"
          "- Help pages for the game, its rules, every menu and every preference page.\r\n"
          "- The tip of the day, the splash screen and the About box.\r\n")


if __name__ == "__main__":
    main()
