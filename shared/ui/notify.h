#pragma once
// Telling the user about a failure without blocking: a non-modal message
// window, reused while it is open (a new message is added below the ones it
// shows). Tests can catch the messages instead.

#include <QRect>
#include <QString>
#include <functional>

namespace kirimo {

// `message`: what happened, in Japanese, then on a second line the
// system's reason. The message stays above the program's other windows.
void notifyUser(const QString &message);

// Tells once that nothing can be kept (no folder for the data can be
// written). The failed writes that follow all have that one cause, so from
// then on they are only logged, not shown again.
void notifyNothingKept(const QString &message);

// Holds the message window back: what is told from now on is shown only by
// releaseNotices(), as if told then, in the order told. Kirimo's start-up
// holds its messages (a skin that cannot be used, a file refused) until its
// main window's first frame, which building the message window would delay.
// A sink (setNotifySink) is told at once all the same.
void holdNotices();
// Shows what was held and ends the hold; does nothing when none is held.
void releaseNotices();

// Brings an open message back above a window of ours that was just raised.
void raiseNotices();

// Where the open message window stands (its frame); empty when none is open.
// A question that follows a message is placed clear of it.
QRect openNoticeGeometry();

// Replaces the message window (nullptr restores it) and starts telling
// afresh (nothing held); used by tests.
void setNotifySink(std::function<void(const QString &)> sink);

} // namespace kirimo
