/*
 * Keeps the installed view's pointer, with a do-nothing view as fallback.
 */
#include "online/forum_view.h"

namespace {
ForumView gQuietView;
ForumView* gView = nullptr;
}  // namespace

ForumView& TheForumView() { return gView ? *gView : gQuietView; }
void SetForumView(ForumView* view) { gView = view; }
