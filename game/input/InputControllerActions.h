/*
 * Holds the single table from which the input wrapper's interfaces, accessors, fields and lookups
 * are generated. BRICKVALE_INPUT_MAPS hands each map's list macro to a generator, which then
 * applies its own per-action macro to the entries. An entry added here appears in all those places
 * at once, and must also exist in the asset or constructing the wrapper throws.
 */
#pragma once

// The maps and actions of the "InputController" asset, in the asset's order:
// X(map, field name, action name in the asset), M being the map.
#define BRICKVALE_KEYMAP_ACTIONS(X, M)                 \
    X(M, KeyJump, "KeyJump")                              \
    X(M, KeyBuild, "KeyBuild")                            \
    X(M, PreviewModel, "Preview Model")                   \
    X(M, AnyKey, "AnyKey")                                \
    X(M, ChangeModeCamera, "ChangeModeCamera")            \
    X(M, SaveGame, "Save Game")                           \
    X(M, BoxFirst, "Box First")                           \
    X(M, BoxSecond, "Box Second")                         \
    X(M, BoxThree, "BoxThree")                            \
    X(M, ActionToolSaveModel, "ActionToolSaveModel")      \
    X(M, ToggleInventory, "ToggleInventory")              \
    X(M, FlyDown, "FlyDown")                              \
    X(M, ToggleFly, "ToggleFly")                          \
    X(M, OpenBuildingShop, "Open Building Shop")          \
    X(M, ModeBuildOrHit, "ModeBuildOrHit")                \
    X(M, Setting, "Setting")                              \
    X(M, MiniMap, "MiniMap")                              \
    X(M, ActiveCursor, "ActiveCursor")

// The field name is pasted into identifiers while the quoted name is used for the lookup.
// CameraZero thus gives m_Movement_CameraZero, CameraZero() and OnCameraZero, yet is searched for
// as "Camera Zero".
#define BRICKVALE_MOVEMENT_ACTIONS(X, M)                  \
    X(M, Move, "Move")                                    \
    X(M, CameraZero, "Camera Zero")                       \
    X(M, CameraOne, "Camera One")                         \
    X(M, CameraMouse, "Camera Mouse")                     \
    X(M, MouseScrollWheel, "MouseScrollWheel")            \
    X(M, TouchPositionZero, "Touch Position Zero")        \
    X(M, TouchPositionOne, "Touch Position One")          \
    X(M, TouchPressZero, "Touch Press Zero")              \
    X(M, TouchPressOne, "Touch Press One")                \
    X(M, MousePosition, "MousePosition")

// M is passed through unchanged so that the generator can prefix the map, giving m_Mouse_Right and
// m_Mouse_Left here.
#define BRICKVALE_MOUSE_ACTIONS(X, M) \
    X(M, Right, "Right")              \
    X(M, Left, "Left")

// This map's own asset name contains a space, which is why the map table also carries an
// identifier and a string separately.
#define BRICKVALE_FORTESTING_ACTIONS(X, M)   \
    X(M, ActionTesting, "Action Testing")    \
    X(M, ActionLoadModel, "Action Load Model")

// Spacing in the quoted names follows no rule, as "Mode Select" and "ReplaceByArea" show, so a
// lookup name cannot be derived from its field.
#define BRICKVALE_TOOLMODEL_ACTIONS(X, M)              \
    X(M, ModeSelect, "Mode Select")                    \
    X(M, ReplaceAllHighlight, "ReplaceAllHighlight")   \
    X(M, ReplaceByArea, "ReplaceByArea")

// X(map, map name in the asset, its action list)
#define BRICKVALE_INPUT_MAPS(X)                               \
    X(Keymap, "Keymap", BRICKVALE_KEYMAP_ACTIONS)             \
    X(Movement, "Movement", BRICKVALE_MOVEMENT_ACTIONS)       \
    X(Mouse, "Mouse", BRICKVALE_MOUSE_ACTIONS)                \
    X(ForTesting, "For Testing", BRICKVALE_FORTESTING_ACTIONS) \
    X(ToolModel, "ToolModel", BRICKVALE_TOOLMODEL_ACTIONS)
