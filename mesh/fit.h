// Fitting to view: a uniform scaling of the whole store about the origin.
#pragma once

// How far the box scene's farthest vertex lies from its gravity centre (the outer corners of the
// four posts, such as (20, 20, 10)): sqrt(20^2 + 20^2 + 10^2) = 30. A mesh fitted to it fills the
// first view as the box scene does.
constexpr float BoxSceneRadius = 30.0f;

// The distance from the origin of the vertex farthest from it; 0 for an empty store.
long double FarthestVertexDistance();

// Scales every vertex about the origin by the same factor, so that the farthest lies at radius.
// Nothing changes when every vertex is at the origin.
void FitMesh(float radius);
