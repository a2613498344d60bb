#pragma once
// The backends that differ between the desktop build and the browser build, chosen here and
// nowhere else. Everything else (the game, the engine, the SQLite preferences, the simulated ad
// network, SDL's window and input) is the same code on both.
//
//                 desktop                          browser (emscripten)
//   web requests  plain http on sockets, the rest  the page's fetch (FetchWebClient)
//                 on libcurl (DesktopWebClient)
//   browser       a command (CommandBrowser)       a new tab (TabBrowser)
//   ad events     the network's worker thread      delivered on the main loop (no threads)
//
// Where the files live differs too, but that is the page's business (app/web/): SQLite's file
// sits on storage the page mirrors to IndexedDB, and the assets come preloaded.

#include "engine/ads/SimulatedAdNetwork.h"

#ifdef __EMSCRIPTEN__
#include "engine/browser/TabBrowser.h"
#include "engine/web/FetchWebClient.h"
#else
#include "engine/browser/CommandBrowser.h"
#include "engine/web/DesktopWebClient.h"
#endif

namespace wb {

#ifdef __EMSCRIPTEN__
using WebBackend = FetchWebClient;
using BrowserBackend = TabBrowser;
inline constexpr SimulatedAdNetwork::Delivery kAdDelivery = SimulatedAdNetwork::Delivery::Polled;
#else
using WebBackend = DesktopWebClient;
using BrowserBackend = CommandBrowser;
inline constexpr SimulatedAdNetwork::Delivery kAdDelivery = SimulatedAdNetwork::Delivery::OwnThread;
#endif

} // namespace wb
