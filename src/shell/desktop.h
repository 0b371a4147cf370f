// The fixed frame of the whole run: title bar, status bar, work area, the toolbar of eight
// picture buttons, and the screen-title strip; and the toolbar's hit test.
#pragma once

namespace desktop {

// Drawn once at start-up, before the cursor is first shown.
void DrawDesktop();
// The letter of the toolbar button under (MouseX, MouseY), or a blank. The mouse button is
// not looked at.
void ToolbarCommand(char& command);
// Tells a reader of the screen that the desktop waits for a command, with its toolbar.
void ShowDesktop();

}  // namespace desktop
