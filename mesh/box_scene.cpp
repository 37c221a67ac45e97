// The built-in scene: five boxes.
#include "mesh/box_scene.h"

#include "mesh/geometry.h"

// Appends the centre cube first, then four posts, whose corners come in any order because AddBox
// sorts them.
void BuildBoxScene() {
    AddBox(-10, -10, -10, 10, 10, 10, 20);
    AddBox(-20, -20, -10, -15, -15, 10, 10);
    AddBox(15, -15, 10, 20, -20, -10, 30);
    AddBox(-20, 20, -10, -15, 15, 10, 90);
    AddBox(15, 15, 10, 20, 20, -10, 60);
}
