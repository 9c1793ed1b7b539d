#pragma once
#include <memory>

#include "engine/core/Service.h"
#include "engine/render/DrawList2D.h"

namespace Engine {

class FontLibrary;
class Renderer;

// Paints every canvas into one DrawList2D each frame and hands it to the
// renderer as the overlay. Owns the fonts, which layout needs even headless.
class UIRenderer : public Service {
public:
    UIRenderer();
    ~UIRenderer() override;
    int Order() const override { return 900; }  // just before the renderer draws
    void Render() override;

    FontLibrary& Fonts();
    const DrawList2D& LastFrame() const { return _list; }
    // Builds this frame's list without submitting it (tests, screenshots).
    const DrawList2D& BuildFrame();

    static UIRenderer* Find();
    static Renderer* FindRenderer();

private:
    std::unique_ptr<FontLibrary> _fonts;
    DrawList2D _list;
};

}  // namespace Engine
