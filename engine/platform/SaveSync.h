#pragma once

namespace Engine {

// Tells the page that a save reached the data folder. In the browser that
// folder is kept in IndexedDB and the page copies it there now; on the
// desktop the file system already holds it.
void SaveWritten();

}  // namespace Engine
