// The textured unit sphere: latitude bands of interleaved triangle-strip vertices.
#ifndef LUMAVETH_DISPLAY_SPHERE_H
#define LUMAVETH_DISPLAY_SPHERE_H

#include <d3d8.h>

struct SphereVertex {
    float x, y, z;
    float tu, tv;
};
static_assert(sizeof(SphereVertex) == 20);

inline constexpr DWORD sphereVertexFormat = D3DFVF_XYZ | D3DFVF_TEX1;

// Fills vertices with rings x (segments + 1) x 2 vertices; writes nothing when rings <= 0.
void BuildSphereVertices(int rings, int segments, SphereVertex* vertices);

#endif
