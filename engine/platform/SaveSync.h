#pragma once

namespace Engine {

// Tells the page that a save reached the data folder. In the browser that
// folder is kept in IndexedDB and the page copies it there now; on the
// desktop the file system already holds it.
void SaveWritten();

// How soon after a change the game saves on its own, in seconds; 0 for no
// sooner than its usual schedule. A page can be closed without a word, so in
// the browser a change is saved within seconds; elsewhere leaving the game
// saves it.
float SaveSoonAfterChangeSeconds();

}  // namespace Engine
