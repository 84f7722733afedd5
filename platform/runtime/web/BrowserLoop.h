#pragma once
// The web build's frame loop: the browser calls one frame per display
// refresh (requestAnimationFrame), and the page can look into the app
// through a few exported functions (see BrowserLoop.cpp).
#include <memory>
#include <vector>

#include "platform/runtime/Session.h"

namespace Platform {

// Returns at once; the session lives on, driven by the browser, after main()
// has returned.
void RunInBrowser(std::unique_ptr<Session> session, std::vector<ScriptedEvent> script);

}  // namespace Platform
