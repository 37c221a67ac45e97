// The built-in scene that the viewer shows when no mesh file is given.
#pragma once

// A cube of edge 20 on the origin and four posts off its corners (40 vertices, 60 faces).
void BuildBoxScene();
