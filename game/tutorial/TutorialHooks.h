#pragma once
#include <string>

namespace Brickvale {

// The toolbar operation the tutorial needs: put a block type into a slot.
// The scene that holds the toolbar provides it.
class TutorialToolBar {
public:
    virtual ~TutorialToolBar() = default;
    virtual void SetBlockToToolbar(int idBlock, int idPlaceholder) = 0;
};

// What the prompt line says at each point of the script. The touch scheme's
// texts are the defaults; the keyboard-and-mouse scheme names its own keys.
struct TutorialPrompts {
    std::string Move = "触摸并拖动操纵杆即可移动！";
    std::string Look = "使用屏幕右侧控制视角！";
    std::string PlaceBlock = "点击您想要放置区块的区域，即可放置区块！";
    std::string SwitchToHit = "点击按钮切换以删除阻止模式！";
    std::string HitBlock = "点击您要在范围内删除的块！";
    std::string Complete = "你完成了教程";

    static TutorialPrompts Touch() { return {}; }
    static TutorialPrompts KeyboardMouse() {
        TutorialPrompts p;
        p.Move = "按 W、A、S、D 键即可移动！";
        p.Look = "移动鼠标即可控制视角！";
        p.PlaceBlock = "将准星对准高亮区域，单击鼠标左键即可放置区块！";
        p.SwitchToHit = "按 Q 键或点击按钮切换到删除模式！";
        p.HitBlock = "单击鼠标左键即可删除范围内的块！";
        return p;
    }
};

}  // namespace Brickvale
