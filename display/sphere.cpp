// The sphere's vertices: rings latitude bands from the south pole up, each one triangle strip of
// segments + 1 columns, lower and upper row interleaved.
#include "display/sphere.h"

#include <cmath>

void BuildSphereVertices(int rings, int segments, SphereVertex* vertices) {
    if (rings <= 0) return;
    const float degreesToRadians = 0.0174532924f;
    const float pi = 3.14159274f;
    const float bandHeight = pi / float(rings);
    const float ringStep = 1.0f / float(rings);
    SphereVertex* out = vertices;
    for (int i = 0; i < rings; ++i) {
        const float t = float(i) / float(rings);
        const float lat0 = (t * 180.0f - 90.0f) * degreesToRadians;
        const float lat1 = lat0 + bandHeight;
        const float sin0 = std::sin(lat0), cos0 = std::cos(lat0);
        const float sin1 = std::sin(lat1), cos1 = std::cos(lat1);
        const float vLow = 1.0f - t;
        const float vHigh = 1.0f - (ringStep + t);
        // Column 0 is the meridian on the +z side, written without dividing by segments.
        *out++ = SphereVertex{0.0f, sin0, cos0, 0.0f, vLow};
        *out++ = SphereVertex{0.0f, sin1, cos1, 0.0f, vHigh};
        for (int j = 1; j <= segments; ++j) {
            const float u = float(j) / float(segments);
            const float lon = u * 360.0f * degreesToRadians;
            const float sinLon = std::sin(lon), cosLon = std::cos(lon);
            *out++ = SphereVertex{cos0 * sinLon, sin0, cos0 * cosLon, u, vLow};
            *out++ = SphereVertex{cos1 * sinLon, sin1, cos1 * cosLon, u, vHigh};
        }
    }
}
