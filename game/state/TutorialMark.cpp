/*
 * Keeps the mark as an integer preference, where 1 means pending and a missing key means not
 * pending. Both functions go through Prefs, which gives null when there is no runtime, platform or
 * data folder.
 */
#include "game/state/TutorialMark.h"

#include "engine/core/Log.h"
#include "engine/core/Runtime.h"
#include "engine/platform/Platform.h"
#include "engine/platform/Preferences.h"

namespace Brickvale {
namespace {
constexpr const char* kKey = "TutorialPending";

Engine::Preferences* Prefs() {
    Engine::Runtime* runtime = Engine::Runtime::Current();
    auto* platform = runtime ? runtime->Services().Get<Engine::Platform>() : nullptr;
    return platform && !platform->DataFolder().empty() ? &platform->Prefs() : nullptr;
}
}  // namespace

bool TutorialPending() {
    const Engine::Preferences* prefs = Prefs();
    return prefs && prefs->GetInt(kKey, 0) == 1;
}

void SetTutorialPending(bool pending) {
    Engine::Preferences* prefs = Prefs();
    // An unchanged mark returns early, so the preferences are not saved again for nothing.
    if (!prefs || TutorialPending() == pending) return;
    if (pending) {
        prefs->SetInt(kKey, 1);
    } else {
        prefs->DeleteKey(kKey);
    }
    if (!prefs->Save()) Engine::Log::error("The tutorial mark could not be saved");
}

}  // namespace Brickvale
