#pragma once
// Draws the user's attention to a window that is not in front.

class QWidget;

// Flashes the window's task-bar entry until the window comes to the foreground.
void FlashForm(QWidget *form);
