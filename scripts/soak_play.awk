# Random play for scripts/soak.sh: prints an input script (README, "Input
# scripts") of `cycles` short bouts of walking, flying, placing, breaking and
# opening the inventory with its ad. Run: awk -v seed=N -v cycles=N -f soak_play.awk
function ev(frame, body) { printf "%s{\"frame\": %d, %s}\n", (count++ ? "," : "["), frame, body }
function key(frame, type, name) { ev(frame, "\"type\": \"" type "\", \"key\": \"" name "\"") }
function press(frame, name, hold) { key(frame, "key_down", name); key(frame + hold, "key_up", name) }
function look(frame, dx, dy) { ev(frame, sprintf("\"type\": \"mouse_move\", \"x\": 640, \"y\": 360, \"dx\": %d, \"dy\": %d", dx, dy)) }
function click(frame, button, x, y) {
  ev(frame, sprintf("\"type\": \"mouse_down\", \"button\": \"%s\", \"x\": %d, \"y\": %d", button, x, y))
  ev(frame + 1, sprintf("\"type\": \"mouse_up\", \"button\": \"%s\", \"x\": %d, \"y\": %d", button, x, y))
}
BEGIN {
  srand(seed)
  # Warm-up: a long flight out and back, so the world streamed round a moving
  # player is reached before the samples that count.
  press(120, "F", 2)
  press(124, "Space", 60)
  press(130, "W", 1500)
  look(1640, 1200, 0)
  press(1650, "W", 1500)
  press(3160, "Left Shift", 60)
  press(3230, "F", 2)
  f = 3300
  for (c = 0; c < cycles; ++c) {
    r = int(rand() * 6)
    if (r <= 1) {                    # walk on, turning a little, now and then a jump
      look(f, int(rand() * 160) - 80, int(rand() * 60) - 30)
      press(f + 2, (rand() < 0.7 ? "W" : "S"), 60 + int(rand() * 120))
      if (rand() < 0.5) press(f + 40, "Space", 8)
      f += 200
    } else if (r == 2) {             # fly up, far across and down, then land
      press(f, "F", 2)
      press(f + 4, "Space", 30 + int(rand() * 40))
      press(f + 20, "W", 360)
      press(f + 390, "Left Shift", 40)
      press(f + 440, "F", 2)
      f += 480
    } else if (r == 3) {             # place blocks a little below the view's middle
      look(f, int(rand() * 200) - 100, 40)
      press(f + 2, 1 + int(rand() * 4), 2)
      for (i = 0; i < 4; ++i) click(f + 8 + i * 10, "left", 640, 360)
      look(f + 60, 0, -40)
      f += 70
    } else if (r == 4) {             # break blocks ahead
      look(f, int(rand() * 200) - 100, 30)
      for (i = 0; i < 6; ++i) click(f + 6 + i * 12, "right", 640, 360)
      look(f + 90, 0, -30)
      f += 100
    } else {                         # the inventory, its ad (closable after 3 s) and back
      click(f, "left", 823, 645)       # InventoryButton
      click(f + 240, "left", 1150, 125) # the ad's Close (right of its card)
      click(f + 260, "left", 1022, 162) # CloseInventory
      click(f + 280, "left", 493, 526) # _claim, should the online gift have popped up
      f += 300
    }
  }
  print "]"
}
