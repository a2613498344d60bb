#include "engine/render/MeshClosure.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <numeric>
#include <unordered_map>
#include <vector>

namespace wb {

namespace {

using Cell = std::array<std::int64_t, 3>;

struct CellHash {
    std::size_t operator()(const Cell& c) const {
        std::size_t h = 0;
        for (std::int64_t k : c) {
            h = h * 1000003u ^ std::hash<std::int64_t>{}(k);
        }
        return h;
    }
};

// Corners at one place share a number. Places are compared on a grid a millionth of the mesh's
// size fine: corners meant to meet may differ in their last bits (one at 1e-17, the next at
// -0, where a generator's sine should have given 0).
std::vector<std::uint32_t> placeNumbers(const MeshData& mesh) {
    float extent = 0;
    for (const MeshVertex& v : mesh.vertices) {
        for (float c : v.position) {
            extent = std::max(extent, std::abs(c));
        }
    }
    const double cell = std::max(static_cast<double>(extent), 1e-30) * 0x1p-20;
    std::unordered_map<Cell, std::uint32_t, CellHash> numbers;
    std::vector<std::uint32_t> out;
    out.reserve(mesh.vertices.size());
    for (const MeshVertex& v : mesh.vertices) {
        Cell key;
        for (int d = 0; d < 3; ++d) {
            key[static_cast<std::size_t>(d)] = std::llround(v.position[d] / cell);
        }
        out.push_back(
            numbers.try_emplace(key, static_cast<std::uint32_t>(numbers.size())).first->second);
    }
    return out;
}

std::uint64_t edgeKey(std::uint32_t from, std::uint32_t to) {
    return static_cast<std::uint64_t>(from) << 32 | to;
}

std::uint32_t root(std::vector<std::uint32_t>& parent, std::uint32_t t) {
    while (parent[t] != t) {
        parent[t] = parent[parent[t]];
        t = parent[t];
    }
    return t;
}

} // namespace

MeshClosure meshClosure(const MeshData& mesh) {
    const auto& idx = mesh.indices;
    if (idx.empty() || idx.size() % 3 != 0) {
        return MeshClosure::Open;
    }
    for (std::uint32_t i : idx) {
        if (i >= mesh.vertices.size()) {
            return MeshClosure::Open;
        }
    }
    const std::vector<std::uint32_t> place = placeNumbers(mesh);
    // Triangles with two corners at one place draw nothing and bound nothing.
    std::vector<std::size_t> triangles;
    for (std::size_t t = 0; t < idx.size(); t += 3) {
        const std::uint32_t a = place[idx[t]], b = place[idx[t + 1]], c = place[idx[t + 2]];
        if (a != b && b != c && c != a) {
            triangles.push_back(t);
        }
    }
    if (triangles.empty()) {
        return MeshClosure::Open;
    }
    // How often each edge is walked each way; and the triangles around an edge joined into one
    // piece (each to the one seen on the edge before it).
    std::unordered_map<std::uint64_t, int> walked;
    std::unordered_map<std::uint64_t, std::uint32_t> lastOnEdge;
    std::vector<std::uint32_t> parent(triangles.size());
    std::iota(parent.begin(), parent.end(), 0u);
    for (std::uint32_t k = 0; k < triangles.size(); ++k) {
        const std::size_t t = triangles[k];
        for (std::size_t e = 0; e < 3; ++e) {
            const std::uint32_t from = place[idx[t + e]], to = place[idx[t + (e + 1) % 3]];
            ++walked[edgeKey(from, to)];
            const auto [it, first] =
                lastOnEdge.try_emplace(edgeKey(std::min(from, to), std::max(from, to)), k);
            if (!first) {
                parent[root(parent, k)] = root(parent, it->second);
                it->second = k;
            }
        }
    }
    for (const auto& [edge, count] : walked) {
        const auto from = static_cast<std::uint32_t>(edge >> 32);
        const auto to = static_cast<std::uint32_t>(edge);
        const auto back = walked.find(edgeKey(to, from));
        if (back == walked.end() || back->second != count) {
            return MeshClosure::Open; // a border, or faces wound against their neighbours
        }
    }
    // Each piece's signed volume (six times it), about the piece's first corner, beside the sum
    // of its terms' sizes: a piece with no room inside sums to what rounding leaves of them.
    struct Piece {
        bool seen = false;
        double origin[3] = {};
        double volume = 0;
        double terms = 0;
    };
    std::vector<Piece> pieces(triangles.size());
    for (std::uint32_t k = 0; k < triangles.size(); ++k) {
        Piece& piece = pieces[root(parent, k)];
        const std::size_t t = triangles[k];
        double p[3][3];
        for (std::size_t c = 0; c < 3; ++c) {
            const float* at = mesh.vertices[idx[t + c]].position;
            if (!piece.seen) {
                piece.seen = true;
                std::copy(at, at + 3, piece.origin);
            }
            for (int d = 0; d < 3; ++d) {
                p[c][d] = at[d] - piece.origin[d];
            }
        }
        const double term = p[0][0] * (p[1][1] * p[2][2] - p[1][2] * p[2][1]) -
                            p[0][1] * (p[1][0] * p[2][2] - p[1][2] * p[2][0]) +
                            p[0][2] * (p[1][0] * p[2][1] - p[1][1] * p[2][0]);
        piece.volume += term;
        piece.terms += std::abs(term);
    }
    int outward = 0, inward = 0;
    for (const Piece& piece : pieces) {
        if (!piece.seen) {
            continue;
        }
        if (std::abs(piece.volume) <= 1e-5 * piece.terms) {
            return MeshClosure::Open;
        }
        ++(piece.volume > 0 ? outward : inward);
    }
    if (outward > 0 && inward > 0) {
        return MeshClosure::Open;
    }
    return outward > 0 ? MeshClosure::Outward : MeshClosure::Inward;
}

} // namespace wb
