#pragma once

// Registers the pictures, icons and the style sheet compiled into the UI library. A static
// library's resources are not linked in by themselves: call this once in main() (and in tests)
// before anything opens a ":/" path. Calling it again does no harm.
void ParvexInitResources();
