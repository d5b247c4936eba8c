#pragma once
// The texts of the Online Status report: the state of the link, the
// addresses and what the link waits for, and the developer's packet trace.

#include <QString>

// The report's title: "Online Status", preceded by "Host " or "Guest "
// during an online game.
QString OnlineStatusTitle();
// The report itself (without a final line break). hostName is the
// computer's host name; "Unknown" leaves the address lines out.
QString OnlineStatusText(const QString& hostName);
// The newest n entries of the packet trace (n at most 30), oldest first,
// one line per message with its receipt and confirmation on the next.
QString CommStackString(int n);
