#pragma once

namespace mk::content {

class ContentCheckContext;

// The tutorials of the catalogue against the built-in tables: every task one
// waits for exists and can be ready, and the incoming queue first fills at the
// level where the queue tutorial leads on to the order information.
void CheckTutorialConditions(ContentCheckContext& ctx);

}  // namespace mk::content
