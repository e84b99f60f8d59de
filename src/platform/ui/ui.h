#pragma once
// The interface toolkit in one include, for screens written on the engine.
//
// A screen is a tree of scene objects under a Canvas. Every object below it is placed by its
// RectTransform (added when missing; a plain grouping object covers its parent) and laid out
// each frame after the LateUpdate hooks. In a scene file:
//
//   {"name": "Canvas", "components": [
//      {"type": "Canvas", "sortingOrder": 0},
//      {"type": "CanvasScaler", "uiScaleMode": "ScaleWithScreenSize",
//       "referenceResolution": [1080, 1920], "matchWidthOrHeight": 0.5},
//      {"type": "GraphicRaycaster"}],
//    "children": [
//      {"name": "Start", "components": [
//         {"type": "RectTransform", "anchorMin": [0.5, 0], "anchorMax": [0.5, 0],
//          "pivot": [0.5, 0], "anchoredPosition": [0, 80], "sizeDelta": [420, 140]},
//         {"type": "Image", "sprite": "shape/rounded", "imageType": "Sliced", "color": "#2f9e44"},
//         {"type": "Button", "action": "GameUIManager.StartBattle"}],
//       "children": [{"name": "Label", "components": [
//         {"type": "RectTransform", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0]},
//         {"type": "Text", "text": "START", "fontSize": 56, "color": "#ffffff",
//          "font": "DejaVuSans-Bold"}]}]}]}
//
// Actions are registered by the game next to its component (see ui_action.h):
//   bf::UiActions::Register("GameUIManager.StartBattle",
//                           [](bf::GameObject&) { GameUIManager::Instance->StartBattle(); });
// Handlers added in code may carry an action name, so the driver can press them too:
//   yesButton->onClick.AddListener(this, [this] { ... }, "Dialog.Yes");
//
// Game code asks bf::EventSystem::IsPointerOverGameObject() before treating a tap as a tap on
// the world, and reads the joystick through bf::Input::GetAxis("Horizontal" / "Vertical").
#include "platform/input/input.h"
#include "platform/input/joystick.h"
#include "platform/ui/button.h"
#include "platform/ui/canvas.h"
#include "platform/ui/canvas_group.h"
#include "platform/ui/event_system.h"
#include "platform/ui/graphic_raycaster.h"
#include "platform/ui/grid_layout_group.h"
#include "platform/ui/image.h"
#include "platform/ui/rect_transform.h"
#include "platform/ui/scroll_rect.h"
#include "platform/ui/shadow.h"
#include "platform/ui/slider.h"
#include "platform/ui/text.h"
#include "platform/ui/toggle.h"
