#pragma once
// Whether a mesh wraps its volume all round, and which way its triangles wind seen from outside.
// Of such a mesh, seen from outside, every face turned away from the eye lies behind a face
// turned towards it, so the renderer leaves those out: they would only be hidden again, after
// costing their rasterisation (with multisampling, for every sample they cover).
//
// Closed means that every edge, taken by its corners' positions (corners are usually apart,
// one per face, so that each face keeps its own normal), is walked as often one way as the other,
// and that each connected piece encloses a volume, all pieces the same way round. A flat sheet,
// a plane with a border, faces wound against their neighbours, a piece with no volume (a sheet
// meant to be seen from both sides, made of two faces back to back) or pieces wound opposite
// ways make a mesh open, and every face of it is drawn.

#include "engine/resources/MeshData.h"

namespace wb {

// `Outward`: each triangle (a, b, c) of a closed mesh has its cross product (b - a) x (c - a)
// pointing out of the volume; `Inward`: into it.
enum class MeshClosure { Open, Outward, Inward };

MeshClosure meshClosure(const MeshData& mesh);

} // namespace wb
